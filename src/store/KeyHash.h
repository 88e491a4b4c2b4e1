// SPDX-License-Identifier: MIT
// A keyed hash of parameter keys, compared without regard to case: texts
// equal under the store's key comparison hash alike. SipHash-1-3 with a key
// drawn once per process, so that no received text can be built to make
// many keys collide.
#ifndef BRIVANE_STORE_KEYHASH_H
#define BRIVANE_STORE_KEYHASH_H

#include <cstdint>

namespace brivane {

uint64_t FoldedKeyHash(const char* key);

}  // namespace brivane

#endif  // BRIVANE_STORE_KEYHASH_H
