// SPDX-License-Identifier: MIT
// The linear search of a small store: a walk over the 4-byte prints of its
// pairs for the ones that print like the key, each then confirmed by a full
// comparison. Four prints at a time where the compiler targets SSE2, one by
// one elsewhere; both ways give the same answer.
#ifndef BRIVANE_STORE_PRINTSEARCH_H
#define BRIVANE_STORE_PRINTSEARCH_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/BodyScan.h"

// The search is a few instructions around a loop: inlined into its callers.
#if defined(__GNUC__)
#define BRIVANE_PRINT_SEARCH inline __attribute__((always_inline))
#else
#define BRIVANE_PRINT_SEARCH inline
#endif

namespace brivane {
namespace store {

// A few bytes and the length: keys equal without regard to case print
// alike. Setting bit 0x20 of a byte folds every ASCII letter (it also merges
// a few other bytes, and trail bytes, which only makes more keys print alike
// for the full comparison to sort out). Cheap, for a search that never runs
// over more than kIndexThreshold pairs.
inline uint32_t Fingerprint(const char* key, size_t length) {
  if (length == 0) return 0;
  const unsigned char* k = reinterpret_cast<const unsigned char*>(key);
  return (static_cast<uint32_t>(length) << 24) ^ (uint32_t(k[0] | 0x20) << 16) ^
         (uint32_t(k[length / 2] | 0x20) << 8) ^ (k[length - 1] | 0x20);
}

// The buckets that a store sorts its prints into, and a print's bucket.
const int kPrintBuckets = 64;
constexpr unsigned PrintBucket(uint32_t print) { return (print * 0x9E3779B1u) >> 26; }

// memcmp(a, b, n) == 0, in line and eight bytes at a time: keys are short,
// and a call costs as much as comparing one.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  const auto word = [](const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  const auto half = [](const char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (word(a + i) != word(b + i)) return false;
    return word(a + n - 8) == word(b + n - 8);  // the last eight, overlapping
  }
  if (n >= 4) return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The first position i from `first` on, below `count`, where prints[i] is
// `print` and same(i) holds, or -1. `same` is a callable taking an int.
template <class Same>
BRIVANE_PRINT_SEARCH int FindPrintScalar(const uint32_t* prints, int first, int count,
                                         uint32_t print, Same&& same) {
  for (int i = first; i < count; ++i)
    if (prints[i] == print && same(i)) return i;
  return -1;
}

#if defined(BRIVANE_SSE2_SCAN)
// The same four prints at a time; the last count % 4 one by one, so that
// nothing past prints[count - 1] is read.
template <class Same>
BRIVANE_PRINT_SEARCH int FindPrintSse2(const uint32_t* prints, int count, uint32_t print,
                                       Same&& same) {
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(print));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prints + i));
    const __m128 equal = _mm_castsi128_ps(_mm_cmpeq_epi32(block, wanted));
    for (unsigned bits = static_cast<unsigned>(_mm_movemask_ps(equal)); bits; bits &= bits - 1) {
      const int at = i + __builtin_ctz(bits);
      if (same(at)) return at;
    }
  }
  return FindPrintScalar(prints, i, count, print, same);
}
#endif

// The search the build targets best.
template <class Same>
BRIVANE_PRINT_SEARCH int FindPrint(const uint32_t* prints, int count, uint32_t print, Same&& same) {
#if defined(BRIVANE_SSE2_SCAN)
  return FindPrintSse2(prints, count, print, same);
#else
  return FindPrintScalar(prints, 0, count, print, same);
#endif
}

// FindPrint over the prints from position `first` on (first < count):
// positions and the answer count from 0 as before.
template <class Same>
BRIVANE_PRINT_SEARCH int FindPrintFrom(const uint32_t* prints, int first, int count, uint32_t print,
                                       Same&& same) {
  const int found = FindPrint(prints + first, count - first, print,
                              [&same, first](int i) { return same(i + first); });
  return found < 0 ? -1 : found + first;
}

}  // namespace store
}  // namespace brivane

#endif  // BRIVANE_STORE_PRINTSEARCH_H
