/*
 * Holds key/value text pairs in insertion order and looks keys up without regard to case. Lookups
 * search linearly until the array holds more than 16 pairs. Append then builds a hash map from
 * folded keys to positions and keeps it in step on each later append. ReadBody cuts "key=value#"
 * text into pairs through SetData, so a repeated key keeps its first position and takes the last
 * value. GetMaxNum finds the highest number that follows a prefix in the keys.
 */
#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "framework/SourceFile.h"
#include "platform/Cp932.h"

namespace {

// Past this many pairs a hash index replaces the linear search.
const int kIndexThreshold = 16;

// Gives the folded form of a key, which is what the hash index is keyed by. Find only uses it once
// the index exists.
std::string FoldedKey(const char* key) {
  std::string folded;
  brivane::platform::AppendFolded(key, std::strlen(key), folded);
  return folded;
}

// The bytes that reading trims around keys and values: 0x01-0x10 and space.
bool IsTrimByte(unsigned char c) { return (c >= 0x01 && c <= 0x10) || c == 0x20; }

// Trims a NUL-terminated text in place and returns its new start.
char* TrimInPlace(char* text) {
  while (IsTrimByte(static_cast<unsigned char>(*text))) ++text;
  char* end = text + std::strlen(text);
  while (end > text && IsTrimByte(static_cast<unsigned char>(end[-1]))) --end;
  *end = '\0';
  return text;
}

// atoi without undefined behaviour: white space, a sign, digits; saturates.
int ReadAtoi(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Capping at INT_MAX+1 keeps the value from overflowing on long digit runs. It also lets
    // "-2147483648" come out as INT_MIN, while "2147483648" or more gives INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

// Exists only once the pair count has passed kIndexThreshold. While m_index is null, every lookup
// is linear.
class CParamStringArray::Index {
 public:
  std::unordered_map<std::string, int> positions;
};

CParamStringArray::CParamStringArray() = default;
CParamStringArray::~CParamStringArray() = default;

int CParamStringArray::Find(const char* key) const {
  if (m_index) {
    auto it = m_index->positions.find(FoldedKey(key));
    return it == m_index->positions.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < m_pairs.size(); ++i)
    if (brivane::platform::MbsICmp(m_pairs[i].m_strKey, key) == 0) return static_cast<int>(i);
  return -1;
}

CString CParamStringArray::GetData(const char* key) const {
  // A null key is looked up as empty text. A missing key throws instead of returning empty text.
  if (!key) key = "";
  int found = Find(key);
  if (found < 0)
    throw CPosFindException(key, "CParamStringArray::GetData", BRIVANE_SOURCE_FILE, __LINE__);
  return m_pairs[static_cast<size_t>(found)].m_strValue;
}

void CParamStringArray::Append(const char* key, const char* value) {
  m_pairs.push_back(CParamPair{key, value});
  // The pair is pushed first and indexed second. If indexing throws, the pair is popped again, so
  // the pairs and the index never disagree.
  try {
    const int position = static_cast<int>(m_pairs.size()) - 1;
    if (m_index) {
      m_index->positions.emplace(FoldedKey(key), position);
    } else if (m_pairs.size() > static_cast<size_t>(kIndexThreshold)) {
      std::unique_ptr<Index> index(new Index);
      index->positions.reserve(m_pairs.size() * 2);
      // Earlier pairs first: every key is unique, so emplace never collides.
      for (size_t i = 0; i < m_pairs.size(); ++i)
        index->positions.emplace(FoldedKey(m_pairs[i].m_strKey), static_cast<int>(i));
      m_index = std::move(index);
    }
  } catch (...) {
    m_pairs.pop_back();
    throw;
  }
}

// Returns 1 when the pair is stored and 0 only when memory runs out. An existing key keeps its
// position and its first spelling; only its value changes.
int CParamStringArray::SetData(const char* key, const char* value) {
  if (!key) key = "";
  try {
    int found = Find(key);
    if (found >= 0) {
      m_pairs[static_cast<size_t>(found)].m_strValue = value;
    } else {
      Append(key, value);
    }
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// With prefix "Count" and the keys "Count1", "Count3x" and "Count", the result is 3: ReadAtoi
// stops at "x", and an empty tail reads as 0. With no matching key, or only negative numbers, the
// result is 0.
int CParamStringArray::GetMaxNum(const char* prefix) const {
  if (!prefix) prefix = "";
  const size_t n = std::strlen(prefix);
  int result = 0;
  for (const CParamPair& pair : m_pairs) {
    const CString& key = pair.m_strKey;
    if (static_cast<size_t>(key.GetLength()) < n) continue;
    if (brivane::platform::MbsNbICmp(key, prefix, n) != 0) continue;
    int number = ReadAtoi(key.c_str() + n);
    if (number >= result) result = number;
  }
  return result;
}

int CParamStringArray::GetSize() const { return static_cast<int>(m_pairs.size()); }

int CParamStringArray::GetAt(int index, CString& key, CString& value) const {
  // An index out of range returns 0 and leaves key and value as they were.
  if (index < 0 || index >= GetSize()) return 0;
  key = m_pairs[static_cast<size_t>(index)].m_strKey;
  value = m_pairs[static_cast<size_t>(index)].m_strValue;
  return 1;
}

// `scratch` must hold length+1 bytes, because the body is copied there and cut in place. Only the
// first '=' of a pair splits it, and a pair counts only when a '#' ends it. For example, "A = 1
// #B=x=y#C" gives A="1" and B="x=y", and drops C. A pair with no '=', or one whose key is empty
// after trimming, is skipped.
void CParamStringArray::ReadBody(const char* body, int length, char* scratch) {
  if (length <= 0) return;
  std::memcpy(scratch, body, static_cast<size_t>(length));
  scratch[length] = '\0';
  int keyStart = 0;
  int valueStart = 0;
  for (int i = 0; i < length; ++i) {
    if (scratch[i] == '=' && keyStart == valueStart) {
      scratch[i] = '\0';
      valueStart = i + 1;
    } else if (scratch[i] == '#') {
      scratch[i] = '\0';
      if (keyStart != valueStart) {
        const char* key = TrimInPlace(scratch + keyStart);
        const char* value = TrimInPlace(scratch + valueStart);
        if (*key) SetData(key, value);
      }
      keyStart = valueStart = i + 1;
    }
  }
}
