// SPDX-License-Identifier: MIT
// The one accessor pattern behind every field of every command class.
#ifndef BRIVANE_COMMANDS_FIELDACCESS_H
#define BRIVANE_COMMANDS_FIELDACCESS_H

#include <brivane/CString.h>
#include <brivane/ParamStringArray.h>
#include <brivane/PosCommandClass.h>
#include <brivane/PosDateTime.h>
#include <brivane/PosExceptions.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "store/StoredValues.h"
#include "values/ClockText.h"

namespace brivane {

// The key of item `index` of an indexed field: the name and the index, as
// "%s%d" writes them, laid out on the stack (every item access builds one).
// Copies neither; never throws but for a key too long for the stack.
class ItemKey {
 public:
  ItemKey(const char* name, int index) : ItemKey(name, std::strlen(name), index) {}
  // The same for a name of `length` bytes, name[length] its first NUL (an
  // accessor measures its literal name at compile time).
  ItemKey(const char* name, size_t length, int index) {
    char digits[12];
    size_t n = 0;
    unsigned magnitude =
        index < 0 ? 0u - static_cast<unsigned>(index) : static_cast<unsigned>(index);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (index < 0) digits[n++] = '-';
    if (length + n >= sizeof m_short) {
      m_long.Format("%s%d", name, index);
      m_text = m_long.c_str();
      m_length = static_cast<size_t>(m_long.GetLength());
      return;
    }
    std::memcpy(m_short, name, length);
    for (size_t i = 0; i < n; ++i) m_short[length + i] = digits[n - 1 - i];
    m_short[length + n] = '\0';
    m_text = m_short;
    m_length = length + n;
  }
  ItemKey(const ItemKey&) = delete;
  ItemKey& operator=(const ItemKey&) = delete;

  // The key, NUL-terminated after length() bytes; valid while this lives.
  const char* c_str() const { return m_text; }
  size_t length() const { return m_length; }

 private:
  char m_short[64];
  CString m_long;  // only for a name too long for m_short
  const char* m_text;
  size_t m_length;
};

// ItemKey as a CString, for the schema's text access.
inline CString IndexedKey(const char* name, int index) {
  const ItemKey key(name, index);
  return CString(key.c_str(), static_cast<int>(key.length()));
}

// Builds a value of type T from a text of `length` bytes whose first NUL is
// text[length] (as T(text) would, without measuring it again); may throw what
// T's conversion throws.
template <class T>
T FromText(const char* text, size_t length) {
  T value;
  value.Convert(text, length);
  return value;
}
template <>
inline CString FromText<CString>(const char* text, size_t length) {
  return CString(text, static_cast<int>(length));
}

// The keys that a field's conversion failures carry (they differ for indexed
// items: CTagFindException names the item, CTypeChangeException the field).
struct FailureKeys {
  const char* tagKey;
  const char* typeKey;
};

// The keys that one access to a field uses: those its failures carry, and
// the key it stores under, measured and printed for the store.
struct FieldKeys : FailureKeys {
  const char* key;  // key[keyLength] is its first NUL
  size_t keyLength;
  uint32_t keyPrint;  // store::Fingerprint(key, keyLength)
};

// The keys of a plain field: all three are its key. In line, so that a
// literal key is measured and printed at compile time.
inline FieldKeys PlainKeys(const char* key) {
  const size_t length = std::strlen(key);
  return {{key, key}, key, length, store::Fingerprint(key, length)};
}

// The keys of item `item` of the indexed field `name`; valid while `item`
// lives.
inline FieldKeys ItemKeys(const ItemKey& item, const char* name) {
  return {{item.c_str(), name},
          item.c_str(),
          item.length(),
          store::Fingerprint(item.c_str(), item.length())};
}

// A conversion failure with its key filled in.
inline CTypeChangeException Named(CTypeChangeException e, const FailureKeys& keys) {
  e.m_strKey = keys.typeKey;
  return e;
}
inline CTagFindException Named(CTagFindException e, const FailureKeys& keys) {
  e.m_strKey = keys.tagKey;
  return e;
}

// Returns build(); its conversion failures are thrown again with their key.
template <class F>
auto WithKeys(F build, const FailureKeys& keys) -> decltype(build()) {
  try {
    return build();
  } catch (const CTypeChangeException& e) {
    throw Named(e, keys);
  } catch (const CTagFindException& e) {
    throw Named(e, keys);
  }
}

// Converts a NUL-terminated text of `length` bytes into a T. Conversion
// failures are thrown again with their key filled in: `tagKey` for
// CTagFindException, `typeKey` for CTypeChangeException (they differ for
// indexed items).
template <class T>
T ConvertText(const char* text, size_t length, const char* tagKey, const char* typeKey) {
  return WithKeys([text, length] { return FromText<T>(text, length); },
                  FailureKeys{tagKey, typeKey});
}

// ConvertText of a CString's text.
template <class T>
T ConvertField(const CString& text, const char* tagKey, const char* typeKey) {
  return ConvertText<T>(text.c_str(), static_cast<size_t>(text.GetLength()), tagKey, typeKey);
}

// Reads the field under `key`, `keyLength` bytes up to its first NUL, as a
// T, straight from the store's copy of its text; throws CPosFindException
// when there is none, else see ConvertText.
template <class T>
T GetField(const CParamStringArray& params, const char* key, size_t keyLength, const char* tagKey,
           const char* typeKey) {
  const StoredText stored = StoredValues::Find(params, key, keyLength);
  return ConvertText<T>(stored.text, stored.length, tagKey, typeKey);
}

// GetField for a NUL-terminated `key` (measured at compile time when it is a
// literal and this is inlined).
template <class T>
T GetField(const CParamStringArray& params, const char* key, const char* tagKey,
           const char* typeKey) {
  return GetField<T>(params, key, std::strlen(key), tagKey, typeKey);
}

// Stores `text`, `length` bytes up to its first NUL, under keys.key, as
// SetData does: a store out of memory stays as it was.
inline void Store(CParamStringArray& params, const FieldKeys& keys, const char* text,
                  size_t length) {
  StoredValues::Put(params, keys.key, keys.keyLength, keys.keyPrint, text, length);
}

// True when the NUL-terminated `text` starts with all of `prefix`.
inline bool StartsWith(const char* text, const char* prefix) {
  while (*prefix && *text == *prefix) ++text, ++prefix;
  return *prefix == '\0';
}

// True when `text`, up to its first NUL, holds a "#" or a copy of `tag`
// (an empty tag is found anywhere, as strstr finds it). `length` bounds the
// text and picks the way: most values are a few digits, walked byte by
// byte; a longer text is searched with the C library's vector code.
inline bool BreaksFraming(const char* text, size_t length, const char* tag) {
  if (*tag == '\0') return true;
  if (length < 16) {
    for (; *text; ++text)
      if (*text == '#' || (*text == *tag && StartsWith(text, tag))) return true;
    return false;
  }
  length = std::strlen(text);
  if (std::memchr(text, '#', length)) return true;
  const char* const end = text + length;
  for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, *tag, end - p))); ++p)
    if (StartsWith(p, tag)) return true;
  return false;
}

