// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "wire/FrameSearch.h"
#include "wire/FrameSearchReference.h"

namespace {

using brivane::Frame;
using brivane::FrameStatus;

struct Outcome {
  FrameStatus status;
  size_t open = 0, close = 0, closeEnd = 0;
  bool operator==(const Outcome& o) const {
    return status == o.status && (status != brivane::kFrameFound ||
                                  (open == o.open && close == o.close && closeEnd == o.closeEnd));
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "{status " << o.status << ", open " << o.open << ", close " << o.close << "}";
}

Outcome Real(const std::string& text, size_t start) {
  Frame f{};
  Outcome o{brivane::FindFrame(text.c_str(), start, f)};
  o.open = f.open, o.close = f.close, o.closeEnd = f.closeEnd;
  return o;
}

Outcome Reference(const std::string& text, size_t start) {
  Frame f{};
  Outcome o{brivane_test::ReferenceFindFrame(text.c_str(), start, f)};
  o.open = f.open, o.close = f.close, o.closeEnd = f.closeEnd;
  return o;
}

// The search on the text's bytes as a counted text: bytes past the count
// must not count, even when they would close a frame.
Outcome Counted(const std::string& text, size_t start) {
  const std::string followed = text + "#[A]#[B]#[Q]#]";
  Frame f{};
  Outcome o{brivane::FindFrame(followed.c_str(), start, text.size(), f)};
  o.open = f.open, o.close = f.close, o.closeEnd = f.closeEnd;
  return o;
}

// Walks the text as a host does: from each found frame's end, or from the
// next byte after a failure, comparing the searches at every start.
void ExpectSameWalk(const std::string& text) {
  for (size_t start = 0; start <= text.size(); ++start) {
    const Outcome expected = Reference(text, start);
    ASSERT_EQ(Real(text, start), expected) << "text: " << text << " start " << start;
    ASSERT_EQ(Counted(text, start), expected) << "text: " << text << " start " << start;
  }
}

TEST(FrameSearch, Cases) {
  struct Row {
    const char* text;
    FrameStatus status;
    size_t open, close;
  };
  const Row rows[] = {
      {"[A]#x=1#[A]", brivane::kFrameFound, 0, 8},
      {"noise\r\n[A]#[A]", brivane::kFrameFound, 7, 11},
      {"", brivane::kFrameNoOpening, 0, 0},
      {"no tags here", brivane::kFrameNoOpening, 0, 0},
      {"[unclosed", brivane::kFrameNoOpeningEnd, 0, 0},
      {"[A][A]", brivane::kFrameNoOpening, 0, 0},      // back to back
      {"[A]x=1[A]", brivane::kFrameNoOpening, 0, 0},   // no "#" between
      {"[A]#[a]", brivane::kFrameNoOpening, 0, 0},     // closing must match byte for byte
      {"[A]x[A]#[A]", brivane::kFrameFound, 4, 8},     // nearest copy only, then next "["
      {"[A]#v=[x]#[A]", brivane::kFrameFound, 0, 10},  // brackets inside a value
      {"[A]#v=[A]#[A]", brivane::kFrameFound, 0, 6},   // own tag inside a value ends it
      {"[[A]#[A]", brivane::kFrameFound, 1, 5},
      {"[B]#[A]#[A]", brivane::kFrameFound, 4, 8},
      {"[A]#x", brivane::kFrameNoOpening, 0, 0},
      {"[A]#[B", brivane::kFrameNoOpeningEnd, 0, 0},  // the last "[" has no "]"
  };
  for (const Row& row : rows) {
    Outcome got = Real(row.text, 0);
    EXPECT_EQ(got.status, row.status) << row.text;
    if (row.status == brivane::kFrameFound) {
      EXPECT_EQ(got.open, row.open) << row.text;
      EXPECT_EQ(got.close, row.close) << row.text;
    }
    EXPECT_EQ(got, Reference(row.text, 0)) << row.text;
  }
}

TEST(FrameSearch, MatchesTheReferenceOnRandomTexts) {
  std::mt19937 rng(12345);
  const char alphabet[] = "[[]]##ab=";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const size_t length = rng() % 60;
    for (size_t i = 0; i < length; ++i) text += alphabet[rng() % (sizeof(alphabet) - 1)];
    ExpectSameWalk(text);
  }
}

// Texts shaped to push the search into its index: tags that never close,
// nested openings, repeated tags without "#", and real frames behind them.
TEST(FrameSearch, MatchesTheReferenceWhereTheIndexTakesOver) {
  std::mt19937 rng(777);
  const char* pieces[] = {"[a1]", "[a2]", "[[[x]",       "[x]", "[[x]",
                          "#",    "[Q]",  "[Q]#k=1#[Q]", "z",   "]"};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int count = 20 + static_cast<int>(rng() % 300);
    for (int i = 0; i < count; ++i) text += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
    // The reference is quadratic: compare from a handful of starts only.
    for (size_t start : {size_t(0), text.size() / 3, text.size() / 2, text.size()}) {
      ASSERT_EQ(Real(text, start), Reference(text, start)) << text << " start " << start;
      ASSERT_EQ(Counted(text, start), Reference(text, start)) << text << " start " << start;
    }
  }
}

// A NUL ends a counted text as it ends a terminated one.
TEST(FrameSearch, CountedTextEndsAtItsNul) {
  const std::string text("[A]#x[\0A]#[A]", 14);
  Frame f{};
  EXPECT_EQ(brivane::FindFrame(text.data(), 0, text.size(), f), brivane::kFrameNoOpeningEnd);
  const std::string framed("[A]#[A]\0[B]#[B]", 15);
  ASSERT_EQ(brivane::FindFrame(framed.data(), 0, framed.size(), f), brivane::kFrameFound);
  EXPECT_EQ(f.closeEnd, 6u);
  EXPECT_EQ(brivane::FindFrame(framed.data(), 7, framed.size(), f), brivane::kFrameNoOpening);
}

TEST(FrameSearch, AdversarialTextsGiveTheWrittenResult) {
  std::string distinct;
  for (int i = 0; distinct.size() < 256 * 1024; ++i) distinct += "[a" + std::to_string(i) + "]";
  EXPECT_EQ(Real(distinct, 0).status, brivane::kFrameNoOpening);
  Outcome tail = Real(distinct + "[Q]#k=1#[Q]", 0);
  EXPECT_EQ(tail.status, brivane::kFrameFound);
  EXPECT_EQ(tail.open, distinct.size());

  std::string nested = std::string(100000, '[') + "x]" + std::string(100000, '[') + "x]";
  EXPECT_EQ(Real(nested, 0).status, brivane::kFrameNoOpening);
  std::string nestedFrame = std::string(50000, '[') + "x]#" + std::string(50000, '[') + "x]";
  Outcome found = Real(nestedFrame, 0);
  ASSERT_EQ(found.status, brivane::kFrameFound);
  EXPECT_EQ(found.open, 0u);
  EXPECT_EQ(found.close, 50003u);
}

}  // namespace
