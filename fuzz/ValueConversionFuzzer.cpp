// SPDX-License-Identifier: MIT
// Value conversions: arbitrary text into every numeric, date, time and
// enumeration type that a field uses. A text that converts must give a text
// form that converts back to the same value (and to the same text form); a
// text that does not must fail with the type's own exception and leave the
// value empty. The same text also goes through the schema putter and getter
// of every field of one class, which must agree with the value type and name
// the key. The input's bytes also make typed values without text (numbers,
// SYSTEMTIME records, enumerators with save data) that go through each typed
// putter of that class: each must be refused with the getter's exception or
// be read back equal by the other side (tests/commands/PutRule.h).
#include <brivane/Brivane.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "commands/PutRule.h"

namespace {

using brivane_fuzz::Escaped;

template <class T>
bool SameValue(const T& a, const T& b) {
  return a.m_Value == b.m_Value;
}
template <>
bool SameValue(const CPosDateData& a, const CPosDateData& b) {
  return a.m_Value.wYear == b.m_Value.wYear && a.m_Value.wMonth == b.m_Value.wMonth &&
         a.m_Value.wDay == b.m_Value.wDay;
}
template <>
bool SameValue(const CPosTimeData& a, const CPosTimeData& b) {
  return a.m_Value.wHour == b.m_Value.wHour && a.m_Value.wMinute == b.m_Value.wMinute &&
         a.m_Value.wSecond == b.m_Value.wSecond;
}

template <class T>
void CheckConversion(const char* text) {
  T value;
  try {
    value = T(text);
  } catch (const CTypeChangeException& e) {
    BRIVANE_FUZZ_CHECK(e.m_strData == text && e.m_strKey.IsEmpty() && !e.m_strType.IsEmpty(),
                       Escaped(text));
    BRIVANE_FUZZ_CHECK(*text != '\0', "empty text refused");
    T failed;
    try {
      failed = text;
    } catch (const CTypeChangeException&) {
      BRIVANE_FUZZ_CHECK(failed.IsEmpty(), Escaped(text));
      return;
    }
    brivane_fuzz::Fail("operator= accepted what the constructor refused", Escaped(text));
  } catch (const CTagFindException& e) {
    BRIVANE_FUZZ_CHECK(e.m_strData == text && e.m_strKey.IsEmpty() && !e.m_strClass.IsEmpty(),
                       Escaped(text));
    return;
  }
  const CString written = static_cast<CString>(value);
  if (value.IsEmpty()) {
    BRIVANE_FUZZ_CHECK(written.IsEmpty(), Escaped(text));
    return;
  }
  T again;
  try {
    again = T(written.c_str());
  } catch (...) {
    brivane_fuzz::Fail("its own text form does not convert back",
                       Escaped(text) + " wrote " + Escaped(written.c_str()));
  }
  BRIVANE_FUZZ_CHECK(!again.IsEmpty() && SameValue(value, again),
                     Escaped(text) + " wrote " + Escaped(written.c_str()));
  BRIVANE_FUZZ_CHECK(
      static_cast<CString>(again) == written,
      Escaped(written.c_str()) + " rewrote " + Escaped(static_cast<CString>(again).c_str()));
}

// Free text has no conversion of its own; the schema round trip covers it.
template <>
void CheckConversion<CString>(const char*) {}

typedef void (*Checker)(const char*);

// One checker per distinct value type of any field, and one per enumeration.
std::vector<Checker> AllCheckers() {
#define BRIVANE_FUZZ_FIELD(Class, Name, Key, Type) &CheckConversion<BRIVANE_FIELD_TYPE(Type)>,
#define BRIVANE_FUZZ_CLASS(Class, ct, tag) \
  BRIVANE_FIELDS_##Class(BRIVANE_FUZZ_FIELD, BRIVANE_FUZZ_FIELD, Class)
#define BRIVANE_FUZZ_ENUM(Class, Tag, Texts) &CheckConversion<Class>,
  const Checker all[] = {BRIVANE_COMMAND_CLASSES(BRIVANE_FUZZ_CLASS)
                             BRIVANE_POS_ENUM_CLASSES(BRIVANE_FUZZ_ENUM)};
#undef BRIVANE_FUZZ_FIELD
#undef BRIVANE_FUZZ_CLASS
#undef BRIVANE_FUZZ_ENUM
  std::vector<Checker> distinct;
  for (Checker c : all) {
    bool seen = false;
    for (Checker d : distinct) seen = seen || d == c;
    if (!seen) distinct.push_back(c);
  }
  return distinct;
}

// The schema's putter converts the text as the field's type does, stores its
// text form, and the getter reads that same text form back.
void CheckField(CPosCommandBase& command, const CPosFieldInfo& field, const char* text) {
  const int index = field.bIndexed ? 3 : 0;
  const CString key = field.GetKey(index);
  try {
    field.pfnPut(command, index, text);
  } catch (const CTypeChangeException& e) {
    // A type failure names the field; a text refused because it would break
    // the command's framing ("#" or the tag) names the key it was put under.
    BRIVANE_FUZZ_CHECK(e.m_strKey == (e.m_strType == "CString" ? key : CString(field.pszKey)),
                       key.c_str());
    return;
  } catch (const CTagFindException& e) {
    BRIVANE_FUZZ_CHECK(e.m_strKey == key, key.c_str());
    return;
  }
  CString stored;
  try {
    field.pfnGet(command, index, stored);
  } catch (...) {
    brivane_fuzz::Fail("a stored value does not read back", std::string(key) + "=" + Escaped(text));
  }
  if (field.pType->nKind == pvkText) BRIVANE_FUZZ_CHECK(stored == text, key.c_str());
  CString reread;
  field.pfnPut(command, index, stored);
  field.pfnGet(command, index, reread);
  BRIVANE_FUZZ_CHECK(reread == stored, std::string(key) + ": " + Escaped(stored.c_str()) +
                                           " became " + Escaped(reread.c_str()));
}

// Typed values made from the input's bytes, put through each typed putter.
struct TypedPuts {
  tagClassType type;
  const std::string& bytes;