// Throws when `text` would change the framing of the command `tag`: a "#"
// ends a parameter and a copy of the tag ends the command.
inline void CheckFraming(const CString& text, const char* tag, const char* key) {
  if (BreaksFraming(text, static_cast<size_t>(text.GetLength()), tag))
    throw CTypeChangeException(text, "CString", key, CString(), CString());
}

// True for the numeric fields, whose texts their own layouts make of digits,
// '-', '.' and blanks only (PosNumeric.h).
template <class T>
constexpr bool IsNumber() {
  return !std::is_same<NumberOf<T>, NoNumber<T>>::value;
}

// True for the bytes that a number's text may hold: a tag that starts with
// none of them (every tag starts with "[") cannot be in such a text, and
// neither can a "#".
constexpr bool MayAppearInNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ' ' || c == '\0';
}

// True for the bytes that the other side's store trims around a value:
// 0x01-0x10 and space.
inline bool IsTrimmed(char c) { return (c >= 0x01 && c <= 0x10) || c == ' '; }

// `text` as the other side's store reads it back: up to its first NUL and
// trimmed of IsTrimmed bytes at both ends. Points into `text` when nothing is
// cut, else into `scratch`.
inline const char* WireText(const CString& text, CString& scratch) {
  const int length = text.GetLength();
  if (length == 0 || (!IsTrimmed(text[0]) && !IsTrimmed(text[length - 1]) &&
                      std::strlen(text.c_str()) == static_cast<size_t>(length)))
    return text.c_str();
  scratch = text.c_str();
  scratch.Trim("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10 ");
  return scratch.c_str();
}

// Equality of two values of one type as the text carries them: both empty,
// or both set with the same value (for a date or a time, the same three
// fields of its layout).
template <class T>
bool SameValue(const T& a, const T& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
  if constexpr (std::is_base_of<CPosClockData<T>, T>::value) {
    for (WORD SYSTEMTIME::*field : T::Layout().pFields)
      if (a.m_Value.*field != b.m_Value.*field) return false;
    return true;
  } else {
    return a.m_Value == b.m_Value;
  }
}

// Free text goes out as given (the reader trims its ends, as it does for
// every value).
inline void CheckReadBack(const CString&, const CString&, const FieldKeys&) {}

