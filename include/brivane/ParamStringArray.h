// SPDX-License-Identifier: MIT
// CParamStringArray: the ordered key/value store of one command's parameters.
//
// Keys are unique under the code page 932 case-insensitive comparison; the
// order is the order in which keys were first stored, and a key keeps the
// spelling it was first stored with. Lookups are linear while the store is
// small and go through a hash index once it grows, with the same results.
//
// The texts live in a private heap: a body read with ReadBody is copied there
// once and its pairs are slices of that copy; SetData copies its texts there.
// A command hands the store its own heap, whose end frees them all; a store
// made on its own keeps a heap of its own.
#ifndef BRIVANE_PARAMSTRINGARRAY_H
#define BRIVANE_PARAMSTRINGARRAY_H

#include <brivane/CString.h>
#include <brivane/Export.h>
#include <brivane/PrivateHeap.h>

#include <cstdint>
#include <memory>
#include <vector>

class CPosCommandBase;
namespace brivane {
class StoredValues;
}

// One stored parameter, as copies of its texts.
struct CParamPair {
  CParamPair(const char* key, int keyLength, const char* value, int valueLength)
      : m_strKey(key, keyLength), m_strValue(value, valueLength) {}
  CString m_strKey;
  CString m_strValue;
};

class BRIVANE_API CParamStringArray {
 public:
  // An empty store that makes a heap of its own when it first needs one.
  CParamStringArray();
  // An empty store whose texts live in `heap` (not NULL), which must outlive
  // every use of the store; the store never frees what it put there (the
  // heap's end does), so the heap may also go before the store.
  explicit CParamStringArray(CPrivateHeap* heap);
  virtual ~CParamStringArray();
  CParamStringArray(const CParamStringArray&) = delete;
  CParamStringArray& operator=(const CParamStringArray&) = delete;

  // A copy of the value stored under `key`. Throws CPosFindException naming
  // the key when there is none.
  CString GetData(const char* key) const;
  // Replaces the value under `key` in place, or appends a new pair. Returns
  // nonzero; 0 (store unchanged) only when memory runs out.
  int SetData(const char* key, const char* value);
  // The highest decimal suffix after `prefix` among the keys that begin with
  // it (no case), read as atoi reads it; 0 when none is above 0. It is what
  // the peer sent, not a bound to trust: one key "Count2147483647" makes it
  // 2147483647, and the indexes below it need not be there. Walk the items
  // present with GetIndexes.
  int GetMaxNum(const char* prefix) const;
  // The indexes of the items stored under `prefix`, ascending, each once: i
  // is there when a key equals, without regard to case, `prefix` followed by
  // i as "%s%d" writes it (so "Count-1" is item -1, while "Count01",
  // "Count+1", "Count 1", "Count1a" and a bare "Count" are no items). Costs
  // one pass over the pairs and a sort of what it finds, whatever the
  // indexes. Throws std::bad_alloc only.
  std::vector<int> GetIndexes(const char* prefix) const;
  // The number of pairs.
  int GetSize() const;
  // Copies pair `index` into `key` and `value` and returns 1; returns 0 and
  // leaves them alone when there is no such pair.
  int GetAt(int index, CString& key, CString& value) const;

  // Reads a parameter body of `length` bytes (need not end with NUL) by the
  // protocol's reading rules. Returns 1, or 0 with the store unchanged when
  // the heap cannot hold a copy of the body. Pairs already stored stay; keys
  // found again take the new value.
  int ReadBody(const char* body, int length);
  // Copies of the texts of pair `index`; requires 0 <= index < GetSize().
  CParamPair PairAt(int index) const;

 private:
  // A pair's texts, each NUL-terminated in a block of the heap.
  struct Slot {
    char* key;
    char* value;
    uint32_t keyLength;
    uint32_t valueLength : 31;
    uint32_t ownsValue : 1;  // the value is a block of its own, given back when replaced
  };
  class Index;
  class BodyReader;
  friend class CPosCommandBase;        // writes the pairs out without copying them
  friend class brivane::StoredValues;  // the typed getters read the values in place

  BRIVANE_LOCAL CPrivateHeap* Heap();
  BRIVANE_LOCAL static size_t TableBytes(int capacity);
  BRIVANE_LOCAL uint32_t* Prints() const;
  BRIVANE_LOCAL void AdoptTable(void* table, int capacity, bool owned);
  BRIVANE_LOCAL bool Grow();
  BRIVANE_LOCAL void BuildIndex(size_t expected);
  BRIVANE_LOCAL int FindLinear(const char* key, size_t length, uint32_t print) const;
  BRIVANE_LOCAL int Locate(const char* key, size_t length) const;
  BRIVANE_LOCAL int SetText(const char* key, size_t keyLength, uint32_t print, const char* value,
                            size_t valueLength);
  BRIVANE_LOCAL int SetTextSlowly(const char* key, size_t keyLength, uint32_t print,
                                  const char* value, size_t valueLength);
  BRIVANE_LOCAL bool Append(const Slot& slot, uint32_t print, uint64_t hash);
  BRIVANE_LOCAL bool AppendSlowly(const Slot& slot, uint32_t print, uint64_t hash);
  BRIVANE_LOCAL void NoteBucket(uint32_t print);
  BRIVANE_LOCAL void Place(const Slot& slot, uint32_t print);
  BRIVANE_LOCAL int StoreText(char* key, uint32_t keyLength, char* value, uint32_t valueLength,
                              uint64_t hash);
  BRIVANE_LOCAL int StoreLinear(char* key, uint32_t keyLength, char* value, uint32_t valueLength);
  BRIVANE_LOCAL int TakeValue(Slot& slot, char* value, uint32_t valueLength);
  BRIVANE_LOCAL int SetValue(Slot& slot, const char* value, size_t length);
  BRIVANE_LOCAL char* TextRoom(size_t size);
  BRIVANE_LOCAL char* TextRoomSlowly(size_t size);
  BRIVANE_LOCAL int AppendCopy(const char* key, size_t keyLength, const char* value,
                               size_t valueLength, uint32_t print, uint64_t hash);
  const Slot& SlotAt(int index) const { return m_slots[index]; }
  BRIVANE_LOCAL const Slot& SlotOf(const char* key) const;
  BRIVANE_LOCAL const Slot& SlotOf(const char* key, size_t length) const;
  BRIVANE_LOCAL const Slot& SlotOf(const char* key, size_t length, uint32_t print) const;

  CPrivateHeap* m_heap;  // where the texts live; NULL until a store of its own needs one
  // A run of the heap that new pairs' texts are cut from, a lock of the
  // heap for several pairs rather than one each.
  char* m_runNext;
  char* m_runEnd;
  Slot* m_slots;  // m_size used of m_capacity, then as many prints
  int m_size;
  int m_capacity;
  // For each bucket of prints (store/PrintSearch.h), where its first pair
  // stands, or kNoPair: a search for a new key mostly ends here, and one for
  // a stored key starts at the first pair that may be it.
  static const uint8_t kNoPair = 0xFF;
  uint8_t m_firstInBucket[64];
  bool m_ownsHeap;
  bool m_ownsTable;                // the table is a block of the general heap, not of a body copy
  std::unique_ptr<Index> m_index;  // built once the store outgrows a linear search
};

#endif  // BRIVANE_PARAMSTRINGARRAY_H
