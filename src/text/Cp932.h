// SPDX-License-Identifier: MIT
// Code page 932 (Shift_JIS as Windows defines it) text rules.
//
// Lead bytes are 0x81-0x9F and 0xE0-0xFC; a lead byte followed by NUL counts
// as a single byte. Only single-byte ASCII letters fold case.
#ifndef BRIVANE_TEXT_CP932_H
#define BRIVANE_TEXT_CP932_H

#include <brivane/CString.h>
#include <brivane/CodePage.h>

#include <cstddef>
#include <cstdint>

namespace brivane {
namespace platform {

inline bool IsLeadByte(unsigned char c) { return PosIsLeadByte(c); }

inline unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Case-insensitive comparison of whole NUL-terminated strings (_mbsicmp).
int MbsICmp(const char* a, const char* b);
// The same over at most `count` bytes (_mbsnbicmp).
int MbsNbICmp(const char* a, const char* b, size_t count);
// Case-insensitive comparison with ASCII folding only (_stricmp).
int StrICmp(const char* a, const char* b);
// Calls sink(byte) for each byte of the folded form of a NUL-terminated
// text and returns the text's length. Two texts are equal under MbsICmp
// exactly when their folded forms are equal byte for byte.
template <class Sink>
size_t ForEachFoldedByte(const char* text, Sink&& sink) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  for (; p[i]; ++i) {
    if (IsLeadByte(p[i]) && p[i + 1] != 0) {
      sink(p[i]);
      sink(p[++i]);
    } else {
      sink(FoldAscii(p[i]));
    }
  }
  return i;
}

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_TEXT_CP932_H
