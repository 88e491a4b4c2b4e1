#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "log/SourceFile.h"
#include "store/KeyHash.h"
#include "text/Cp932.h"

namespace {

// Past this many pairs a hash index replaces the linear search.
const size_t kIndexThreshold = 64;
// Segments read ahead of storing, so that their index slots can be fetched
// into the cache together.
const int kBatch = 16;

// The bytes that reading trims around keys and values: 0x01-0x10 and space.
bool IsTrimByte(unsigned char c) { return (c >= 0x01 && c <= 0x10) || c == 0x20; }

// Trims a NUL-terminated text in place; returns its new start and length.
char* TrimInPlace(char* text, int& length) {
  while (IsTrimByte(static_cast<unsigned char>(*text))) ++text;
  char* end = text + std::strlen(text);
  while (end > text && IsTrimByte(static_cast<unsigned char>(end[-1]))) --end;
  *end = '\0';
  length = static_cast<int>(end - text);
  return text;
}

const uint64_t kNoHash = 0;  // placeholder while the store has no index

// A few folded bytes and the length: keys equal without regard to case
// print alike (folding keeps every byte in place, and folding a trail byte
// too only makes more keys print alike, which the full comparison sorts
// out). Cheap, for a search that never runs over more than kIndexThreshold
// pairs.
uint32_t Fingerprint(const char* key, size_t length) {
  using brivane::platform::FoldAscii;
  if (length == 0) return 0;
  const unsigned char* k = reinterpret_cast<const unsigned char*>(key);
  return (static_cast<uint32_t>(length) << 24) ^ (uint32_t(FoldAscii(k[0])) << 16) ^
         (uint32_t(FoldAscii(k[length / 2])) << 8) ^ FoldAscii(k[length - 1]);
}

}  // namespace

struct CParamStringArray::Segment {
  const char* key;
  int keyLength;
  const char* value;
  int valueLength;
};

// Open addressing over pair positions. A slot holds the low 32 bits of the
// key's hash (to place it and to skip most unequal keys without touching
// the pair) and the position plus one; 0 is an empty slot.
class CParamStringArray::Index {
 public:
  explicit Index(size_t pairs) : m_slots(Capacity(pairs), 0) {}

  void Prefetch(uint64_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(&m_slots[Bucket(hash)]);
#endif
  }

  int Find(const std::vector<CParamPair>& pairs, const char* key, uint64_t hash) const {
    const uint32_t tag = static_cast<uint32_t>(hash);
    for (size_t slot = Bucket(hash);; slot = (slot + 1) & Mask()) {
      const uint64_t entry = m_slots[slot];
      if (entry == 0) return -1;
      if (static_cast<uint32_t>(entry >> 32) != tag) continue;
      const int position = static_cast<int>(static_cast<uint32_t>(entry) - 1);
      if (brivane::platform::MbsICmp(pairs[static_cast<size_t>(position)].m_strKey, key) == 0)
        return position;
    }
  }

  void Insert(uint64_t hash, int position) {
    if (2 * (m_used + 1) > m_slots.size()) Grow();
    Place(static_cast<uint32_t>(hash), static_cast<uint32_t>(position) + 1);
    ++m_used;
  }

 private:
  static size_t Capacity(size_t pairs) {
    size_t capacity = 64;
    while (capacity < 2 * pairs + 2) capacity *= 2;
    return capacity;
  }
  size_t Mask() const { return m_slots.size() - 1; }
  size_t Bucket(uint64_t hash) const { return static_cast<uint32_t>(hash) & Mask(); }

  void Place(uint32_t tag, uint32_t positionPlusOne) {
    size_t slot = tag & Mask();
    while (m_slots[slot] != 0) slot = (slot + 1) & Mask();
    m_slots[slot] = (uint64_t(tag) << 32) | positionPlusOne;
  }

  void Grow() {
    std::vector<uint64_t> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    for (uint64_t entry : old)
      if (entry != 0) Place(static_cast<uint32_t>(entry >> 32), static_cast<uint32_t>(entry));
  }

