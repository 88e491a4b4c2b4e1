// The one accessor pattern behind every field of every command class.
#ifndef BRIVANE_COMMANDS_FIELDACCESS_H
#define BRIVANE_COMMANDS_FIELDACCESS_H

#include <brivane/CString.h>
#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>

#include <cstring>

namespace brivane {

// The key of item `index` of an indexed field: the name and the index, as
// "%s%d" writes them (laid out by hand: every item access builds one).
inline CString IndexedKey(const char* name, int index) {
  char digits[12];
  int n = 0;
  unsigned magnitude = index < 0 ? 0u - static_cast<unsigned>(index) : static_cast<unsigned>(index);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (index < 0) digits[n++] = '-';
  const size_t length = std::strlen(name);
  char key[128];
  if (length + static_cast<size_t>(n) >= sizeof key) {
    CString longKey;
    longKey.Format("%s%d", name, index);
    return longKey;
  }
  std::memcpy(key, name, length);
  for (int i = 0; i < n; ++i) key[length + static_cast<size_t>(i)] = digits[n - 1 - i];
  return CString(key, static_cast<int>(length) + n);
}

// Builds a value of type T from a stored text; CString takes it as it is.
template <class T>
T FromText(const CString& text) {
  return T(text.c_str());
}
template <>
inline CString FromText<CString>(const CString& text) {
  return text;
}

// Converts a text into a T. Conversion failures are thrown again with their
// key filled in: `tagKey` for CTagFindException, `typeKey` for
// CTypeChangeException (they differ for indexed items).
template <class T>
T ConvertField(const CString& text, const char* tagKey, const char* typeKey) {
  try {
    return FromText<T>(text);
  } catch (const CTypeChangeException& e) {
    CTypeChangeException named(e);
    named.m_strKey = typeKey;
    throw named;
  } catch (const CTagFindException& e) {
    CTagFindException named(e);
    named.m_strKey = tagKey;
    throw named;
  }
}

// Reads the field under `key` as a T; see ConvertField for failures.
template <class T>
T GetField(const CParamStringArray& params, const char* key, const char* tagKey,
           const char* typeKey) {
  return ConvertField<T>(params.GetData(key), tagKey, typeKey);
}

// Throws when `text` would change the framing of the command `tag`: a "#"
// ends a parameter and a copy of the tag ends the command.
inline void CheckFraming(const CString& text, const char* tag, const char* key) {
  if (std::strchr(text, '#') || std::strstr(text, tag))
    throw CTypeChangeException(text, "CString", key, CString(), CString());
}

// Stores the text form of `value` under `key`.
template <class T>
void PutField(CParamStringArray& params, const char* tag, const char* key, const T& value) {
  const CString text = static_cast<CString>(T(value));
  CheckFraming(text, tag, key);
  params.SetData(key, text);
}

}  // namespace brivane

// The accessors' definitions, from the same field lists as the declarations.
#define BRIVANE_DEFINE_PLAIN_FIELD(Class, Name, Key, Type)                         \
  BRIVANE_FIELD_TYPE(Type) Class::Get##Name() {                                    \
    return ::brivane::GetField<BRIVANE_FIELD_TYPE(Type)>(m_params, Key, Key, Key); \
  }                                                                                \
  void Class::Put##Name(const BRIVANE_FIELD_TYPE(Type) & value) {                  \
    ::brivane::PutField(m_params, GetTagKeyS(), Key, value);                       \
  }

#define BRIVANE_DEFINE_INDEXED_FIELD(Class, Name, Key, Type)                               \
  BRIVANE_FIELD_TYPE(Type) Class::Get##Name(int index) {                                   \
    const CString key = ::brivane::IndexedKey(Key, index);                                 \
    return ::brivane::GetField<BRIVANE_FIELD_TYPE(Type)>(m_params, key, key, Key);         \
  }                                                                                        \
  void Class::Put##Name(int index, const BRIVANE_FIELD_TYPE(Type) & value) {               \
    ::brivane::PutField(m_params, GetTagKeyS(), ::brivane::IndexedKey(Key, index), value); \
  }                                                                                        \
  int Class::GetMaxNum##Name() { return m_params.GetMaxNum(Key); }

#define BRIVANE_DEFINE_FIELDS(Class) \
  BRIVANE_FIELDS_##Class(BRIVANE_DEFINE_PLAIN_FIELD, BRIVANE_DEFINE_INDEXED_FIELD, Class)

#endif  // BRIVANE_COMMANDS_FIELDACCESS_H
