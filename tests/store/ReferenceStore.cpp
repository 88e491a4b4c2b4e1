// SPDX-License-Identifier: MIT
#include "store/ReferenceStore.h"

#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <cstring>

#include "text/Cp932.h"

namespace brivane_test {
namespace {

// The bytes that reading trims around keys and values: 0x01-0x10 and space.
bool IsTrimByte(unsigned char c) { return (c >= 0x01 && c <= 0x10) || c == 0x20; }

// Trims a NUL-terminated text in place; returns its new start and length.
char* TrimInPlace(char* text, int& length) {
  while (IsTrimByte(static_cast<unsigned char>(*text))) ++text;
  // The text is NUL-terminated, so strlen finds its end, and an embedded NUL cuts the text there;
  // the back trim stops at the start, so an all-trim text ends with length 0.
  char* end = text + std::strlen(text);
  while (end > text && IsTrimByte(static_cast<unsigned char>(end[-1]))) --end;
  *end = '\0';
  length = static_cast<int>(end - text);
  return text;
}

}  // namespace

// Linear search in store order; the first key that MbsICmp calls equal wins.
int ReferenceStore::Find(const char* key) const {
  for (size_t i = 0; i < m_pairs.size(); ++i)
    if (brivane::platform::MbsICmp(m_pairs[i].key, key) == 0) return static_cast<int>(i);
  return -1;
}

CString ReferenceStore::GetData(const char* key) const {
  if (!key) key = "";
  const int found = Find(key);
  // A null key is looked up as "" and reported under that key in the exception.
  if (found < 0) throw CPosFindException(key, "CParamStringArray::GetData", "reference", 0);
  return m_pairs[static_cast<size_t>(found)].value;
}

int ReferenceStore::SetData(const char* key, const char* value) {
  if (!key) key = "";
  if (!value) value = "";
  const int found = Find(key);
  // A known key keeps its position and only its value changes; new keys go at the end, so the pair
  // order is first-set order.
  if (found >= 0)
    m_pairs[static_cast<size_t>(found)].value = value;
  else
    m_pairs.push_back(Pair{key, value});
  return 1;
}

// Starts from 0, so no matching key, or only negative suffixes, gives 0; keys "Count7" and
// "Count12" with prefix "Count" give 12.
int ReferenceStore::GetMaxNum(const char* prefix) const {
  if (!prefix) prefix = "";
  const size_t n = std::strlen(prefix);
  int result = 0;
  for (const Pair& pair : m_pairs) {
    if (static_cast<size_t>(pair.key.GetLength()) < n) continue;
    if (brivane::platform::MbsNbICmp(pair.key, prefix, n) != 0) continue;
    const int number = brivane::numeric::ReadAtoi32(pair.key.c_str() + n);
    if (number >= result) result = number;
  }
  return result;
}

int ReferenceStore::GetAt(int index, CString& key, CString& value) const {
  // Out of range gives 0 and leaves key and value untouched.
  if (index < 0 || index >= GetSize()) return 0;
  key = m_pairs[static_cast<size_t>(index)].key;
  value = m_pairs[static_cast<size_t>(index)].value;
  return 1;
}

void ReferenceStore::ReadBody(const char* body, int length) {
  if (length <= 0) return;
  // The body need not be NUL-terminated; the added NUL lets TrimInPlace use strlen.
  std::vector<char> scratch(body, body + length);
  scratch.push_back('\0');
  char* const end = scratch.data() + length;
  // Each "#" ends a segment; its first "=" ends the key. A NUL ends the key
  // or value text it stands in; bytes after the last "#" are dropped.
  for (char* segment = scratch.data(); segment < end;) {
    // "a=1#b#c=2" sets a to 1, skips "b", which has no "=", and drops "c=2", which has no closing
    // "#".
    char* hash = static_cast<char*>(std::memchr(segment, '#', static_cast<size_t>(end - segment)));
    if (!hash) break;
    *hash = '\0';
    // The search stops at this segment's "#", and only the first "=" splits, so "k=a=b" stores
    // "a=b".
    char* equals =
        static_cast<char*>(std::memchr(segment, '=', static_cast<size_t>(hash - segment)));
    if (equals) {
      *equals = '\0';
      int keyLength = 0, valueLength = 0;
      const char* key = TrimInPlace(segment, keyLength);
      const char* value = TrimInPlace(equals + 1, valueLength);
      // Keys that trim to nothing are dropped.
      if (keyLength > 0) SetData(key, value);
    }
    segment = hash + 1;
  }
}

}  // namespace brivane_test
