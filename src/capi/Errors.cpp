// SPDX-License-Identifier: MIT
#include "capi/Errors.h"

#include <brivane/CodePage.h>

#include <cstring>
#include <exception>
#include <new>

namespace brivane {
namespace capi {
namespace {

// This thread's record: the texts, and the view whose pointers lead into
// them (or to static texts while they are being filled).
struct Record {
  // One string per text of brv_error. The view's pointers lead into them only after Point has run.
  std::string message, exception, key, data, type, min, max, className, tag, function, file;
  brv_error view = {BRV_OK, "", "", "", "", "", "", "", "", "", "", "", 0};

  // Must run after the texts are final, as Store does, because a later assignment to a string can
  // move its storage and leave the view's pointer behind.
  void Point() {
    view.message = message.c_str();
    view.exception = exception.c_str();
    view.key = key.c_str();
    view.data = data.c_str();
    view.type = type.c_str();
    view.min = min.c_str();
    view.max = max.c_str();
    view.class_name = className.c_str();
    view.tag = tag.c_str();
    view.function = function.c_str();
    view.file = file.c_str();
  }
  // Static texts only: what stands when nothing else can be had.
  void Reset(brv_status status, const char* text) noexcept {
    // The view is pointed at static texts before the strings are cleared, so it never leads into a
    // string being changed. Clearing does not throw, which keeps Reset noexcept.
    view = {status, text, "", "", "", "", "", "", "", "", "", "", 0};
    for (std::string* s :
         {&message, &exception, &key, &data, &type, &min, &max, &className, &tag, &function, &file})
      s->clear();
  }
};

// Each thread has its own record. A pointer from LastError stays meaningful until the next call on
// the same thread resets or refills it.
thread_local Record t_record;

// Fills the record by `fill` (which sets the texts and the status); falls
// back to a static message when memory runs out on the way.
template <class Fill>
brv_status Store(brv_status status, Fill&& fill) noexcept {
  Record& r = t_record;
  // During fill the view shows the status and "". If fill throws, for example for want of memory,
  // the catch puts in a static message. The status is returned either way, so the caller's status
  // never depends on whether the description could be built.
  r.Reset(status, "");
  try {
    fill(r);
    r.Point();
  } catch (...) {
    r.Reset(status, "out of memory while describing the failure");
  }
  return status;
}

// A code page 932 text quoted in UTF-8, for messages.
std::string Quoted(const char* text) {
  std::string out = "\"";
  // The converted text is appended after the opening quote: text AB gives "AB" with its quotes.
  PosCp932ToUtf8(text, std::strlen(text), out);
  return out + "\"";
}

// "key: " in UTF-8, or nothing for an empty key.
std::string Prefix(const char* key) {
  // An empty key adds nothing, so the message starts with the value itself.
  if (!*key) return std::string();
  std::string out;
  PosCp932ToUtf8(key, std::strlen(key), out);
  return out + ": ";
}

std::string TypeChangeMessage(const CTypeChangeException& e) {
  std::string message = Prefix(e.m_strKey) + Quoted(e.m_strData);
  // The type word CString marks a framing failure, with no range. For other types the message
  // reads like key: "x" is not a short, with " in min..max" added when either bound is set.
  if (e.m_strType == "CString")
    return message + " would break the command's framing (\"#\" or its tag)";
  message += std::string(" is not a ") + e.m_strType.c_str();
  if (!e.m_strMin.IsEmpty() || !e.m_strMax.IsEmpty())
    message += std::string(" in ") + e.m_strMin.c_str() + ".." + e.m_strMax.c_str();
  return message;
}

brv_status Describe(const CPosFindException& e) noexcept {
  // A missing parameter also records the function, file and line from the exception.
  return Store(BRV_MISSING, [&](Record& r) {
    r.message = "the command holds no parameter " + Quoted(e.m_strKey);
    r.exception = "CPosFindException";
    r.key = e.m_strKey.c_str();
    r.function = e.m_strFunction.c_str();
    r.file = e.m_strFile.c_str();
    r.view.line = e.m_nLine;
  });
}

brv_status Describe(const CTagFindException& e) noexcept {
  return Store(BRV_NOT_IN_LIST, [&](Record& r) {
    r.message = Prefix(e.m_strKey) + Quoted(e.m_strData) + " is none of the texts of " +
                e.m_strClass.c_str();
    r.exception = "CTagFindException";
    r.key = e.m_strKey.c_str();
    r.data = e.m_strData.c_str();
    r.className = e.m_strClass.c_str();
    r.tag = e.m_strTag.c_str();
  });
}

// The key comes separately because only the class name is taken from CGetNullData here.
brv_status Describe(const CGetNullData& e, const char* key) noexcept {
  return Store(BRV_EMPTY, [&](Record& r) {
    r.message = Prefix(key) + "the " + e.m_strClass.c_str() + " value is empty";
    r.exception = "CGetNullData";
    r.key = key;
    r.className = e.m_strClass.c_str();
  });
}

}  // namespace

void ClearError() noexcept { t_record.Reset(BRV_OK, ""); }

brv_status Fail(brv_status status, const std::string& message) noexcept {
  return Store(status, [&](Record& r) { r.message = message; });
}

brv_status Fail(brv_status status, const char* message) noexcept {
  return Store(status, [&](Record& r) { r.message = message; });
}

brv_status FailTypeChange(const CTypeChangeException& e) noexcept {
  return Store(BRV_BAD_VALUE, [&](Record& r) {
    r.message = TypeChangeMessage(e);
    r.exception = "CTypeChangeException";
    r.key = e.m_strKey.c_str();
    r.data = e.m_strData.c_str();
    r.type = e.m_strType.c_str();
    r.min = e.m_strMin.c_str();
    r.max = e.m_strMax.c_str();
  });
}

brv_status FailEmpty(const char* className, const char* key) noexcept {
  try {
    // Building a CGetNullData may itself throw, so the fallback is a plain Fail with a fixed text.
    return Describe(CGetNullData(className), key);
  } catch (...) {
    return Fail(BRV_EMPTY, "the value is empty");
  }
}

brv_status FailNull(const char* function, const char* parameter) noexcept {
  return Store(BRV_BAD_ARGUMENT, [&](Record& r) {
    r.message = std::string(function) + ": " + parameter + " is NULL";
  });
}

brv_status Require(const char* function,
                   std::initializer_list<std::pair<const char*, const void*>> pointers) noexcept {
  // Only the first NULL is reported, under the name it was paired with; the rest are not checked.
  for (const auto& pointer : pointers)
    if (!pointer.second) return FailNull(function, pointer.first);
  return BRV_OK;
}

brv_status FailFromCurrentException() noexcept {
  try {
    // Rethrows the exception being handled so the catch clauses can sort it by type. Outside a
    // catch block this calls std::terminate. bad_alloc comes before std::exception because it
    // derives from it.
    throw;
  } catch (const CPosFindException& e) {
    return Describe(e);
  } catch (const CTypeChangeException& e) {
    return FailTypeChange(e);
  } catch (const CTagFindException& e) {
    return Describe(e);
  } catch (const CGetNullData& e) {
    return Describe(e, "");
  } catch (const std::bad_alloc&) {
    return Fail(BRV_NO_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return Fail(BRV_INTERNAL, e.what());
  } catch (...) {
    return Fail(BRV_INTERNAL, "an unexpected failure inside the library");
  }
}

const brv_error* LastError() noexcept { return &t_record.view; }

brv_status CheckBuffer(const char* function, const char* buf, size_t size) noexcept {
  // NULL is allowed only with size 0, the sizing query.
  if (buf || size == 0) return BRV_OK;
  return Store(BRV_BAD_ARGUMENT, [&](Record& r) {
    r.message = std::string(function) + ": buf is NULL but size is " + std::to_string(size);
  });
}

brv_status CopyOut(const char* text, size_t length, char* buf, size_t size,
                   size_t* needed) noexcept {
  // *needed is set even on success. For example, length 5 and size 3 copy 2 bytes and a NUL, set
  // *needed to 6 and record BRV_BUFFER_TOO_SMALL.
  if (needed) *needed = length + 1;
  if (size > length) {
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    return BRV_OK;
  }
  if (size > 0) {
    std::memcpy(buf, text, size - 1);
    buf[size - 1] = '\0';
  }
  return Store(BRV_BUFFER_TOO_SMALL, [&](Record& r) {
    r.message = "the text needs " + std::to_string(length + 1) + " bytes; the buffer has " +
                std::to_string(size);
  });
}

}  // namespace capi
}  // namespace brivane
