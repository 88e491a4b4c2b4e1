// SPDX-License-Identifier: MIT
#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "log/SourceFile.h"
#include "platform/Compiler.h"
#include "store/BodyScan.h"
#include "store/KeyHash.h"
#include "store/PrintSearch.h"
#include "text/CopyBytes.h"
#include "text/Cp932.h"

namespace {

// Past this many pairs a hash index replaces the linear search.
const int kIndexThreshold = 64;
// Keys hashed before any is stored, in a store with an index.
const int kBatch = 16;
// The first table of a store that gets its pairs one by one: room for the
// fields of most commands at once.
const int kFirstCapacity = 16;
// The runs of heap that new pairs' texts are cut from: the first comes with
// the first table, in one block of the heap that holds a typical built
// command whole; the longest text cut from a run (longer ones are pieces of
// their own).
const size_t kFirstTextRun = 512;
const size_t kTextRun = 256;
const size_t kLongestTextInRun = 64;

const uint64_t kNoHash = 0;  // placeholder while the store has no index

// The bytes that reading trims around keys and values: 0x01-0x10 and space.
struct TrimBytes {
  constexpr TrimBytes() : is() {
    for (int c = 0x01; c <= 0x10; ++c) is[c] = true;
    is[0x20] = true;
  }
  bool is[256];
};
constexpr TrimBytes kTrimBytes;

bool IsTrimByte(char c) { return kTrimBytes.is[static_cast<unsigned char>(c)]; }

// Trims [begin, end) and ends the text with a NUL; returns its length. The
// byte at `end` must not be one that trimming removes.
uint32_t TrimText(char*& begin, char* end) {
  while (IsTrimByte(*begin)) ++begin;
  while (end > begin && IsTrimByte(end[-1])) --end;
  *end = '\0';
  return static_cast<uint32_t>(end - begin);
}

using brivane::store::Fingerprint;

// Keys equal without regard to case. Most lookups spell a key as it was
// stored, which a plain comparison settles at a fraction of the cost.
bool SameKey(const char* stored, const char* key) {
  return std::strcmp(stored, key) == 0 || brivane::platform::MbsICmp(stored, key) == 0;
}

// SameKey for a stored key and a key of known lengths (neither holds a NUL
// before its end). Keys equal without regard to case have one length, which
// settles most keys that merely print alike.
bool SameKey(const char* stored, size_t storedLength, const char* key, size_t length) {
  return storedLength == length &&
         (std::memcmp(stored, key, length) == 0 || brivane::platform::MbsICmp(stored, key) == 0);
}

bool IsAscii(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

// Whether the first `n` bytes of `key` equal those of `prefix` with ASCII
// letters folded. For a prefix of ASCII bytes this is the code page 932
// comparison: a byte from 0x80 up never equals an ASCII byte, whether it
// stands alone or leads a double-byte character.
bool AsciiPrefixMatches(const char* key, const char* prefix, size_t n) {
  using brivane::platform::FoldAscii;
  for (size_t i = 0; i < n; ++i)
    if (FoldAscii(static_cast<unsigned char>(key[i])) !=
        FoldAscii(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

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

  int Find(const Slot* pairs, const char* key, uint64_t hash) const {
    const uint32_t tag = static_cast<uint32_t>(hash);
    for (size_t slot = Bucket(hash);; slot = (slot + 1) & Mask()) {
      const uint64_t entry = m_slots[slot];
      if (entry == 0) return -1;
      if (static_cast<uint32_t>(entry >> 32) != tag) continue;
      const int position = static_cast<int>(static_cast<uint32_t>(entry) - 1);
      if (SameKey(pairs[position].key, key)) return position;
    }
  }

  // Throws std::bad_alloc with the index unchanged.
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

// Stores the segments of a body copy as the scan finds them: trimmed, with
// NULs written behind each key and value, so that the pairs are slices of
// the copy. With an index, keys are hashed a batch at a time, so that their
// index slots can be fetched into the cache together.
class CParamStringArray::BodyReader {
 public:
  // `hashes` counts the "#" of the `length` bytes of `copy`.
  BodyReader(CParamStringArray& store, char* copy, size_t length, size_t hashes)
      : m_store(store), m_copy(copy), m_length(length), m_hashes(hashes) {}

  // The scan's sink.
  bool operator()(const brivane::store::RawSegment& segment) {
    Text t;
    if (!Trim(segment, t)) return true;
    if (!m_store.m_index) {
      m_used += m_store.StoreLinear(t.key, t.keyLength, t.value, t.valueLength);
      if (m_store.m_size == kIndexThreshold && m_hashes > kIndexThreshold) IndexAhead(segment.key);
      return true;
    }
    t.hash = brivane::FoldedKeyHash(t.key);
    m_store.m_index->Prefetch(t.hash);
    m_batch[m_count++] = t;
    if (m_count == kBatch) Flush();
    return true;
  }

  // Stores what is pending; returns how many pairs took a text of the copy.
  int Finish() {
    Flush();
    return m_used;
  }

 private:
  // A pair's trimmed texts, in the copy.
  struct Text {
    char* key;
    char* value;
    uint32_t keyLength;
    uint32_t valueLength;
    uint64_t hash;
  };

  // A store about to outgrow the linear search gets its index now, sized
  // for the pairs that the body still holds at the density seen so far,
  // rather than one that is rebuilt each time it doubles: at a few hundred
  // thousand keys every rebuild misses the cache at every key. The guess
  // never passes the body's "#", nor a pair per 16 bytes, so that a run of
  // bare "#" reserves no more than real pairs of that length would take.
  // `seen` is how far the scan has come.
  void IndexAhead(size_t seen) {
    const size_t pairs = static_cast<size_t>(m_store.m_size);
    const size_t atDensity = seen > 0 ? pairs * m_length / seen : pairs;
    m_store.BuildIndex(std::min({m_hashes, atDensity, m_length / 16}));
  }

  void Flush() {
    for (int i = 0; i < m_count; ++i) {
      const Text& t = m_batch[i];
      m_used += m_store.StoreText(t.key, t.keyLength, t.value, t.valueLength, t.hash);
    }
    m_count = 0;
  }

  // The trimmed texts of a segment; false for an empty key, which stores
  // nothing.
  bool Trim(const brivane::store::RawSegment& raw, Text& text) const {
    text.key = m_copy + raw.key;
    text.keyLength = TrimText(text.key, m_copy + raw.keyEnd);
    if (text.keyLength == 0) return false;
    text.value = m_copy + raw.value;
    text.valueLength = TrimText(text.value, m_copy + raw.valueEnd);
    return true;
  }

  CParamStringArray& m_store;
  char* const m_copy;
  const size_t m_length;
  const size_t m_hashes;  // no more pairs can be read than the body has "#"
  int m_used = 0;
  Text m_batch[kBatch];
  int m_count = 0;
};

CParamStringArray::CParamStringArray()
    : m_heap(nullptr),
      m_runNext(nullptr),
      m_runEnd(nullptr),
      m_slots(nullptr),
      m_size(0),
      m_capacity(0),
      m_ownsHeap(true),
      m_ownsTable(false) {
  std::memset(m_firstInBucket, kNoPair, sizeof m_firstInBucket);
}

CParamStringArray::CParamStringArray(CPrivateHeap* heap) : CParamStringArray() {
  m_heap = heap;
  m_ownsHeap = false;
}

CParamStringArray::~CParamStringArray() {
  if (m_ownsTable) ::operator delete(m_slots);
  if (m_ownsHeap) delete m_heap;
}

CPrivateHeap* CParamStringArray::Heap() {
  if (!m_heap) m_heap = new (std::nothrow) CPrivateHeap(kPosHeapInitialSize, kPosHeapMaximumSize);
  return m_heap;
}

size_t CParamStringArray::TableBytes(int capacity) {
  return static_cast<size_t>(capacity) * (sizeof(Slot) + sizeof(uint32_t));
}

inline uint32_t* CParamStringArray::Prints() const {
  return reinterpret_cast<uint32_t*>(m_slots + m_capacity);
}

// Moves the pairs into `table` (NULL with capacity 0 for none); `owned` when
// it is a block of the general heap, given back when the table moves on.
void CParamStringArray::AdoptTable(void* table, int capacity, bool owned) {
  Slot* slots = static_cast<Slot*>(table);
  if (m_size > 0) {
    std::memcpy(slots, m_slots, static_cast<size_t>(m_size) * sizeof(Slot));
    std::memcpy(slots + capacity, Prints(), static_cast<size_t>(m_size) * sizeof(uint32_t));
  }
  if (m_ownsTable) ::operator delete(m_slots);
  m_slots = slots;
  m_capacity = capacity;
  m_ownsTable = owned;
}

// The first table is a block of the heap, with the first run of text room
// behind it; later ones come from the general heap, which takes them back
// as the table moves on.
bool CParamStringArray::Grow() {
  if (m_capacity == 0) {
    CPrivateHeap* heap = Heap();
    const size_t tableBytes = TableBytes(kFirstCapacity);
    char* block = heap ? static_cast<char*>(heap->Alloc(tableBytes + kFirstTextRun)) : nullptr;
    if (!block) return false;
    AdoptTable(block, kFirstCapacity, false);
    m_runNext = block + tableBytes;  // no run is open before the first table
    m_runEnd = m_runNext + kFirstTextRun;
    return true;
  }
  const int capacity = m_capacity < kFirstCapacity ? kFirstCapacity : 2 * m_capacity;
  void* table = ::operator new(TableBytes(capacity), std::nothrow);
  if (!table) return false;
  AdoptTable(table, capacity, true);
  return true;
}

void CParamStringArray::BuildIndex(size_t expected) {
  try {
    std::unique_ptr<Index> index(new Index(std::max(static_cast<size_t>(m_size), expected)));
    for (int i = 0; i < m_size; ++i) index->Insert(brivane::FoldedKeyHash(m_slots[i].key), i);
    m_index = std::move(index);
  } catch (const std::bad_alloc&) {
    // The linear search stays: slower, with the same answers.
  }
}

// Where a key of `length` bytes is among the pairs of a store without an
// index, or -1.
inline int CParamStringArray::FindLinear(const char* key, size_t length, uint32_t print) const {
  const uint8_t first = m_firstInBucket[brivane::store::PrintBucket(print)];
  if (first == kNoPair) return -1;
  const Slot* slots = m_slots;
  return brivane::store::FindPrintFrom(Prints(), first, m_size, print, [slots, key, length](int i) {
    return SameKey(slots[i].key, slots[i].keyLength, key, length);
  });
}

// Where a NUL-terminated key of `length` bytes is, or -1.
inline int CParamStringArray::Locate(const char* key, size_t length) const {
  return m_index ? m_index->Find(m_slots, key, brivane::FoldedKeyHash(key))
                 : FindLinear(key, length, Fingerprint(key, length));
}

// Appends a pair; `hash` must be the key's whenever the store has an index.
// Returns false, with the store unchanged, when memory runs out.
inline bool CParamStringArray::Append(const Slot& slot, uint32_t print, uint64_t hash) {
  if (m_size == m_capacity || m_index || m_size == kIndexThreshold)
    return AppendSlowly(slot, print, hash);
  Place(slot, print);
  return true;
}

// Records that the pair about to stand at m_size has `print`. A search may
// start before a bucket's first pair, never after it: past the positions a
// byte holds (a store whose index could not be had), it starts at the last.
inline void CParamStringArray::NoteBucket(uint32_t print) {
  uint8_t& first = m_firstInBucket[brivane::store::PrintBucket(print)];
  if (first == kNoPair) first = static_cast<uint8_t>(std::min<int>(m_size, kNoPair - 1));
}

// Puts a pair behind the last; requires room in the table.
inline void CParamStringArray::Place(const Slot& slot, uint32_t print) {
  m_slots[m_size] = slot;
  Prints()[m_size] = print;
  NoteBucket(print);
  ++m_size;
}

// Append's way when the table is full, or the store has an index or is
// about to need one.
bool CParamStringArray::AppendSlowly(const Slot& slot, uint32_t print, uint64_t hash) {
  if (m_size == m_capacity && !Grow()) return false;
  if (m_index) {
    try {
      m_index->Insert(hash, m_size);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  Place(slot, print);
  if (!m_index && m_size > kIndexThreshold) BuildIndex(0);
  return true;
}

// Stores texts of a body copy in a store with an index; `hash` is the key's.
// Returns 1 when they were taken, 0 when memory ran out.
int CParamStringArray::StoreText(char* key, uint32_t keyLength, char* value, uint32_t valueLength,
                                 uint64_t hash) {
  const int found = m_index->Find(m_slots, key, hash);
  if (found >= 0) return TakeValue(m_slots[found], value, valueLength);
  return AppendSlowly(Slot{key, value, keyLength, valueLength, 0}, 0, hash) ? 1 : 0;
}

// The same in a store without an index, the way of every ordinary body.
inline int CParamStringArray::StoreLinear(char* key, uint32_t keyLength, char* value,
                                          uint32_t valueLength) {
  const uint32_t print = Fingerprint(key, keyLength);
  const int found = FindLinear(key, keyLength, print);
  if (found >= 0) return TakeValue(m_slots[found], value, valueLength);
  if (m_size == m_capacity || m_size == kIndexThreshold)
    return AppendSlowly(Slot{key, value, keyLength, valueLength, 0}, print, kNoHash) ? 1 : 0;
  m_slots[m_size] = Slot{key, value, keyLength, valueLength, 0};
  Prints()[m_size] = print;
  NoteBucket(print);
  ++m_size;
  return 1;
}

// Makes a text of a body copy the value of `slot`; returns 1.
inline int CParamStringArray::TakeValue(Slot& slot, char* value, uint32_t valueLength) {
  if (slot.ownsValue) m_heap->Free(slot.value);
  slot.value = value;
  slot.valueLength = valueLength;
  slot.ownsValue = 0;
  return 1;
}

// Replaces a pair's value with a copy of `value`: in place when it fits,
// else in a block of its own.
int CParamStringArray::SetValue(Slot& slot, const char* value, size_t length) {
  if (length <= slot.valueLength) {
    std::memmove(slot.value, value, length);
    slot.value[length] = '\0';
    slot.valueLength = static_cast<uint32_t>(length);
    return 1;
  }
  char* text = static_cast<char*>(m_heap->Alloc(length + 1));
  if (!text) return 0;
  std::memcpy(text, value, length + 1);
  if (slot.ownsValue) m_heap->Free(slot.value);
  slot.value = text;
  slot.valueLength = static_cast<uint32_t>(length);
  slot.ownsValue = 1;
  return 1;
}

// `size` bytes of the heap for a new pair's texts, or NULL when it has no
// more; never given back.
inline char* CParamStringArray::TextRoom(size_t size) {
  if (size > static_cast<size_t>(m_runEnd - m_runNext)) return TextRoomSlowly(size);
  char* room = m_runNext;
  m_runNext += size;
  return room;
}

// TextRoom's way when the run is used up, or the text is long.
char* CParamStringArray::TextRoomSlowly(size_t size) {
  CPrivateHeap* heap = Heap();
  if (!heap) return nullptr;
  if (size > kLongestTextInRun) return static_cast<char*>(heap->AllocPiece(size));
  char* run = static_cast<char*>(heap->AllocPiece(kTextRun));
  if (!run) return static_cast<char*>(heap->AllocPiece(size));
  m_runNext = run + size;
  m_runEnd = run + kTextRun;
  return run;
}

// Appends a new pair whose texts share one piece of the heap.
inline int CParamStringArray::AppendCopy(const char* key, size_t keyLength, const char* value,
                                         size_t valueLength, uint32_t print, uint64_t hash) {
  // The first table comes first, with room for the texts.
  if (m_capacity == 0 && !Grow()) return 0;
  char* text = TextRoom(keyLength + valueLength + 2);
  if (!text) return 0;
  brivane::text::CopyBytes(text, key, keyLength + 1);
  brivane::text::CopyBytes(text + keyLength + 1, value, valueLength + 1);
  const Slot slot = {text, text + keyLength + 1, static_cast<uint32_t>(keyLength),
                     static_cast<uint32_t>(valueLength), 0};
  // A piece cannot be given back: when the table cannot grow, its bytes stay
  // with the heap until the store's end, as a body copy's do.
  return Append(slot, print, hash) ? 1 : 0;
}

CString CParamStringArray::GetData(const char* key) const {
  const Slot& slot = SlotOf(key);
  return CString(slot.value, static_cast<int>(slot.valueLength));
}

// The pair under `key` (NULL: ""); throws what GetData documents.
const CParamStringArray::Slot& CParamStringArray::SlotOf(const char* key) const {
  if (!key) key = "";
  return SlotOf(key, std::strlen(key));
}

// The same for a key of `length` bytes whose first NUL is key[length].
const CParamStringArray::Slot& CParamStringArray::SlotOf(const char* key, size_t length) const {
  const int found = Locate(key, length);
  if (found < 0)
    throw CPosFindException(key, "CParamStringArray::GetData", BRIVANE_SOURCE_FILE, __LINE__);
  return m_slots[found];
}

int CParamStringArray::SetData(const char* key, const char* value) {
  if (!key) key = "";
  if (!value) value = "";
  const size_t keyLength = std::strlen(key);
  return SetText(key, keyLength, Fingerprint(key, keyLength), value, std::strlen(value));
}

// SetData for texts already measured: key[keyLength] and value[valueLength]
// are their first NULs, and `print` is the key's Fingerprint. A key whose
// print bucket is empty is new to a store without an index: the way of
// most puts, kept short.
int CParamStringArray::SetText(const char* key, size_t keyLength, uint32_t print, const char* value,
                               size_t valueLength) {
  if (!m_index && m_firstInBucket[brivane::store::PrintBucket(print)] == kNoPair)
    return AppendCopy(key, keyLength, value, valueLength, print, kNoHash);
  return SetTextSlowly(key, keyLength, print, value, valueLength);
}

// SetText's way for a key that may be stored already.
BRIVANE_OUT_OF_LINE int CParamStringArray::SetTextSlowly(const char* key, size_t keyLength,
                                                         uint32_t print, const char* value,
                                                         size_t valueLength) {
  const uint64_t hash = m_index ? brivane::FoldedKeyHash(key) : kNoHash;
  const int found = m_index ? m_index->Find(m_slots, key, hash) : FindLinear(key, keyLength, print);
  if (found >= 0) return SetValue(m_slots[found], value, valueLength);
  return AppendCopy(key, keyLength, value, valueLength, print, hash);
}

int CParamStringArray::GetMaxNum(const char* prefix) const {
  if (!prefix) prefix = "";
  const size_t n = std::strlen(prefix);
  const bool ascii = IsAscii(prefix);
  int result = 0;
  for (int i = 0; i < m_size; ++i) {
    const Slot& slot = m_slots[i];
    if (slot.keyLength < n) continue;
    if (ascii ? !AsciiPrefixMatches(slot.key, prefix, n)
              : brivane::platform::MbsNbICmp(slot.key, prefix, n) != 0)
      continue;
    const int number = brivane::numeric::ReadAtoi32(slot.key + n);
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
    const Slot& slot = m_slots[i];
    const size_t length = slot.keyLength;
    int index = 0;
    if (length > n && brivane::platform::MbsNbICmp(slot.key, prefix, n) == 0 &&
        ReadWrittenIndex(slot.key + n, length - n, index))
      indexes.push_back(index);
  }
  // Unique keys give each index once already; unique() keeps the promise
  // should the store's comparison and this one ever part.
  if (!std::is_sorted(indexes.begin(), indexes.end())) std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

int CParamStringArray::GetSize() const { return m_size; }

int CParamStringArray::GetAt(int index, CString& key, CString& value) const {
  if (index < 0 || index >= m_size) return 0;
  key = CString(m_slots[index].key, static_cast<int>(m_slots[index].keyLength));
  value = CString(m_slots[index].value, static_cast<int>(m_slots[index].valueLength));
  return 1;
}

CParamPair CParamStringArray::PairAt(int index) const {
  const Slot& slot = m_slots[index];
  return CParamPair(slot.key, static_cast<int>(slot.keyLength), slot.value,
                    static_cast<int>(slot.valueLength));
}

// The body is copied behind the first table of a store that has none, sized
// by the segments the body can hold. A body without segments is only tried
// for room: nothing would point into its copy.
int CParamStringArray::ReadBody(const char* body, int length) {
  if (length < 0 || (length > 0 && !body)) return 0;
  if (length == 0) return 1;
  const size_t size = static_cast<size_t>(length);
  const size_t hashes = brivane::store::CountHashes(body, size, size);
  const size_t segments = std::min(hashes, static_cast<size_t>(kIndexThreshold));
  const int capacity = m_capacity == 0 ? static_cast<int>(segments) : 0;
  CPrivateHeap* heap = Heap();
  char* block = heap ? static_cast<char*>(heap->Alloc(TableBytes(capacity) + size + 1)) : nullptr;
  if (!block) return 0;
  char* copy = block + TableBytes(capacity);
  if (segments > 0) {
    std::memcpy(copy, body, size);
    copy[size] = '\0';
    if (capacity > 0) AdoptTable(block, capacity, false);
    BodyReader reader(*this, copy, size, hashes);
    brivane::store::ScanSegments(copy, size, reader);
    if (reader.Finish() > 0) return 1;
  }
  if (capacity > 0) {  // still empty: it held nothing of this body
    m_slots = nullptr;
    m_capacity = 0;
  }
  heap->Free(block);
  return 1;
}
