// The decoder's frame scan must name exactly the frames that the library's
// own search finds from every starting point, and say truly why an opening
// starts none.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FrameScan.h"
#include "wire/FrameSearch.h"

namespace brivane_cli {
namespace {

// What an opening is, straight from the definition of a frame.
Opening Classify(const std::string& text, size_t open) {
  const size_t end = text.find(']', open + 1);
  if (end == std::string::npos) return Opening::kNoEnd;
  const std::string tag = text.substr(open, end - open + 1);
  const size_t close = text.find(tag, end + 1);
  if (close == std::string::npos) return Opening::kNoClose;
  return text.find('#', end + 1) < close ? Opening::kFrame : Opening::kNoHash;
}

void ExpectSameAsLibrary(const std::string& text) {
  const FrameScan scan(text.c_str(), text.size());
  for (size_t from = 0; from <= text.size(); ++from) {
    brivane::Frame frame{};
    const brivane::FrameStatus status = brivane::FindFrame(text.c_str(), from, frame);
    size_t open = 0;
    const bool found = scan.NextFrame(from, open);
    ASSERT_EQ(found, status == brivane::kFrameFound) << "text '" << text << "' from " << from;
    if (found) {
      EXPECT_EQ(open, frame.open) << "text '" << text << "' from " << from;
      EXPECT_EQ(scan.FrameEnd(open), frame.closeEnd + 1) << "text '" << text << "' from " << from;
    }
  }
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const Opening expected = text[pos] == '[' ? Classify(text, pos) : Opening::kNone;
    EXPECT_EQ(static_cast<int>(scan.At(pos)), static_cast<int>(expected))
        << "text '" << text << "' at " << pos;
  }
}

TEST(FrameScan, AgreesWithTheLibraryOnKnownShapes) {
  const std::vector<std::string> texts = {
      "",
      "no frame at all",
      "[A]#x=1#[A]",
      "[A]#x=1#[A]\r\n[B]#[B]",
      "[A][A]#[A]",  // the nearest copy has no "#" before it
      "[A]#[a]",     // closing tags match byte for byte
      "[[A]#[[A]",   // several "[" share one "]"
      "[[A]#[A]",
      "[A]#[B]#[A]#[B]",
      "[A]#[B]#[B]#[A]",
      "x[y",  // "[" without "]"
      "[A]#[A",
      "[]#[]",
      "[]]#[]]",
      "[A]#v=[x]#[A]",  // brackets inside a value
      "[A]#[[A]]#[A]",
      "[QuitProcess]#VersionOfCommand=1#[QuitProcess]\r\n[Foo]#x=1#[Foo]",
  };
  for (const std::string& text : texts) ExpectSameAsLibrary(text);
}

TEST(FrameScan, AgreesWithTheLibraryOnRandomText) {
  std::mt19937 random(2024);
  const char alphabet[] = "[]#ab";
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 40, 'a');
    for (char& c : text) c = alphabet[random() % 5];
    ExpectSameAsLibrary(text);
  }
}

TEST(FrameScan, SettlesLongTagsThatShareOneEnd) {
  // Thousands of openings before one "]", twice: every opening of the first
  // run finds its copy in the second.
  const std::string run = std::string(3000, '[') + "x]";
  const std::string text = run + "#" + run;
  const FrameScan scan(text.c_str(), text.size());
  size_t open = 0;
  ASSERT_TRUE(scan.NextFrame(0, open));
  EXPECT_EQ(open, 0u);
  EXPECT_EQ(scan.FrameEnd(0), text.size());
  EXPECT_EQ(static_cast<int>(scan.At(run.size() + 1)), static_cast<int>(Opening::kNoClose));
}

}  // namespace
}  // namespace brivane_cli
