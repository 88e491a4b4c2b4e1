// SPDX-License-Identifier: MIT
// The parameter store as it was before its pairs became slices of a body
// copy, kept as the reference that the store is tested against: every pair
// two strings of its own, a linear search in store order, the body split
// with memchr and trimmed in place. (Its hash index for large stores is left
// out: it only made the same answers come sooner.)
#ifndef BRIVANE_TESTS_STORE_REFERENCESTORE_H
#define BRIVANE_TESTS_STORE_REFERENCESTORE_H

#include <brivane/CString.h>

#include <vector>

namespace brivane_test {

class ReferenceStore {
 public:
  // As CParamStringArray: the value under `key`, or CPosFindException.
  CString GetData(const char* key) const;
  // Replaces the value under `key` in place, or appends a new pair.
  int SetData(const char* key, const char* value);
  // The highest atoi suffix after `prefix` (code page 932 rules, no case).
  int GetMaxNum(const char* prefix) const;
  int GetSize() const { return static_cast<int>(m_pairs.size()); }
  int GetAt(int index, CString& key, CString& value) const;
  // Reads `length` bytes of a parameter body by the protocol's rules.
  void ReadBody(const char* body, int length);

 private:
  struct Pair {
    CString key;
    CString value;
  };
  int Find(const char* key) const;

  std::vector<Pair> m_pairs;
};

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_STORE_REFERENCESTORE_H
