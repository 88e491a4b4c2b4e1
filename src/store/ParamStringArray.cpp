#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <cstring>
#include <new>
#include <vector>

#include "log/SourceFile.h"
#include "store/BodyScan.h"
#include "store/KeyHash.h"
#include "text/Cp932.h"

namespace {

// Past this many pairs a hash index replaces the linear search.
const int kIndexThreshold = 64;
// Segments found before the body is copied (they size the table that shares
// the copy's block), and stored together once it is (so that their index
// slots can be fetched into the cache together).
const int kBatch = 64;
// The first table of a store that gets its pairs one by one.
const int kFirstCapacity = 8;

const uint64_t kNoHash = 0;  // placeholder while the store has no index

// The bytes that reading trims around keys and values: 0x01-0x10 and space.
bool IsTrimByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x01 && u <= 0x10) || u == 0x20;
}

// Trims [begin, end) and ends the text with a NUL; returns its length.
uint32_t TrimText(char*& begin, char* end) {
  while (begin < end && IsTrimByte(*begin)) ++begin;
  while (end > begin && IsTrimByte(end[-1])) --end;
  *end = '\0';
  return static_cast<uint32_t>(end - begin);
}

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

// The bit of a print in the store's summary of its prints.
uint64_t PrintBit(uint32_t print) { return uint64_t(1) << ((print * 0x9E3779B1u) >> 26); }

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
      if (brivane::platform::MbsICmp(pairs[position].key, key) == 0) return position;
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

// Reads one body: collects the first segments, copies the body into a block
// of the heap (with room for the table when the store has none), then trims
// and stores the segments batch by batch as the scan goes on.
class CParamStringArray::BodyReader {
 public:
  BodyReader(CParamStringArray& store, const char* body, size_t length)
      : m_store(store), m_body(body), m_length(length) {}

  // The scan's sink.
  bool operator()(const brivane::store::RawSegment& segment) {
    m_pending[m_count++] = segment;
    return m_count < kBatch || Flush();
  }

  // Stores what is pending. Returns false when the body could not be copied.
  bool Finish() {
    if (m_failed || !Flush()) return false;
    if (m_used == 0) Discard();
    return true;
  }

 private:
  // A pair's trimmed texts, in the copy.
  struct Text {
    char* key;
    char* value;
    uint32_t keyLength;
    uint32_t valueLength;
  };

  bool Flush() {
    if (!m_copy && !Copy()) return !(m_failed = true);
    Text texts[kBatch];
    int n = 0;
    for (int i = 0; i < m_count; ++i) n += Trim(m_pending[i], texts[n]);
    m_count = 0;
    uint64_t hashes[kBatch];
    const bool hashed = m_store.m_index != nullptr;
    for (int i = 0; hashed && i < n; ++i) {
      hashes[i] = brivane::FoldedKeyHash(texts[i].key);
      m_store.m_index->Prefetch(hashes[i]);
    }
    for (int i = 0; i < n; ++i) {
      // The index may come into being within the batch.
      const uint64_t hash =
          hashed ? hashes[i] : (m_store.m_index ? brivane::FoldedKeyHash(texts[i].key) : kNoHash);
      m_used += m_store.StoreText(texts[i].key, texts[i].keyLength, texts[i].value,
                                  texts[i].valueLength, hash);
    }
    return true;
  }

  // Copies the body behind the first table of a store that has none. A body
  // without segments is only tried for room: nothing will point into it.
  bool Copy() {
    const int capacity = m_store.m_capacity == 0 ? m_count : 0;
    const size_t tableBytes = TableBytes(capacity);
    CPrivateHeap* heap = m_store.Heap();
    m_block = heap ? static_cast<char*>(heap->Alloc(tableBytes + m_length + 1)) : nullptr;
    if (!m_block) return false;
    m_copy = m_block + tableBytes;
    if (m_count > 0) std::memcpy(m_copy, m_body, m_length);
    m_copy[m_length] = '\0';
    if (capacity > 0) m_store.AdoptTable(m_block, capacity, false);
    return true;
  }

  // Gives the copy back when no pair took a text of it. A table that came
  // with it is still empty then.
  void Discard() {
    if (m_copy != m_block) m_store.AdoptTable(nullptr, 0, false);
    m_store.m_heap->Free(m_block);
  }

  char* InCopy(const char* inBody) const { return m_copy + (inBody - m_body); }

  // The trimmed texts of a segment; 0 for an empty key, which stores nothing.
  int Trim(const brivane::store::RawSegment& raw, Text& text) const {
    text.key = InCopy(raw.key);
    text.keyLength = TrimText(text.key, InCopy(raw.keyEnd));
    if (text.keyLength == 0) return 0;
    text.value = InCopy(raw.value);
    text.valueLength = TrimText(text.value, InCopy(raw.valueEnd));
    return 1;
  }

