// SPDX-License-Identifier: MIT
// A copy of the few bytes of a key or a value, in line.
#ifndef BRIVANE_TEXT_COPYBYTES_H
#define BRIVANE_TEXT_COPYBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brivane {
namespace text {

// Copies n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), as the first and
// the last sizeof(Word), which overlap in the middle.
template <class Word>
inline void CopyEnds(char* to, const char* from, size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// memcpy(to, from, n) for blocks that do not overlap. Keys and values are
// mostly a few bytes, which two loads and two stores copy (never past either
// end) for less than a call would cost.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    CopyEnds<uint64_t>(to, from, n);
  } else if (n >= 4) {
    CopyEnds<uint32_t>(to, from, n);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

}  // namespace text
}  // namespace brivane

#endif  // BRIVANE_TEXT_COPYBYTES_H
