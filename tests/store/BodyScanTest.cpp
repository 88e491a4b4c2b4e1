// SPDX-License-Identifier: MIT
// The two ways of splitting a body, byte by byte (the one the 32-bit Windows
// build uses) and 16 bytes at a time, against the reading rules and against
// each other.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ScanPasses.h"
#include "store/BodyScan.h"

namespace {

using brivane::store::RawSegment;

// Each segment as "key|value", untrimmed.
using Segments = std::vector<std::string>;

using brivane_test::Pass;
using brivane_test::Passes;

// The segments of `body`; the pass stops after `most` of them.
Segments Split(Pass pass, const std::string& body, size_t most = 1000) {
  Segments found;
  auto sink = [&](const RawSegment& s) {
    found.push_back(body.substr(s.key, s.keyEnd - s.key) + "|" +
                    body.substr(s.value, s.valueEnd - s.value));
    return found.size() < most;
  };
  if (pass == Pass::kScalar) brivane::store::ScanSegmentsScalar(body.data(), body.size(), sink);
#if defined(BRIVANE_SSE2_SCAN)
  if (pass == Pass::kSse2) brivane::store::ScanSegmentsSse2(body.data(), body.size(), sink);
#endif
  return found;
}

std::string Nul(const char* before, const char* after) {
  return std::string(before) + std::string(1, '\0') + after;
}

TEST(BodyScan, FollowsTheReadingRules) {
  const std::string sixteen = "0123456789abcdef";
  const struct {
    std::string body;
    Segments expected;
  } rows[] = {
      {"", {}},
      {"a=1##b=2#c=3", {"a|1", "b|2"}},  // empty segment; no closing "#"
      {"a=b=c#noequals#=v#", {"a|b=c", "|v"}},
      {" k = v #", {" k | v "}},  // trimming is the store's
      {Nul("k=ab", "cd#x=1#"), {"k|ab", "x|1"}},
      {Nul("k", "z=1#"), {"k|1"}},
      {Nul("k=", "#"), {"k|"}},
      {Nul("", "=v#"), {"|v"}},
      // Delimiters on and around the 16-byte blocks, and a tail after them.
      {sixteen + "=" + sixteen + "#" + "k=v#", {sixteen + "|" + sixteen, "k|v"}},
      {"abcdefghijklmn=#" + sixteen + "=x#tail=y", {"abcdefghijklmn|", sixteen + "|x"}},
      {"abcdefghijklmno=" + sixteen + "#", {"abcdefghijklmno|" + sixteen}},
  };
  for (Pass pass : Passes()) {
    for (const auto& row : rows)
      EXPECT_EQ(Split(pass, row.body), row.expected) << static_cast<int>(pass) << " " << row.body;
  }
}

TEST(BodyScan, StopsWhenTheSinkSaysSo) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "k" + std::to_string(i) + "=v#";
  for (Pass pass : Passes()) {
    const Segments found = Split(pass, body, 3);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.back(), "k2|v");
  }
}

TEST(BodyScan, BothPassesAgreeOnRandomBodies) {
  std::mt19937 random(7);
  const char bytes[] = {'#', '=', '\0', 'a', ' ', '\x82'};
  for (int trial = 0; trial < 20000; ++trial) {
    std::string body(random() % 80, ' ');
    for (char& c : body) c = bytes[random() % sizeof bytes];
    const Segments scalar = Split(Pass::kScalar, body);
    for (Pass pass : Passes()) ASSERT_EQ(Split(pass, body), scalar) << trial;
  }
}

}  // namespace
