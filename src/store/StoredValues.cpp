// SPDX-License-Identifier: MIT
// The typed getters' lookup of a key, kept apart from the store's reading of
// bodies so that neither is compiled at the other's expense.
#include "store/StoredValues.h"

#include <brivane/ParamStringArray.h>

#include <cstdint>

#include "store/PrintSearch.h"
#include "text/Cp932.h"

namespace {

// Keys equal without regard to case have one length; most reads spell a key
// as it was stored, which comparing the bytes settles.
inline bool SameKey(const char* stored, size_t storedLength, const char* key, size_t length) {
  return storedLength == length && (brivane::store::SameBytes(stored, key, length) ||
                                    brivane::platform::MbsICmp(stored, key) == 0);
}

}  // namespace

// A store with an index, and a key not found (which throws), take the way of
// SlotOf(key, length).
const CParamStringArray::Slot& CParamStringArray::SlotOf(const char* key, size_t length,
                                                         uint32_t print) const {
  const uint8_t first = m_firstInBucket[brivane::store::PrintBucket(print)];
  if (m_index || first == kNoPair) return SlotOf(key, length);
  const Slot* slots = m_slots;
  const uint32_t* prints = reinterpret_cast<const uint32_t*>(m_slots + m_capacity);  // Prints()
  const int found = brivane::store::FindPrintFrom(prints, first, m_size, print, [=](int i) {
    return SameKey(slots[i].key, slots[i].keyLength, key, length);
  });
  return found >= 0 ? slots[found] : SlotOf(key, length);
}
