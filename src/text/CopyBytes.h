// SPDX-License-Identifier: MIT
// A copy of the few bytes of a key or a value, in line.
#ifndef BRIVANE_TEXT_COPYBYTES_H
#define BRIVANE_TEXT_COPYBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brivane {
namespace text {

// memcpy(to, from, n) for blocks that do not overlap. Keys and values are
// mostly a few bytes, which two loads and two stores copy (overlapping in
// the middle, never past either end) for less than a call would cost.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

}  // namespace text
}  // namespace brivane

#endif  // BRIVANE_TEXT_COPYBYTES_H