  std::vector<uint64_t> m_slots;
  size_t m_used = 0;
};

CParamStringArray::CParamStringArray() = default;
CParamStringArray::~CParamStringArray() = default;

int CParamStringArray::Find(const char* key, uint32_t print, uint64_t hash) const {
  if (m_index) return m_index->Find(m_pairs, key, hash);
  for (size_t i = 0; i < m_prints.size(); ++i)
    if (m_prints[i] == print && brivane::platform::MbsICmp(m_pairs[i].m_strKey, key) == 0)
      return static_cast<int>(i);
  return -1;
}

CString CParamStringArray::GetData(const char* key) const {
  if (!key) key = "";
  const int found = m_index ? Find(key, 0, brivane::FoldedKeyHash(key))
                            : Find(key, Fingerprint(key, std::strlen(key)), kNoHash);
  if (found < 0)
    throw CPosFindException(key, "CParamStringArray::GetData", BRIVANE_SOURCE_FILE, __LINE__);
  return m_pairs[static_cast<size_t>(found)].m_strValue;
}

// Stores one pair; `hash` must be the key's hash whenever the store has an
// index. Throws std::bad_alloc with the store unchanged.
int CParamStringArray::Store(const Segment& segment, uint64_t hash) {
  const uint32_t print =
      m_index ? 0 : Fingerprint(segment.key, static_cast<size_t>(segment.keyLength));
  const int found = Find(segment.key, print, hash);
  if (found >= 0) {
    m_pairs[static_cast<size_t>(found)].m_strValue = CString(segment.value, segment.valueLength);
    return 1;
  }
  m_pairs.emplace_back(segment.key, segment.keyLength, segment.value, segment.valueLength);
  try {
    if (m_index) {
      m_index->Insert(hash, static_cast<int>(m_pairs.size()) - 1);
    } else if (m_pairs.size() > kIndexThreshold) {
      std::unique_ptr<Index> index(new Index(m_pairs.size()));
      for (size_t i = 0; i < m_pairs.size(); ++i)
        index->Insert(brivane::FoldedKeyHash(m_pairs[i].m_strKey), static_cast<int>(i));
      m_index = std::move(index);
      std::vector<uint32_t>().swap(m_prints);
    } else {
      m_prints.push_back(print);
    }
  } catch (...) {
    m_pairs.pop_back();
    throw;
  }
  return 1;
}

