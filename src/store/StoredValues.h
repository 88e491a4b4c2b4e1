// SPDX-License-Identifier: MIT
// The library's own access to a store's values, in place: the typed getters
// convert a value straight from the store rather than from a copy, and the
// putters store texts they have already measured.
#ifndef BRIVANE_STORE_STOREDVALUES_H
#define BRIVANE_STORE_STOREDVALUES_H

#include <brivane/ParamStringArray.h>

#include <cstddef>

#include "store/PrintSearch.h"

namespace brivane {

// A value's text where the store keeps it: `length` bytes, then its first
// NUL (a value read from a body ends at the body's first NUL inside it, and
// one stored by SetData is measured up to its first NUL).
struct StoredText {
  const char* text;
  size_t length;
};

class StoredValues {
 public:
  // The value under `key`, valid until the store next changes. Throws
  // CPosFindException exactly as CParamStringArray::GetData does.
  static StoredText Find(const CParamStringArray& params, const char* key) {
    const CParamStringArray::Slot& slot = params.SlotOf(key);
    return {slot.value, slot.valueLength};
  }
  // The same for a key of `length` bytes whose first NUL is key[length]; in
  // line, so that a literal key is printed at compile time.
  static StoredText Find(const CParamStringArray& params, const char* key, size_t length) {
    const CParamStringArray::Slot& slot =
        params.SlotOf(key, length, store::Fingerprint(key, length));
    return {slot.value, slot.valueLength};
  }
  // Stores `value` under `key` as CParamStringArray::SetData does, for texts
  // already measured: key[keyLength] and value[valueLength] are their first
  // NULs, and `print` is store::Fingerprint(key, keyLength). Returns what
  // SetData returns.
  static int Put(CParamStringArray& params, const char* key, size_t keyLength, uint32_t print,
                 const char* value, size_t valueLength) {
    return params.SetText(key, keyLength, print, value, valueLength);
  }
};

}  // namespace brivane

#endif  // BRIVANE_STORE_STOREDVALUES_H
