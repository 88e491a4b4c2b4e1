// SPDX-License-Identifier: MIT
// The library's own read access to a store's values, in place: the typed
// getters convert a value straight from the store rather than from a copy.
#ifndef BRIVANE_STORE_STOREDVALUES_H
#define BRIVANE_STORE_STOREDVALUES_H

#include <brivane/ParamStringArray.h>

#include <cstddef>

namespace brivane {

// A value's text where the store keeps it: NUL-terminated after `length`
// bytes (it may hold a NUL of its own before them).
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
};

}  // namespace brivane

#endif  // BRIVANE_STORE_STOREDVALUES_H