// Throws unless `text`, the text form of `value`, reads back through the
// field's own conversion as an equal value: what that conversion throws, with
// the keys filled in as the getter fills them, or T::Rejection(text) when it
// reads back as another value.
template <class T>
void CheckReadBack(const T& value, const CString& text, const FieldKeys& keys) {
  CString scratch;
  const char* wire = WireText(text, scratch);
  if constexpr (IsNumber<T>()) {
    // The common case without building a value; any other goes the long way.
    typename T::ValueType number;
    if (!value.IsEmpty() && T::ReadsAs(wire, number) && number == value.m_Value) return;
  }
  const T back = WithKeys([wire] { return T(wire); }, keys);
  if (!SameValue(value, back)) throw Named(T::Rejection(text), keys);
}

// The text form of a value: a copy made by the value's conversion, or the
// CString itself.
template <class T>
CString TextOf(const T& value) {
  return static_cast<CString>(value);
}
inline const CString& TextOf(const CString& value) { return value; }

// True for the whole-number fields, whose text is their digits, zero-padded.
template <class T, class = void>
struct IsWholeNumber : std::false_type {};
template <class Form>
struct IsWholeFormOf : std::false_type {};
template <int nWidth>
struct IsWholeFormOf<numeric::WholeForm<nWidth>> : std::true_type {};
template <class T>
struct IsWholeNumber<T, typename std::conditional<true, void, typename T::TextForm>::type>
    : IsWholeFormOf<typename T::TextForm> {};

// Stores a set whole number whose text reads back as itself, as PutField
// would, without making a CString on the way; false, with nothing done, for
// any other value, which PutField's general way takes (and refuses, when it
// must, with the right exception).
template <class T>
bool PutWholeNumber(CParamStringArray& params, const char* tag, const FieldKeys& keys,
                    const T& value) {
  using Form = typename T::TextForm;
  if (value.IsEmpty() || MayAppearInNumber(*tag)) return false;
  char text[Form::kMostChars + 1];
  const size_t length = Form::Write(value.m_Value, text);
  text[length] = '\0';
  // Digits alone, padded or not, read back as themselves under each whole
  // number's reading; a negative number's padding goes before its "-",
  // which that reading stops at, so its text is read back.
  typename T::ValueType back;
  if (numeric::Less(value.m_Value, 0) ? !T::ReadsAs(text, back) || back != value.m_Value
                                      : !T::InRange(value.m_Value))
    return false;
  Store(params, keys, text, length);
  return true;
}

// True for the enumerated fields.
template <class T, class = void>
struct IsEnumeration : std::false_type {};
template <class T>
struct IsEnumeration<T, typename std::conditional<true, void, typename T::EnumType>::type>
    : std::true_type {};

// For each enumerator of a table, whether its canonical text can go out
// as it stands: it exists, has no byte that the other side trims at either
// end, holds no "#" and no "[" (so no tag either), and reads back as the
// same enumerator (no entry before it takes the text).
class CanonicalTexts {
 public:
  explicit CanonicalTexts(const CPosEnumTable& table) : m_table(table) {
    for (int value = 0; value < table.nCount && value < kMostEntries; ++value)
      if (Sendable(value)) m_lengths[value] = std::strlen(table.TextOf(value));
  }
  // The text of `value` and its length when it can go out as it stands,
  // else a NULL text.
  StoredText Sendable(int value, const char* tag) const {
    if (value < 0 || value >= kMostEntries || m_lengths[value] == 0 || *tag != '[')
      return {nullptr, 0};
    return {m_table.TextOf(value), m_lengths[value]};
  }

 private:
  static const int kMostEntries = 64;

  bool Sendable(int value) const {
    const char* text = m_table.TextOf(value);
    if (!text || !*text || std::strpbrk(text, "#[")) return false;
    const size_t length = std::strlen(text);
    if (IsTrimmed(text[0]) || IsTrimmed(text[length - 1])) return false;
    try {
      return m_table.ValueOf(text) == value;
    } catch (const CTagFindException&) {
      return false;
    }
  }

  const CPosEnumTable& m_table;
  size_t m_lengths[kMostEntries] = {};  // 0 for a text that cannot go out
};

// Stores a set enumerator by its canonical text when that text can go out
// as it stands, as PutField would, with no CString, lookup or save-data copy
// on the way; false, with nothing done, for any other value (the catch-all,
// a value outside the table, a text that another entry reads first), which
// PutField's general way takes.
template <class T>
bool PutCanonicalText(CParamStringArray& params, const char* tag, const FieldKeys& keys,
                      const T& value) {
  static const CanonicalTexts texts(T::GetTable());
  if (value.IsEmpty()) return false;
  const StoredText text = texts.Sendable(static_cast<int>(value.m_Value), tag);
  if (!text.text) return false;
  Store(params, keys, text.text, text.length);
  return true;
}

