// SPDX-License-Identifier: MIT
// The stream reader: whatever pieces a stream comes in, the same items as
// for the whole text; bounded in what it holds.
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An item as text, so that two walks compare in one assertion.
std::string Show(const CPosReaderItem& item) {
  std::ostringstream out;
  out << (item.bCommand ? "command " : "skipped ") << item.nBegin << "-" << item.nEnd;
  if (item.bCommand) {
    std::string text(static_cast<size_t>(item.pCommand->SaveMem(nullptr, 0)), '\0');
    item.pCommand->SaveMem(&text[0], static_cast<unsigned>(text.size()));
    out << " type " << item.pCommand->GetClassType() << " " << text.c_str();
  } else {
    out << " reason " << item.nReason << " first " << item.nFirst << " tag '" << item.strTag.c_str()
        << "' text '" << std::string(item.strText, item.strText.GetLength()) << "'";
  }
  return out.str();
}

// Feeds `text` in pieces that end at `cuts`, taking items after each piece.
std::vector<std::string> Read(const std::string& text, const std::vector<size_t>& cuts,
                              size_t maxFrame = 0) {
  CPosCommandReader reader(maxFrame);
  std::vector<std::string> items;
  auto take = [&reader, &items] {
    CPosReaderItem item;
    tagPosReaderStatus status;
    while ((status = reader.Next(item)) == prsItem) {
      items.push_back(Show(item));
      PosCommandDelete(item.pCommand);
    }
    return status;
  };
  size_t fed = 0;
  for (size_t cut : cuts) {
    reader.Feed(text.data() + fed, cut - fed);
    fed = cut;
    EXPECT_EQ(take(), prsNeedMore);
  }
  reader.Feed(text.data() + fed, text.size() - fed);
  reader.Finish();
  EXPECT_EQ(take(), prsEnd);
  return items;
}

std::vector<std::string> ReadWhole(const std::string& text, size_t maxFrame = 0) {
  return Read(text, {}, maxFrame);
}

std::string Sample() {
  std::ifstream in(BRIVANE_SAMPLE_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PosCommandReader, FindsTheSampleSCommands) {
  const std::vector<std::string> items = ReadWhole(Sample());
  ASSERT_EQ(items.size(), 28u);
  for (const std::string& item : items) EXPECT_EQ(item.rfind("command ", 0), 0u) << item;
}

TEST(PosCommandReader, SampleSplitAtEveryByte) {
  const std::string sample = Sample();
  const std::vector<std::string> whole = ReadWhole(sample);
  for (size_t cut = 0; cut <= sample.size(); ++cut)
    ASSERT_EQ(Read(sample, {cut}), whole) << "cut at " << cut;
  std::vector<size_t> everyByte;
  for (size_t cut = 1; cut < sample.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(Read(sample, everyByte), whole);
}

TEST(PosCommandReader, Items) {
  struct Row {
    std::string text;
    std::vector<std::string> items;
  };
  const Row rows[] = {
      {"", {}},
      {" \r\n\t", {}},
      {"noise [QuitProcess]#SequenceNumber=5#[QuitProcess]\r\n",
       {"skipped 0-5 reason 0 first 0 tag '' text 'noise'",
        "command 6-50 type 18 [QuitProcess]#SequenceNumber=5#[QuitProcess]\r\n"}},
      {"[Foo]#x=1#[Foo] [a] z",
       {"skipped 0-15 reason 1 first 0 tag '[Foo]' text '[Foo]#x=1#[Foo]'",
        "skipped 16-21 reason 0 first 2 tag '[a]' text '[a] z'"}},
      // The first [A] is given up (its copy has no "#" before it), the second
      // starts a frame of an unknown tag, and "[" without "]" ends the text.
      {"[A][A]#[A] [b",
       {"skipped 0-3 reason 0 first 3 tag '[A]' text '[A]'",
        "skipped 3-10 reason 1 first 0 tag '[A]' text '[A]#[A]'",
        "skipped 11-13 reason 0 first 1 tag '[b' text '[b'"}},
      // A "#" that stands late runs the body on past the closing tag.
      {"[QuitProcess]xxxxxxxxxxxxxxxxx#[QuitProcess]k=v#",
       {"command 0-44 type 18 [QuitProcess]#[QuitProcess]k=v#[QuitProcess]\r\n",
        "skipped 44-48 reason 0 first 0 tag '' text 'k=v#'"}},
      // A NUL ends a text: no frame reaches across it.
      {std::string("[A]#x\0#[A] [QuitProcess]#[QuitProcess]", 38),
       {"skipped 0-5 reason 0 first 2 tag '[A]' text '[A]#x'",
        "skipped 6-10 reason 0 first 2 tag '[A]' text '#[A]'",
        "command 11-38 type 18 [QuitProcess]#[QuitProcess]\r\n"}},
  };
  for (const Row& row : rows) EXPECT_EQ(ReadWhole(row.text), row.items) << row.text;
}

// Random texts, NULs included, in random pieces.
TEST(PosCommandReader, AnyPiecesGiveTheSameItems) {
  std::mt19937 rng(42);
  const char* pieces[] = {
      "[QuitProcess]",   "#", "k=v#", "[a1]", "[[x]", "[", "]", " ", "\r\n", "[Foo]", "z", "\0",
      "[AscQuitProcess]"};
  const size_t counts = sizeof pieces / sizeof pieces[0];
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      const char* piece = pieces[rng() % counts];
      text += *piece ? std::string(piece) : std::string(1, '\0');
    }
    const size_t maxFrame = round % 3 == 0 ? 1 + rng() % 40 : 0;
    const std::vector<std::string> whole = ReadWhole(text, maxFrame);
    std::vector<size_t> cuts;
    for (size_t at = rng() % 5; at < text.size(); at += 1 + rng() % 9) cuts.push_back(at);
    ASSERT_EQ(Read(text, cuts, maxFrame), whole)
        << "round " << round << " max " << maxFrame << " text " << ::testing::PrintToString(text);
  }
}

