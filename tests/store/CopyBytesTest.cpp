// SPDX-License-Identifier: MIT
// The store's in-line copy of short texts against memcpy, at every length
// around its cases and at every offset, and that it writes nothing outside
// the copy.
#include <gtest/gtest.h>

#include <cstring>

#include "text/CopyBytes.h"

namespace {

TEST(CopyBytes, CopiesWhatMemcpyCopiesAndNothingMore) {
  char from[64];
  for (int i = 0; i < 64; ++i) from[i] = static_cast<char>('A' + i);
  for (size_t n = 0; n <= 40; ++n) {
    for (size_t offset = 0; offset < 8; ++offset) {
      char got[64], expected[64];
      std::memset(got, '.', sizeof got);
      std::memset(expected, '.', sizeof expected);
      std::memcpy(expected + offset, from + 7 - offset, n);
      brivane::text::CopyBytes(got + offset, from + 7 - offset, n);
      ASSERT_EQ(std::memcmp(got, expected, sizeof got), 0) << "length " << n << " at " << offset;
    }
  }
}

}  // namespace