  CParamStringArray& m_store;
  const char* const m_body;
  const size_t m_length;
  char* m_block = nullptr;  // the heap block: the table, if it came with it, then the copy
  char* m_copy = nullptr;
  bool m_failed = false;
  int m_used = 0;  // pairs that took a text of the copy
  brivane::store::RawSegment m_pending[kBatch];
  int m_count = 0;
};

CParamStringArray::CParamStringArray()
    : m_heap(nullptr),
      m_slots(nullptr),
      m_size(0),
      m_capacity(0),
      m_printBits(0),
      m_ownsHeap(true),
      m_ownsTable(false) {}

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

uint32_t* CParamStringArray::Prints() const {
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

bool CParamStringArray::Grow() {
  const int capacity = m_capacity < kFirstCapacity ? kFirstCapacity : 2 * m_capacity;
  void* table = ::operator new(TableBytes(capacity), std::nothrow);
  if (!table) return false;
  AdoptTable(table, capacity, true);
  return true;
}

void CParamStringArray::BuildIndex() {
  try {
    std::unique_ptr<Index> index(new Index(static_cast<size_t>(m_size)));
    for (int i = 0; i < m_size; ++i) index->Insert(brivane::FoldedKeyHash(m_slots[i].key), i);
    m_index = std::move(index);
  } catch (const std::bad_alloc&) {
    // The linear search stays: slower, with the same answers.
  }
}

int CParamStringArray::Find(const char* key, uint32_t print, uint64_t hash) const {
  if (m_index) return m_index->Find(m_slots, key, hash);
  if (!(m_printBits & PrintBit(print))) return -1;
  const uint32_t* prints = Prints();
  for (int i = 0; i < m_size; ++i)
    if (prints[i] == print && brivane::platform::MbsICmp(m_slots[i].key, key) == 0) return i;
  return -1;
}

int CParamStringArray::Locate(const char* key, size_t length, uint32_t& print,
                              uint64_t& hash) const {
  print = m_index ? 0 : Fingerprint(key, length);
  hash = m_index ? brivane::FoldedKeyHash(key) : kNoHash;
  return Find(key, print, hash);
}

bool CParamStringArray::Append(const Slot& slot, uint32_t print, uint64_t hash) {
  if (m_size == m_capacity && !Grow()) return false;
  if (m_index) {
    try {
      m_index->Insert(hash, m_size);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  m_slots[m_size] = slot;
  Prints()[m_size] = print;
  m_printBits |= PrintBit(print);
  ++m_size;
  if (!m_index && m_size > kIndexThreshold) BuildIndex();
  return true;
}

// Stores texts of a body copy; `hash` must be the key's whenever the store
// has an index. Returns 1 when they were taken, 0 when memory ran out.
int CParamStringArray::StoreText(char* key, uint32_t keyLength, char* value, uint32_t valueLength,
                                 uint64_t hash) {
  const uint32_t print = m_index ? 0 : Fingerprint(key, keyLength);
  const int found = Find(key, print, hash);
  if (found < 0) return Append(Slot{key, value, keyLength, valueLength, 0}, print, hash) ? 1 : 0;
  Slot& slot = m_slots[found];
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

// Appends a new pair whose texts share one block of the heap.
int CParamStringArray::AppendCopy(const char* key, size_t keyLength, const char* value,
                                  size_t valueLength, uint32_t print, uint64_t hash) {
  CPrivateHeap* heap = Heap();
  char* text = heap ? static_cast<char*>(heap->Alloc(keyLength + valueLength + 2)) : nullptr;
  if (!text) return 0;
  std::memcpy(text, key, keyLength + 1);
  std::memcpy(text + keyLength + 1, value, valueLength + 1);
  const Slot slot = {text, text + keyLength + 1, static_cast<uint32_t>(keyLength),
                     static_cast<uint32_t>(valueLength), 0};
  if (Append(slot, print, hash)) return 1;
  heap->Free(text);
  return 0;
}

CString CParamStringArray::GetData(const char* key) const {
  if (!key) key = "";
  uint32_t print;
  uint64_t hash;
  const int found = Locate(key, std::strlen(key), print, hash);
  if (found < 0)
    throw CPosFindException(key, "CParamStringArray::GetData", BRIVANE_SOURCE_FILE, __LINE__);
  return CString(m_slots[found].value, static_cast<int>(m_slots[found].valueLength));
}

int CParamStringArray::SetData(const char* key, const char* value) {
  if (!key) key = "";
  if (!value) value = "";
  const size_t keyLength = std::strlen(key);
  const size_t valueLength = std::strlen(value);
  uint32_t print;
  uint64_t hash;
  const int found = Locate(key, keyLength, print, hash);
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

int CParamStringArray::ReadBody(const char* body, int length) {
  if (length < 0 || (length > 0 && !body)) return 0;
  if (length == 0) return 1;
  BodyReader reader(*this, body, static_cast<size_t>(length));
  brivane::store::ScanSegments(body, static_cast<size_t>(length), reader);
  return reader.Finish() ? 1 : 0;
}
