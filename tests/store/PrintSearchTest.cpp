// SPDX-License-Identifier: MIT
// The two ways of walking a store's prints, one by one (the one the 32-bit
// Windows build uses) and four at a time, against a plain search and against
// each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "ScanPasses.h"
#include "store/PrintSearch.h"

namespace {

using brivane_test::Pass;
using brivane_test::Passes;

// The first position holding `print` that is not among `rejected` (the pairs
// that print alike but whose keys differ), or -1; the table is exactly as
// long as the prints, so that a sanitizer sees any read past them.
int Search(Pass pass, const std::vector<uint32_t>& prints, uint32_t print,
           const std::set<int>& rejected = {}) {
  const auto same = [&](int i) { return rejected.count(i) == 0; };
  const int count = static_cast<int>(prints.size());
  if (pass == Pass::kScalar)
    return brivane::store::FindPrintScalar(prints.data(), 0, count, print, same);
#if defined(BRIVANE_SSE2_SCAN)
  return brivane::store::FindPrintSse2(prints.data(), count, print, same);
#else
  return -2;
#endif
}

TEST(PrintSearch, FindsTheFirstConfirmedMatch) {
  const struct {
    std::vector<uint32_t> prints;
    uint32_t print;
    std::set<int> rejected;
    int expected;
  } rows[] = {
      {{}, 7, {}, -1},
      {{7}, 7, {}, 0},
      {{1, 2, 3}, 3, {}, 2},  // in the tail only
      {{1, 2, 3, 4}, 5, {}, -1},
      {{1, 2, 3, 4}, 4, {}, 3},                     // last of a full block
      {{1, 2, 3, 4, 5}, 5, {}, 4},                  // first of the tail
      {{9, 9, 9, 9, 9, 9}, 9, {0, 1, 2}, 3},        // collisions inside a block
      {{9, 1, 1, 1, 9, 1, 1, 1, 9}, 9, {0, 4}, 8},  // collisions across blocks
      {{9, 9, 9, 9, 9}, 9, {0, 1, 2, 3, 4}, -1},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0, {}, 0},
      {{0xFFFFFFFFu, 1, 2, 3, 0xFFFFFFFFu}, 0xFFFFFFFFu, {0}, 4},  // all bits of a lane
  };
  for (Pass pass : Passes()) {
    for (const auto& row : rows)
      EXPECT_EQ(Search(pass, row.prints, row.print, row.rejected), row.expected)
          << static_cast<int>(pass) << " size " << row.prints.size();
  }
}

TEST(PrintSearch, BothPassesAgreeOnRandomTables) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 20000; ++trial) {
    std::vector<uint32_t> prints(random() % 70);
    for (uint32_t& p : prints) p = random() % 4;
    std::set<int> rejected;
    for (size_t i = 0; i < prints.size(); ++i)
      if (random() % 3 == 0) rejected.insert(static_cast<int>(i));
    const uint32_t print = random() % 5;
    const int expected = Search(Pass::kScalar, prints, print, rejected);
    for (Pass pass : Passes()) ASSERT_EQ(Search(pass, prints, print, rejected), expected) << trial;
  }
}

}  // namespace
