// SPDX-License-Identifier: MIT
// The field schema, generated from the same field lists as the accessors.
#include <brivane/Commands.h>
#include <brivane/FieldSchema.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "commands/FieldAccess.h"
#include "text/Cp932.h"

namespace brivane {
namespace {

// Declared but never defined, so a field type with no matching specialization below fails to
// compile where the schema takes &ValueTypeOf<...>::value. Enable exists only so the enum
// specialization can be chosen through enable_if.
template <class T, class Enable = void>
struct ValueTypeOf;

template <>
struct ValueTypeOf<CString> {
  // Text, date and time fields carry no bounds, widths or table, so every slot after the kind is
  // zero or null.
  static constexpr CPosValueType value = {pvkText, 0, 0, 0, 0, 0, nullptr};
};
template <>
struct ValueTypeOf<CPosDateData> {
  static constexpr CPosValueType value = {pvkDate, 0, 0, 0, 0, 0, nullptr};
};
template <>
struct ValueTypeOf<CPosTimeData> {
  static constexpr CPosValueType value = {pvkTime, 0, 0, 0, 0, 0, nullptr};
};
template <int nMin, int nMax, int nWidth>
struct ValueTypeOf<CPosShort<nMin, nMax, nWidth>> {
  // Signed bounds go through long long before widening, so a negative minimum sign-extends: nMin
  // -5 is stored as 0xFFFFFFFFFFFFFFFB, and GetTypeName and BoundText cast it back to -5.
  static constexpr CPosValueType value = {pvkShort,
                                          static_cast<ULONGLONG>(static_cast<long long>(nMin)),
                                          static_cast<ULONGLONG>(static_cast<long long>(nMax)),
                                          nWidth,
                                          0,
                                          0,
                                          nullptr};
};
template <DWORD nMin, DWORD nMax, int nWidth>
struct ValueTypeOf<CPosDword<nMin, nMax, nWidth>> {
  // DWORD bounds widen to ULONGLONG unchanged; no sign handling is needed.
  static constexpr CPosValueType value = {pvkDword, nMin, nMax, nWidth, 0, 0, nullptr};
};
template <ULONGLONG nMin, ULONGLONG nMax, int nWidth>
struct ValueTypeOf<CPosULongLong<nMin, nMax, nWidth>> {
  static constexpr CPosValueType value = {pvkULongLong, nMin, nMax, nWidth, 0, 0, nullptr};
};
template <int nMin, int nMax, int nIntWidth, int nPlaces, int nPadZero>
struct ValueTypeOf<CPosDecimal<nMin, nMax, nIntWidth, nPlaces, nPadZero>> {
  // The integer width takes the nWidth slot, followed by places and pad-zero. The bounds are
  // signed ints handled the same way as for CPosShort.
  static constexpr CPosValueType value = {pvkDecimal,
                                          static_cast<ULONGLONG>(static_cast<long long>(nMin)),
                                          static_cast<ULONGLONG>(static_cast<long long>(nMax)),
                                          nIntWidth,
                                          nPlaces,
                                          nPadZero,
                                          nullptr};
};
// Chosen for any T with a static GetTable() returning const CPosEnumTable&; enable_if removes it
// for every other type. The stored pointer is the GetTable function itself, not a table.
template <class T>
struct ValueTypeOf<T, typename std::enable_if<std::is_same<decltype(T::GetTable()),
                                                           const CPosEnumTable&>::value>::type> {
  static constexpr CPosValueType value = {pvkEnum, 0, 0, 0, 0, 0, &T::GetTable};
};

// The text form of a value read through a getter; nonzero when empty.
inline int TextOf(const CString& value, CString& text) {
  // For a CString argument, this non-template overload wins over the template below at equal
  // match. The text is copied as it stands.
  text = value;
  // Text fields return 0 whatever their content; only the template below consults IsEmpty.
  return 0;
}
template <class T>
int TextOf(const T& value, CString& text) {
  // Other field types convert through their own CString conversion. IsEmpty's result becomes 0 or
  // 1.
  text = static_cast<CString>(value);
  return value.IsEmpty();
}

// One CPosFieldInfo initializer for a single-valued field. The getter and setter ignore their
// index argument and cast the base command to Class. The setter converts the text with the key
// given in both name positions. The two null slots mark the field as having no count or index
// list. The trailing comma lets entries chain inside an array.
#define BRIVANE_SCHEMA_PLAIN(Class, Name, Key, Type)                                           \
  {#Name,                                                                                      \
   Key,                                                                                        \
   FALSE,                                                                                      \
   &ValueTypeOf<BRIVANE_FIELD_TYPE(Type)>::value,                                              \
   [](CPosCommandBase& c, int, CString& text) {                                                \
     return TextOf(static_cast<Class&>(c).Get##Name(), text);                                  \
   },                                                                                          \
   [](CPosCommandBase& c, int, const char* text) {                                             \
     static_cast<Class&>(c).Put##Name(ConvertField<BRIVANE_FIELD_TYPE(Type)>(text, Key, Key)); \
   },                                                                                          \
   nullptr,                                                                                    \
   nullptr},

// The indexed variant passes the index through to Get/Put. The setter gives ConvertField the
// indexed key first and the bare key second. It also fills the two slots that report the maximum
// count and the indexes in use.
#define BRIVANE_SCHEMA_INDEXED(Class, Name, Key, Type)                                      \
  {#Name,                                                                                   \
   Key,                                                                                     \
   TRUE,                                                                                    \
   &ValueTypeOf<BRIVANE_FIELD_TYPE(Type)>::value,                                           \
   [](CPosCommandBase& c, int index, CString& text) {                                       \
     return TextOf(static_cast<Class&>(c).Get##Name(index), text);                          \
   },                                                                                       \
   [](CPosCommandBase& c, int index, const char* text) {                                    \
     static_cast<Class&>(c).Put##Name(                                                      \
         index, ConvertField<BRIVANE_FIELD_TYPE(Type)>(text, IndexedKey(Key, index), Key)); \
   },                                                                                       \
   [](CPosCommandBase& c) { return static_cast<Class&>(c).GetMaxNum##Name(); },             \
   [](CPosCommandBase& c) { return static_cast<Class&>(c).GetIndexes##Name(); }},

// Expands the class's field list with the two entry macros into an array named k<Class>Fields. The
// class type and tag are not used here.
#define BRIVANE_SCHEMA_FIELDS(Class, ct, tag) \
  const CPosFieldInfo k##Class##Fields[] = {  \
      BRIVANE_FIELDS_##Class(BRIVANE_SCHEMA_PLAIN, BRIVANE_SCHEMA_INDEXED, Class)};
// Runs once per command class, so each class has its field array before the schema table refers to
// it by name.
BRIVANE_COMMAND_CLASSES(BRIVANE_SCHEMA_FIELDS)

#define BRIVANE_SCHEMA_CLASS(Class, ct, tag) \
  {#Class, tag, ct, k##Class##Fields,        \
   static_cast<int>(sizeof(k##Class##Fields) / sizeof(CPosFieldInfo))},
const CPosCommandSchema kSchemas[] = {BRIVANE_COMMAND_CLASSES(BRIVANE_SCHEMA_CLASS)};

// Case-insensitive equality of `text` with `name`, or with `tag` with or
// without its brackets.
bool NamesClass(const char* text, const CPosCommandSchema& schema) {
  using platform::StrICmp;
  // Both comparisons ignore case, so "cfoo" matches a class named CFoo.
  if (StrICmp(text, schema.pszClass) == 0 || StrICmp(text, schema.pszTag) == 0) return true;
  // Drops the tag's first and last characters, so a five-character tag yields its middle three.
  // The tag must be at least two characters long.
  const std::string bare(schema.pszTag + 1, std::strlen(schema.pszTag) - 2);
  return StrICmp(text, bare.c_str()) == 0;
}

// A decimal index, optionally signed, making up all of `text`.
bool ReadIndex(const char* text, int& index) {
  const char* p = text;
  // The minus sign is skipped here and applied after the digits are read. A leading '+' is not
  // accepted.
  if (*p == '-') ++p;
  // At least one digit is required, so "" and "-" fail.
  if (*p < '0' || *p > '9') return false;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The loop stops once the magnitude passes 2147483648, so value * 10 can never overflow. That
    // value itself is kept so that "-2147483648" can be read.
    if (value > 2147483648LL) return false;
  }
  // Any trailing non-digit rejects the whole text, e.g. "12a". Leading zeros pass: "007" gives 7.
  if (*p != '\0') return false;
  if (text[0] == '-') value = -value;
  // A positive 2147483648 is rejected here, while its negative survives as INT_MIN.
  if (value > 2147483647LL) return false;
  // index is written only on success, so a failed read leaves the caller's value as it was.
  index = static_cast<int>(value);
  return true;
}

}  // namespace
}  // namespace brivane

// Rebuilds the C++ spelling of the field type from the kind and stored parameters, e.g.
// "CPosShort<-5, 10, 3>". Short and decimal bounds print signed, reversing the earlier casts;
// DWORD and ULONGLONG bounds print unsigned. An unknown kind gives an empty name.
CString CPosValueType::GetTypeName() const {
  CString name;
  switch (nKind) {
    case pvkText: return "CString";
    case pvkDate: return "CPosDateData";
    case pvkTime: return "CPosTimeData";
    case pvkEnum: return GetEnumTable()->pszClass;
    case pvkShort:
      name.Format("CPosShort<%lld, %lld, %d>", static_cast<long long>(nMin),
                  static_cast<long long>(nMax), nWidth);
      return name;
    case pvkDword:
      name.Format("CPosDword<%llu, %llu, %d>", static_cast<unsigned long long>(nMin),
                  static_cast<unsigned long long>(nMax), nWidth);
      return name;
    case pvkULongLong:
      name.Format("CPosULongLong<%llu, %llu, %d>", static_cast<unsigned long long>(nMin),
                  static_cast<unsigned long long>(nMax), nWidth);
      return name;
    case pvkDecimal:
      name.Format("CPosDecimal<%lld, %lld, %d, %d, %d>", static_cast<long long>(nMin),
                  static_cast<long long>(nMax), nWidth, nPlaces, nPadZero);
      return name;
  }
  return name;
}

namespace {

// Short bounds are read signed, DWORD and ULONGLONG bounds unsigned, and decimal bounds use the
// type's width, places and padding. Dates take the fixed text the caller supplies; text, time and
// enum fields get an empty string.
CString BoundText(const CPosValueType& type, ULONGLONG bound, const char* dateText) {
  switch (type.nKind) {
    case pvkShort: return brivane::numeric::SignedText(static_cast<long long>(bound));
    case pvkDword:
    case pvkULongLong: return brivane::numeric::UnsignedText(bound);
    case pvkDecimal:
      // The bound is narrowed back to int, the type of the decimal's template parameters.
      return brivane::numeric::DecimalText(static_cast<int>(static_cast<long long>(bound)),
                                           type.nWidth, type.nPlaces, type.nPadZero);
    case pvkDate: return dateText;
    default: return CString();
  }
}

}  // namespace

CString CPosValueType::GetMinText() const { return BoundText(*this, nMin, "01/01/1601"); }
CString CPosValueType::GetMaxText() const { return BoundText(*this, nMax, "12/31/3000"); }

// The index is used only for indexed fields; a plain field returns its key unchanged.
CString CPosFieldInfo::GetKey(int index) const {
  return bIndexed ? brivane::IndexedKey(pszKey, index) : CString(pszKey);
}

// Plain keys are matched first, so a plain key that happens to start with an indexed field's key
// still resolves to the plain field. Comparisons ignore case and go through the multibyte-aware
// helpers. Fields are tried in declaration order, and the first match wins.
const CPosFieldInfo* CPosCommandSchema::FindField(const char* key, int& index) const {
  if (!key) return nullptr;
  for (int i = 0; i < nFieldCount; ++i) {
    if (!pFields[i].bIndexed && brivane::platform::MbsICmp(key, pFields[i].pszKey) == 0) {
      index = 0;
      return &pFields[i];
    }
  }
  for (int i = 0; i < nFieldCount; ++i) {
    const size_t n = std::strlen(pFields[i].pszKey);
    // The key must extend past the field key and end in a whole index. For field key "Qty",
    // "qty12" gives index 12, "Qty-1" gives -1, and "Qty" alone fails the length test.
    if (pFields[i].bIndexed && std::strlen(key) > n &&
        brivane::platform::MbsNbICmp(key, pFields[i].pszKey, n) == 0 &&
        brivane::ReadIndex(key + n, index))
      return &pFields[i];
  }
  return nullptr;
}

// A linear search; the first schema whose type matches is returned, or nullptr if none does.
const CPosCommandSchema* PosCommandGetSchema(tagClassType type) {
  for (const CPosCommandSchema& schema : brivane::kSchemas)
    if (schema.nType == type) return &schema;
  return nullptr;
}

// Accepts the class name, the tag, or the tag without its outer characters, all compared
// case-insensitively. A null name gives nullptr.
const CPosCommandSchema* PosCommandFindSchema(const char* name) {
  if (!name) return nullptr;
  for (const CPosCommandSchema& schema : brivane::kSchemas)
    if (brivane::NamesClass(name, schema)) return &schema;
  return nullptr;
}
