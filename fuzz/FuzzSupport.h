// SPDX-License-Identifier: MIT
// Helpers shared by the fuzz targets: the input as text, a failed check as a
// crash with a readable reason, and the checks that every command must pass.
#ifndef BRIVANE_FUZZ_FUZZSUPPORT_H
#define BRIVANE_FUZZ_FUZZSUPPORT_H

#include <brivane/Brivane.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace brivane_fuzz {

// A failed check: says why on stderr and aborts, which the fuzzer reports as
// a crash with the input that caused it.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = std::string()) {
  std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail.empty() ? "" : ": ",
               detail.c_str());
  std::abort();
}

#define BRIVANE_FUZZ_CHECK(cond, detail)                \
  do {                                                  \
    if (!(cond)) ::brivane_fuzz::Fail(#cond, (detail)); \
  } while (0)

// The input up to its first NUL, as a received NUL-terminated text is.
inline std::string TextOf(const uint8_t* data, size_t size) {
  const void* nul = std::memchr(data, 0, size);
  const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
  return std::string(reinterpret_cast<const char*>(data), length);
}

// Bytes made visible for a failure report.
inline std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

typedef std::vector<std::pair<std::string, std::string>> Pairs;

// The command's pairs in store order.
inline Pairs PairsOf(const CPosCommandBase& command) {
  Pairs pairs;
  const CParamStringArray& params = command.GetParams();
  for (int i = 0; i < params.GetSize(); ++i) {
    CString key, value;
    if (!params.GetAt(i, key, value)) Fail("GetAt refused an index below GetSize");
    pairs.emplace_back(key.c_str(), value.c_str());
  }
  return pairs;
}

inline std::string Describe(const Pairs& pairs) {
  std::string out;
  for (const auto& pair : pairs) out += Escaped(pair.first) + "=" + Escaped(pair.second) + "#";
  return out;
}

// Reads one item of a field through its typed getter. A getter may throw
// only the field exceptions, and each must name the key it was about.
inline void CheckGetter(CPosCommandBase& command, const CPosFieldInfo& field, int index) {
  const CString key = field.GetKey(index);
  try {
    CString text;
    const int empty = field.pfnGet(command, index, text);
    // An empty value writes as empty text, and only free text is empty
    // without being an empty value.
    BRIVANE_FUZZ_CHECK(!empty || text.IsEmpty(), key.c_str());
  } catch (const CPosFindException& e) {
    BRIVANE_FUZZ_CHECK(e.m_strKey == key, std::string(e.m_strKey) + " for " + key.c_str());
  } catch (const CTypeChangeException& e) {
    // A type failure names the field, never the item.
    BRIVANE_FUZZ_CHECK(e.m_strKey == field.pszKey, std::string(e.m_strKey) + " for " + key.c_str());
    BRIVANE_FUZZ_CHECK(!e.m_strType.IsEmpty(), key.c_str());
  } catch (const CTagFindException& e) {
    BRIVANE_FUZZ_CHECK(e.m_strKey == key, std::string(e.m_strKey) + " for " + key.c_str());
    BRIVANE_FUZZ_CHECK(!e.m_strClass.IsEmpty() && !e.m_strTag.IsEmpty(), key.c_str());
  }
}

// Calls every getter of the command's class: each plain field, and for each
// indexed field the items 0 and 1, its highest item, and every item whose key
// the store holds.
inline void CheckAllGetters(CPosCommandBase& command) {
  const CPosCommandSchema* schema = PosCommandGetSchema(command.GetClassType());
  BRIVANE_FUZZ_CHECK(schema != nullptr, command.GetTagKey());
  for (int f = 0; f < schema->nFieldCount; ++f) {
    const CPosFieldInfo& field = schema->pFields[f];
    if (!field.bIndexed) {
      CheckGetter(command, field, 0);
      continue;
    }
    const int highest = field.pfnCount(command);
    BRIVANE_FUZZ_CHECK(highest >= 0, field.pszKey);
    CheckGetter(command, field, 0);
    CheckGetter(command, field, 1);
    CheckGetter(command, field, highest);
  }
  const CParamStringArray& params = command.GetParams();
  for (int i = 0; i < params.GetSize(); ++i) {
    int index = 0;
    const CPosFieldInfo* field = schema->FindField(params.PairAt(i).m_strKey, index);
    if (field) CheckGetter(command, *field, index);
  }
}

}  // namespace brivane_fuzz

#endif  // BRIVANE_FUZZ_FUZZSUPPORT_H
