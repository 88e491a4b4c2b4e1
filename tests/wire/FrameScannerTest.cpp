// SPDX-License-Identifier: MIT
// The frame engine against the definition of a frame: the fate of every
// opening, the walk of a whole text, the same walk when the text arrives in
// pieces, and the same again when the memory budget forces it to start over.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wire/FrameScanner.h"

namespace {

const size_t kPlenty = size_t(1) << 30;

using brivane::Fate;
using brivane::FramePosition;
using brivane::FrameScanner;
using brivane::TextView;

// What an opening comes to, straight from the definition.
Fate Classify(const std::string& text, size_t open, size_t maxFrame) {
  const size_t end = text.find(']', open + 1);
  Fate fate;
  size_t decided = text.size();  // where the bytes decide it
  if (end == std::string::npos) {
    fate = Fate::kNoEnd;
  } else {
    const std::string tag = text.substr(open, end - open + 1);
    const size_t close = text.find(tag, end + 1);
    if (close == std::string::npos) {
      fate = Fate::kNoClose;
    } else {
      fate = text.find('#', end + 1) < close ? Fate::kFrame : Fate::kNoHash;
      decided = close + tag.size() - 1;
    }
  }
  if (maxFrame != 0 && decided >= open + maxFrame) return Fate::kTooLong;
  return fate;
}

// One step of a walk: the first opening given up on the way (kNone when
// none was) with its fate, then the frame, or the "[" with no "]" that ends
// the walk, or the end of the text.
struct Event {
  size_t firstOpen;
  Fate firstFate;
  size_t open;  // the frame's or the unending "[", or kNone at the end
  size_t closeEnd;
  bool operator==(const Event& o) const {
    return firstOpen == o.firstOpen && firstFate == o.firstFate && open == o.open &&
           closeEnd == o.closeEnd;
  }
};

const size_t kNone = static_cast<size_t>(-1);

std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{first " << e.firstOpen << " fate " << static_cast<int>(e.firstFate) << ", open "
            << e.open << ", end " << e.closeEnd << "}";
}

// The walk by the definition: from each frame's end on, the openings in
// order until one starts a frame.
std::vector<Event> ReferenceWalk(const std::string& text, size_t maxFrame) {
  std::vector<Event> events;
  Event event{kNone, Fate::kPending, kNone, 0};
  for (size_t at = 0;;) {
    at = text.find('[', at);
    if (at == std::string::npos) {
      events.push_back(event);
      return events;
    }
    const Fate fate = Classify(text, at, maxFrame);
    if (fate == Fate::kFrame || fate == Fate::kNoEnd) {
      event.open = at;
      if (fate == Fate::kFrame) {
        const size_t end = text.find(']', at);
        const std::string tag = text.substr(at, end - at + 1);
        event.closeEnd = text.find(tag, end + 1) + tag.size() - 1;
      }
      if (event.firstOpen == kNone) event.firstOpen = at, event.firstFate = fate;
      events.push_back(event);
      if (fate == Fate::kNoEnd) return events;
      at = event.closeEnd + 1;
      event = Event{kNone, Fate::kPending, kNone, 0};
      continue;
    }
    if (event.firstOpen == kNone) event.firstOpen = at, event.firstFate = fate;
    ++at;
  }
}

// The engine's walk over `text` fed in pieces that end at `cuts`.
std::vector<Event> EngineWalk(const std::string& text, size_t maxFrame, size_t budget,
                              const std::vector<size_t>& cuts = {}) {
  FrameScanner scanner(maxFrame, budget);
  scanner.Reset(0);
  std::vector<Event> events;
  for (size_t piece = 0;;) {
    const bool last = piece >= cuts.size();
    const TextView view{text.data(), 0, last ? text.size() : cuts[piece], last};
    FramePosition frame{};
    const FrameScanner::Step step = scanner.Next(view, frame);
    if (step == FrameScanner::Step::kNeedMore) {
      if (last) {
        ADD_FAILURE() << "needs more of a finished text";
        return events;
      }
      ++piece;
      continue;
    }
    const uint64_t first = scanner.FirstOpening();
    Event event{first == FrameScanner::kNone ? kNone : static_cast<size_t>(first),
                first == FrameScanner::kNone ? Fate::kPending : scanner.FirstFate(), kNone, 0};
    if (step == FrameScanner::Step::kNoOpening) {
      events.push_back(event);
      return events;
    }
    event.open = static_cast<size_t>(frame.open);
    if (step == FrameScanner::Step::kNoOpeningEnd) {
      events.push_back(event);
      return events;
    }
    event.closeEnd = static_cast<size_t>(frame.closeEnd);
    events.push_back(event);
    scanner.WalkFrom(frame.closeEnd + 1);
  }
}

// The fate the engine gives each opening when its walk starts right there.
void ExpectEveryFate(const std::string& text, size_t maxFrame) {
  for (size_t at = 0; (at = text.find('[', at)) != std::string::npos; ++at) {
    FrameScanner scanner(maxFrame, kPlenty);
    scanner.Reset(at);
    FramePosition frame{};
    const TextView view{text.data(), 0, text.size(), true};
    scanner.Next(view, frame);
    ASSERT_EQ(scanner.FirstOpening(), at) << text;
    EXPECT_EQ(scanner.FirstFate(), Classify(text, at, maxFrame)) << text << " at " << at;
  }
}

std::string RandomText(std::mt19937& rng, size_t length, const char* alphabet) {
  const size_t n = std::char_traits<char>::length(alphabet);
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[rng() % n];
  return text;
}

std::string Pieces(std::mt19937& rng, int count) {
  static const char* const kPieces[] = {"[a1]", "[a2]", "[[[x]", "[x]", "[[x]",        "#",
                                        "[Q]",  "]",    "z",     "[",   "[Q]#k=1#[Q]", "[[[Q]"};
  std::string text;
  for (int i = 0; i < count; ++i) text += kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
  return text;
}

TEST(FrameScanner, WalksAsTheDefinitionSays) {
  struct Row {
    const char* text;
  };
  const Row rows[] = {
      {""},
      {"no tags"},
      {"[A]#x=1#[A]"},
      {"noise\r\n[A]#[A]\r\n[B]#x#[B]"},
      {"[A][A]#[A]"},
      {"[A]#[a]"},
      {"[[A]#[[A]"},
      {"[A]x[A]#[A]"},
      {"[A]#v=[A]#[A]"},
      {"[B]#[A]#[A]"},
      {"[A]#[B"},
      {"x[y"},
      {"[A]#[B]#[B]#[A]"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EngineWalk(row.text, 0, kPlenty), ReferenceWalk(row.text, 0)) << row.text;
    ExpectEveryFate(row.text, 0);
  }
}

TEST(FrameScanner, RandomTextsWholeAndInPieces) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = round % 2 ? RandomText(rng, rng() % 80, "[[]]##ab=")
                                       : Pieces(rng, static_cast<int>(rng() % 40));
    const std::vector<Event> expected = ReferenceWalk(text, 0);
    ASSERT_EQ(EngineWalk(text, 0, kPlenty), expected) << text;
    if (round < 300) ExpectEveryFate(text, 0);
    std::vector<size_t> cuts;
    for (size_t at = 0; at < text.size(); at += 1 + rng() % 7) cuts.push_back(at);
    ASSERT_EQ(EngineWalk(text, 0, kPlenty, cuts), expected) << text;
  }
}

