// SPDX-License-Identifier: MIT
// The linear search of a small store: a walk over the 4-byte prints of its
// pairs for the ones that print like the key, each then confirmed by a full
// comparison. Four prints at a time where the compiler targets SSE2, one by
// one elsewhere; both ways give the same answer.
#ifndef BRIVANE_STORE_PRINTSEARCH_H
#define BRIVANE_STORE_PRINTSEARCH_H

#include <cstdint>

#include "store/BodyScan.h"

// The search is a few instructions around a loop: inlined into its callers.
#if defined(__GNUC__)
#define BRIVANE_PRINT_SEARCH inline __attribute__((always_inline))
#else
#define BRIVANE_PRINT_SEARCH inline
#endif

namespace brivane {
namespace store {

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

}  // namespace store
}  // namespace brivane

#endif  // BRIVANE_STORE_PRINTSEARCH_H
