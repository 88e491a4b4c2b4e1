// SPDX-License-Identifier: MIT
#include "text/Cp932.h"

namespace brivane {
namespace platform {
namespace {

// Length in bytes of the character at `p`: 2 for a lead byte with a trail.
size_t CharLength(const unsigned char* p) { return (IsLeadByte(p[0]) && p[1] != 0) ? 2 : 1; }

}  // namespace

int MbsNbICmp(const char* a, const char* b, size_t count) {
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
  size_t i = 0;
  // Keys are mostly ASCII: settle those bytes without the lead-byte rules.
  for (; i < count && pa[i] < 0x80 && pb[i] < 0x80; ++i) {
    const unsigned char ca = FoldAscii(pa[i]);
    const unsigned char cb = FoldAscii(pb[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  while (i < count) {
    size_t la = CharLength(pa + i);
    size_t lb = CharLength(pb + i);
    if (la == 2 && lb == 2) {
      // A double-byte character is compared as a unit, or as its lead byte
      // alone when the count ends inside it.
      unsigned int ca = pa[i], cb = pb[i];
      if (i + 1 < count) {
        ca = (ca << 8) | pa[i + 1];
        cb = (cb << 8) | pb[i + 1];
      }
      if (ca != cb) return ca < cb ? -1 : 1;
      i += 2;
      continue;
    }
    unsigned char ca = FoldAscii(pa[i]);
    unsigned char cb = FoldAscii(pb[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    ++i;
  }
  return 0;
}

int MbsICmp(const char* a, const char* b) { return MbsNbICmp(a, b, static_cast<size_t>(-1)); }

int StrICmp(const char* a, const char* b) {
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
  for (;; ++pa, ++pb) {
    unsigned char ca = FoldAscii(*pa), cb = FoldAscii(*pb);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace platform
}  // namespace brivane
