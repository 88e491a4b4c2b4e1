// SPDX-License-Identifier: MIT
// The caller's text buffers of System.h, as both back-ends fill them: a
// result that does not fit leaves an empty text, never a cut one.
#ifndef BRIVANE_PLATFORM_TEXTBUFFER_H
#define BRIVANE_PLATFORM_TEXTBUFFER_H

#include <cstddef>
#include <cstring>

namespace brivane {
namespace platform {

// Leaves an empty text in `buffer` when it has room for one.
inline void ClearBuffer(char* buffer, size_t size) {
  if (buffer && size > 0) buffer[0] = '\0';
}

// Copies `text` with its NUL into `buffer` and returns true when it fits in
// `size` bytes; otherwise clears the buffer and returns false.
inline bool CopyIfFits(const char* text, char* buffer, size_t size) {
  const size_t length = std::strlen(text);
  if (length >= size) {
    ClearBuffer(buffer, size);
    return false;
  }
  std::memcpy(buffer, text, length + 1);
  return true;
}

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_TEXTBUFFER_H