// Stores a set date or time whose fields lie within their bounds, as
// PutField would, with no CString and no reading back on the way; false,
// with nothing done, for any other value, which PutField's general way
// takes. A layout's text is its digits and its separator (neither "#" nor
// "["), which can hold a tag only when the tag could start with them.
template <class T>
bool PutClockText(CParamStringArray& params, const char* tag, const FieldKeys& keys,
                  const T& value) {
  static const clock::FixedWidthText form(T::Layout());
  if (value.IsEmpty() || *tag != '[') return false;
  char text[16];
  const int length = form.Write(value.m_Value, text);
  if (length == 0) return false;
  Store(params, keys, text, static_cast<size_t>(length));
  return true;
}

// Stores the text form of `value` under keys.key, unless its text would
// break the command's framing or would not read back as `value`; the store
// is unchanged when it throws.
template <class T>
void PutField(CParamStringArray& params, const char* tag, const FieldKeys& keys, const T& value) {
  if constexpr (IsWholeNumber<T>::value)
    if (PutWholeNumber(params, tag, keys, value)) return;
  if constexpr (IsEnumeration<T>::value)
    if (PutCanonicalText(params, tag, keys, value)) return;
  if constexpr (std::is_base_of<CPosClockData<T>, T>::value)
    if (PutClockText(params, tag, keys, value)) return;
  // A CString is its own text: a reference, not a copy.
  const CString& text = TextOf(value);
  if (!IsNumber<T>() || MayAppearInNumber(*tag)) CheckFraming(text, tag, keys.key);
  CheckReadBack(value, text, keys);
  Store(params, keys, text.c_str(), std::strlen(text.c_str()));
}

// Stores a numeric field given as a number of its value type; a number out
// of range is refused with the keys filled in.
template <class T>
void PutNumber(CParamStringArray& params, const char* tag, const FieldKeys& keys,
               typename T::ValueType number) {
  PutField(params, tag, keys, WithKeys([number] { return T(number); }, keys));
}

// The number overload of a field without a number: never called, since no
// argument converts to NoNumber.
template <class T>
void PutNumber(CParamStringArray&, const char*, const FieldKeys&, NoNumber<T>) {}

}  // namespace brivane

// The accessors' definitions, from the same field lists as the declarations.
#define BRIVANE_DEFINE_PLAIN_FIELD(Class, Name, Key, Type)                             \
  BRIVANE_FIELD_TYPE(Type) Class::Get##Name() {                                        \
    return ::brivane::GetField<BRIVANE_FIELD_TYPE(Type)>(m_params, Key, Key, Key);     \
  }                                                                                    \
  void Class::Put##Name(const BRIVANE_FIELD_TYPE(Type) & value) {                      \
    ::brivane::PutField(m_params, GetTagKeyS(), ::brivane::PlainKeys(Key), value);     \
  }                                                                                    \
  void Class::Put##Name(::brivane::NumberOf<BRIVANE_FIELD_TYPE(Type)> number) {        \
    ::brivane::PutNumber<BRIVANE_FIELD_TYPE(Type)>(m_params, GetTagKeyS(),             \
                                                   ::brivane::PlainKeys(Key), number); \
  }

#define BRIVANE_DEFINE_INDEXED_FIELD(Class, Name, Key, Type)                                  \
  BRIVANE_FIELD_TYPE(Type) Class::Get##Name(int index) {                                      \
    const ::brivane::ItemKey key(Key, std::strlen(Key), index);                               \
    return ::brivane::GetField<BRIVANE_FIELD_TYPE(Type)>(m_params, key.c_str(), key.length(), \
                                                         key.c_str(), Key);                   \
  }                                                                                           \
  void Class::Put##Name(int index, const BRIVANE_FIELD_TYPE(Type) & value) {                  \
    const ::brivane::ItemKey key(Key, std::strlen(Key), index);                               \
    ::brivane::PutField(m_params, GetTagKeyS(), ::brivane::ItemKeys(key, Key), value);        \
  }                                                                                           \
  void Class::Put##Name(int index, ::brivane::NumberOf<BRIVANE_FIELD_TYPE(Type)> number) {    \
    const ::brivane::ItemKey key(Key, std::strlen(Key), index);                               \
    ::brivane::PutNumber<BRIVANE_FIELD_TYPE(Type)>(m_params, GetTagKeyS(),                    \
                                                   ::brivane::ItemKeys(key, Key), number);    \
  }                                                                                           \
  int Class::GetMaxNum##Name() { return m_params.GetMaxNum(Key); }                            \
  std::vector<int> Class::GetIndexes##Name() { return m_params.GetIndexes(Key); }

#define BRIVANE_DEFINE_FIELDS(Class) \
  BRIVANE_FIELDS_##Class(BRIVANE_DEFINE_PLAIN_FIELD, BRIVANE_DEFINE_INDEXED_FIELD, Class)

#endif  // BRIVANE_COMMANDS_FIELDACCESS_H