int CParamStringArray::SetData(const char* key, const char* value) {
  if (!key) key = "";
  if (!value) value = "";
  try {
    const Segment segment = {key, static_cast<int>(std::strlen(key)), value,
                             static_cast<int>(std::strlen(value))};
    return Store(segment, m_index ? brivane::FoldedKeyHash(key) : kNoHash);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void CParamStringArray::StoreBatch(const Segment* segments, int count) {
  uint64_t hashes[kBatch];
  const bool hashed = m_index != nullptr;
  if (hashed) {
    for (int i = 0; i < count; ++i) {
      hashes[i] = brivane::FoldedKeyHash(segments[i].key);
      m_index->Prefetch(hashes[i]);
    }
  }
  for (int i = 0; i < count; ++i) {
    try {
      // The index may come into being within the batch.
      const uint64_t hash =
          hashed ? hashes[i] : (m_index ? brivane::FoldedKeyHash(segments[i].key) : kNoHash);
      Store(segments[i], hash);
    } catch (const std::bad_alloc&) {
      // As SetData: a pair that cannot be stored is left out.
    }
  }
}

int CParamStringArray::GetMaxNum(const char* prefix) const {
  if (!prefix) prefix = "";
  const size_t n = std::strlen(prefix);
  int result = 0;
  for (const CParamPair& pair : m_pairs) {
    const CString& key = pair.m_strKey;
    if (static_cast<size_t>(key.GetLength()) < n) continue;
    if (brivane::platform::MbsNbICmp(key, prefix, n) != 0) continue;
    const int number = brivane::numeric::ReadAtoi32(key.c_str() + n);
    if (number >= result) result = number;
  }
  return result;
}

namespace {

// Reads `text` (`length` bytes) as an index when it is exactly what "%d"
// writes for one: an optional "-", then digits without a leading zero
// (except "0" itself), within int.
bool ReadWrittenIndex(const char* text, size_t length, int& index) {
  const bool negative = length > 0 && text[0] == '-';
  const size_t first = negative ? 1 : 0;
  const size_t digits = length - first;
  if (digits == 0 || digits > 10) return false;
  if (text[first] == '0' && (digits > 1 || negative)) return false;
  long long magnitude = 0;
  for (size_t i = first; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT_MIN || value > INT_MAX) return false;
  index = static_cast<int>(value);
  return true;
}

}  // namespace

std::vector<int> CParamStringArray::GetIndexes(const char* prefix) const {
  if (!prefix) prefix = "";
  const size_t n = std::strlen(prefix);
  std::vector<int> indexes;
  for (int i = 0; i < GetSize(); ++i) {
    const CString& key = PairAt(i).m_strKey;
    const size_t length = static_cast<size_t>(key.GetLength());
    int index = 0;
    if (length > n && brivane::platform::MbsNbICmp(key, prefix, n) == 0 &&
        ReadWrittenIndex(key.c_str() + n, length - n, index))
      indexes.push_back(index);
  }
  // Unique keys give each index once already; unique() keeps the promise
  // should the store's comparison and this one ever part.
  if (!std::is_sorted(indexes.begin(), indexes.end())) std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

int CParamStringArray::GetSize() const { return static_cast<int>(m_pairs.size()); }

int CParamStringArray::GetAt(int index, CString& key, CString& value) const {
  if (index < 0 || index >= GetSize()) return 0;
  key = m_pairs[static_cast<size_t>(index)].m_strKey;
  value = m_pairs[static_cast<size_t>(index)].m_strValue;
  return 1;
}

// Makes room at once for the pairs of an ordinary body (one "#" per pair at
// most); a hostile body with many bare "#" gets no more than a modest start.
void CParamStringArray::ReserveFor(const char* body, int length) {
  const size_t kMostAtOnce = 256;
  size_t segments = 0;
  const char* end = body + length;
  for (const char* p = body; segments < kMostAtOnce; ++p, ++segments) {
    p = static_cast<const char*>(std::memchr(p, '#', static_cast<size_t>(end - p)));
    if (!p) break;
  }
  try {
    m_pairs.reserve(m_pairs.size() + segments);
    if (!m_index) m_prints.reserve(m_pairs.capacity());
  } catch (const std::bad_alloc&) {
    // Only an optimisation: the pairs still grow one by one.
  }
}

void CParamStringArray::ReadBody(const char* body, int length, char* scratch) {
  if (length <= 0) return;
  std::memcpy(scratch, body, static_cast<size_t>(length));
  scratch[length] = '\0';
  ReserveFor(scratch, length);
  Segment batch[kBatch];
  int pending = 0;
  char* const end = scratch + length;
  // Each "#" ends a segment; its first "=" ends the key. A NUL ends the key
  // or value text it stands in; bytes after the last "#" are dropped.
  for (char* segment = scratch; segment < end;) {
    char* hash = static_cast<char*>(std::memchr(segment, '#', static_cast<size_t>(end - segment)));
    if (!hash) break;
    *hash = '\0';
    char* equals =
        static_cast<char*>(std::memchr(segment, '=', static_cast<size_t>(hash - segment)));
    if (equals) {
      *equals = '\0';
      Segment s;
      s.key = TrimInPlace(segment, s.keyLength);
      s.value = TrimInPlace(equals + 1, s.valueLength);
      if (s.keyLength > 0) batch[pending++] = s;
      if (pending == kBatch) {
        StoreBatch(batch, pending);
        pending = 0;
      }
    }
    segment = hash + 1;
  }
  StoreBatch(batch, pending);
}
