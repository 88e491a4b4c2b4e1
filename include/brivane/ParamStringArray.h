// CParamStringArray: the ordered key/value store of one command's parameters.
//
// Keys are unique under the code page 932 case-insensitive comparison; the
// order is the order in which keys were first stored, and a key keeps the
// spelling it was first stored with. Lookups are linear while the store is
// small and go through a hash index once it grows, with the same results.
#ifndef BRIVANE_PARAMSTRINGARRAY_H
#define BRIVANE_PARAMSTRINGARRAY_H

#include <brivane/CString.h>
#include <brivane/Export.h>

#include <cstdint>
#include <memory>
#include <vector>

// One stored parameter.
struct CParamPair {
  CParamPair(const char* key, int keyLength, const char* value, int valueLength)
      : m_strKey(key, keyLength), m_strValue(value, valueLength) {}
  CString m_strKey;
  CString m_strValue;
};

class BRIVANE_API CParamStringArray {
 public:
  CParamStringArray();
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
  // protocol's reading rules; `scratch` must hold length + 1 bytes.
  void ReadBody(const char* body, int length, char* scratch);
  // The pair at `index` without copying; requires 0 <= index < GetSize().
  const CParamPair& PairAt(int index) const { return m_pairs[static_cast<size_t>(index)]; }

 private:
  class Index;
  struct Segment;
  int Find(const char* key, uint32_t print, uint64_t hash) const;
  int Store(const Segment& segment, uint64_t hash);
  void StoreBatch(const Segment* segments, int count);
  void ReserveFor(const char* body, int length);

  std::vector<CParamPair> m_pairs;
  std::vector<uint32_t> m_prints;  // a cheap hash of each key, for the linear search
  std::unique_ptr<Index> m_index;  // built once the store outgrows a linear search
};

#endif  // BRIVANE_PARAMSTRINGARRAY_H
