// SPDX-License-Identifier: MIT
// The ways the store's scans can run: byte by byte (the 32-bit Windows
// build's way) and, where the build targets SSE2, many bytes at a time.
#ifndef BRIVANE_TESTS_STORE_SCANPASSES_H
#define BRIVANE_TESTS_STORE_SCANPASSES_H

#include <vector>

#include "store/BodyScan.h"

namespace brivane_test {

enum class Pass { kScalar, kSse2 };

// Every pass this build has.
inline std::vector<Pass> Passes() {
#if defined(BRIVANE_SSE2_SCAN)
  return {Pass::kScalar, Pass::kSse2};
#else
  return {Pass::kScalar};
#endif
}

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_STORE_SCANPASSES_H
