// SPDX-License-Identifier: MIT
// The frame search exactly as the protocol describes it, step by step, with
// no regard for speed. Kept to check the real search against.
#ifndef BRIVANE_TESTS_FRAMESEARCHREFERENCE_H
#define BRIVANE_TESTS_FRAMESEARCHREFERENCE_H

#include <cstring>

#include "wire/FrameSearch.h"

namespace brivane_test {

inline brivane::FrameStatus ReferenceFindFrame(const char* text, size_t start,
                                               brivane::Frame& frame) {
  const char* from = text + start;
  for (;;) {
    const char* open = std::strchr(from, '[');
    if (!open) return brivane::kFrameNoOpening;
    const char* openEnd = std::strchr(open + 1, ']');
    if (!openEnd) return brivane::kFrameNoOpeningEnd;
    const size_t length = static_cast<size_t>(openEnd - open) + 1;
    const char* close = nullptr;
    for (const char* search = openEnd + 1;;) {
      const char* b = std::strchr(search, '[');
      if (!b) break;
      if (!std::strchr(b + 1, ']')) break;
      if (std::strncmp(b, open, length) == 0) {
        close = b;
        break;
      }
      search = b + 1;
    }
    if (close) {
      for (const char* p = openEnd + 1; p < close; ++p) {
        if (*p == '#') {
          frame.open = static_cast<size_t>(open - text);
          frame.openEnd = static_cast<size_t>(openEnd - text);
          frame.close = static_cast<size_t>(close - text);
          frame.closeEnd = frame.close + length - 1;
          return brivane::kFrameFound;
        }
      }
    }
    from = open + 1;
  }
}

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_FRAMESEARCHREFERENCE_H