TEST(FrameScanner, TooLongIsTheSameWholeAndByteByByte) {
  std::mt19937 rng(99);
  for (int round = 0; round < 1500; ++round) {
    const std::string text = Pieces(rng, static_cast<int>(rng() % 30));
    const size_t maxFrame = 1 + rng() % 24;
    const std::vector<Event> expected = ReferenceWalk(text, maxFrame);
    ASSERT_EQ(EngineWalk(text, maxFrame, kPlenty), expected) << text << " max " << maxFrame;
    if (round < 300) ExpectEveryFate(text, maxFrame);
    std::vector<size_t> everyByte;
    for (size_t at = 0; at < text.size(); ++at) everyByte.push_back(at);
    ASSERT_EQ(EngineWalk(text, maxFrame, kPlenty, everyByte), expected)
        << text << " max " << maxFrame;
  }
}

// A budget too small for the records makes the engine leave cells
// unrecorded and start over at them: the walk must not change.
TEST(FrameScanner, StartsOverWhenTheBudgetRunsOut) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const std::string text = Pieces(rng, 50 + static_cast<int>(rng() % 400));
    for (size_t budget : {size_t(0), size_t(300), size_t(2000)})
      ASSERT_EQ(EngineWalk(text, 0, budget), ReferenceWalk(text, 0))
          << text << " budget " << budget;
  }
}

TEST(FrameScanner, HostileTexts) {
  // Each of these took the old search quadratic time or memory; here each
  // must come out right (their cost is watched by the benchmarks).
  std::string distinct;
  for (int i = 0; distinct.size() < 200000; ++i) distinct += "[a" + std::to_string(i) + "]";
  const std::string nested = std::string(100000, '[') + "x]#" + std::string(100000, '[') + "x]";
  const std::string flood = "[a]" + std::string(300000, '[') + "]";
  EXPECT_EQ(EngineWalk(distinct, 0, kPlenty), (std::vector<Event>{{0, Fate::kNoClose, kNone, 0}}));
  EXPECT_EQ(EngineWalk(distinct + "[Q]#k=1#[Q]", 0, kPlenty),
            (std::vector<Event>{{0, Fate::kNoClose, distinct.size(), distinct.size() + 10},
                                {kNone, Fate::kPending, kNone, 0}}));
  EXPECT_EQ(EngineWalk(nested, 0, kPlenty),
            (std::vector<Event>{{0, Fate::kFrame, 0, nested.size() - 1},
                                {kNone, Fate::kPending, kNone, 0}}));
  EXPECT_EQ(EngineWalk(flood, 0, kPlenty), (std::vector<Event>{{0, Fate::kNoClose, kNone, 0}}));
}

}  // namespace