  template <class T>
  void operator()(const CPosFieldInfo& field, const brivane_rule::Putter<T>& put,
                  const brivane_rule::Getter<T>& get) const {
    const brivane_rule::Probe p = {type, &field, field.bIndexed ? 3 : 0};
    std::string broken;
    if constexpr (brivane_rule::IsNumeric<T>::value) {
      const ULONGLONG n = Bytes<ULONGLONG>();
      broken = brivane_rule::CheckNumber<T>(p, n, put, get) +
               brivane_rule::CheckNumber<T>(p, static_cast<long long>(n), put, get);
    } else if constexpr (brivane_rule::IsClock<T>::value) {
      broken = brivane_rule::CheckPut<T>(p, T(Bytes<SYSTEMTIME>()), put, get);
    } else if constexpr (brivane_rule::IsEnum<T>::value) {
      // The first byte, signed, reaches every table and around it; the rest
      // is the save data.
      const int n = bytes.empty() ? 0 : static_cast<signed char>(bytes[0]);
      const std::string save = bytes.empty() ? bytes : bytes.substr(1);
      broken = brivane_rule::CheckEnum<T>(p, n, save.c_str(), put, get) +
               brivane_rule::CheckPut<T>(p, T(), put, get);
    }
    BRIVANE_FUZZ_CHECK(broken.empty(), std::string(field.pszName) + ": " + Escaped(broken));
  }

  // The first bytes of the input as a V, zero where the input is shorter.
  template <class V>
  V Bytes() const {
    V value;
    std::memset(&value, 0, sizeof value);
    std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Checker> checkers = AllCheckers();
  const std::string text = brivane_fuzz::TextOf(data, size);
  for (Checker check : checkers) check(text.c_str());

  // The fields of one class per input (chosen by the text's length), so that
  // each run stays short; the corpus reaches all classes.
  const tagClassType type = static_cast<tagClassType>(text.size() % kPosCommandClassCount);
  const CPosCommandSchema* schema = PosCommandGetSchema(type);
  CPosCommandBase* command = PosCommandCreate(type);
  BRIVANE_FUZZ_CHECK(schema && command, std::to_string(type));
  for (int f = 0; f < schema->nFieldCount; ++f)
    CheckField(*command, schema->pFields[f], text.c_str());
  PosCommandDelete(command);
  brivane_rule::VisitFields(type, TypedPuts{type, text});
  return 0;
}