// How many items a reader gives for the first `length` bytes of `text` fed
// at once, the stream not finished.
size_t ItemsDecidedBy(const std::string& text, size_t length, size_t maxFrame) {
  CPosCommandReader reader(maxFrame);
  reader.Feed(text.data(), length);
  CPosReaderItem item;
  size_t items = 0;
  for (; reader.Next(item) == prsItem; ++items) PosCommandDelete(item.pCommand);
  return items;
}

// Fed a byte at a time, each item comes with the byte that decides it: not
// later, as it would if the reader put off a walk it needed, and not sooner.
TEST(PosCommandReader, ItemsComeWithTheByteThatDecidesThem) {
  std::mt19937 rng(7);
  const char* pieces[] = {"[QuitProcess]", "#", "k=v#", "[a1]", "[", "]", " ", "xxxxxxxxxx", "\0"};
  const size_t counts = sizeof pieces / sizeof pieces[0];
  std::vector<std::string> texts = {
      // Brackets within a late body, and within a frame that waits for its copy.
      "[QuitProcess]xxxxxxxxxxxxxxxxx#[QuitProcess][a]][[x#",
      "[QuitProcess]#[[a][b]]#[QuitProcess] [AscQuitProcess]#[AscQuitProcess]",
      std::string("[QuitProcess]xxxxxxxxxx#[QuitProcess]x\0[a]#[a]", 47)};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = static_cast<int>(rng() % 30); i > 0; --i) {
      const char* piece = pieces[rng() % counts];
      text += *piece ? std::string(piece) : std::string(1, '\0');
    }
    texts.push_back(text);
  }
  for (size_t t = 0; t < texts.size(); ++t) {
    const std::string& text = texts[t];
    const size_t maxFrame = t % 2 ? 24 : 0;
    CPosCommandReader reader(maxFrame);
    CPosReaderItem item;
    size_t items = 0;
    for (size_t length = 1; length <= text.size(); ++length) {
      reader.Feed(&text[length - 1], 1);
      for (; reader.Next(item) == prsItem; ++items) PosCommandDelete(item.pCommand);
      ASSERT_EQ(items, ItemsDecidedBy(text, length, maxFrame))
          << "after " << length << " bytes, max " << maxFrame << " of "
          << ::testing::PrintToString(text);
    }
  }
}

TEST(PosCommandReader, FrameLongerThanTheMaximumIsSkippedAsTooLong) {
  const std::string body(100, 'x');
  const std::string text =
      "[QuitProcess]#k=" + body + "#[QuitProcess][AscQuitProcess]#[AscQuitProcess]";
  const std::vector<std::string> items = ReadWhole(text, 64);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].rfind("skipped 0-130 reason 3 first 4 tag '[QuitProcess]'", 0), 0u)
      << items[0];
  EXPECT_EQ(items[1].rfind("command 130-", 0), 0u) << items[1];
  std::vector<size_t> everyByte;
  for (size_t cut = 1; cut < text.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(Read(text, everyByte, 64), items);
}

TEST(PosCommandReader, HoldsNoMoreThanTheMaximumFrameAndOnePiece) {
  // 100 MiB of a command whose closing tag never comes.
  CPosCommandReader reader;
  const size_t piece = 64 * 1024;
  const std::string chunk(piece, 'x');
  reader.Feed("[UpdateMinilab]#Body=", 21);
  CPosReaderItem item;
  size_t most = 0;
  for (int i = 0; i < 1600; ++i) {
    reader.Feed(chunk.data(), chunk.size());
    ASSERT_EQ(reader.Next(item), prsNeedMore);
    if (reader.GetHeldBytes() > most) most = reader.GetHeldBytes();
  }
  EXPECT_LE(most, kPosDefaultMaxFrame + piece);
  reader.Finish();
  ASSERT_EQ(reader.Next(item), prsItem);
  EXPECT_FALSE(item.bCommand);
  EXPECT_EQ(item.nReason, psrTooLong);
  EXPECT_EQ(item.nBegin, 0u);
  EXPECT_EQ(item.nEnd, 21u + 1600u * piece);
  EXPECT_EQ(reader.Next(item), prsEnd);
}

TEST(PosCommandReader, ResetStartsANewStream) {
  CPosCommandReader reader;
  reader.Feed("[QuitProcess]#k=1", 17);
  CPosReaderItem item;
  EXPECT_EQ(reader.Next(item), prsNeedMore);
  reader.Reset();
  const std::string text = "[AscQuitProcess]#[AscQuitProcess]";
  reader.Feed(text.data(), text.size());
  reader.Finish();
  ASSERT_EQ(reader.Next(item), prsItem);
  EXPECT_EQ(item.nBegin, 0u);
  ASSERT_TRUE(item.bCommand);
  EXPECT_EQ(item.pCommand->GetClassType(), ctAscQuitProcess);
  PosCommandDelete(item.pCommand);
  EXPECT_EQ(reader.Next(item), prsEnd);
}

}  // namespace
