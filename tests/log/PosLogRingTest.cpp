// SPDX-License-Identifier: MIT
// Where each piece lands in the ring, and the offset stored behind the text.
#include <ostream>
#include <string>

#include "LogTestSupport.h"
#include "log/PosLogFile.h"

namespace {

using namespace logtest;

struct Placement {
  uint32_t offset;     // stored before the write
  size_t pieceLength;  // of the header line written
  uint32_t expectedStart;
};

// Keeps GoogleTest from printing the struct's bytes, padding included, into
// the test's listed name.
void PrintTo(const Placement& p, std::ostream* os) {
  *os << "offset " << p.offset << ", length " << p.pieceLength;
}

class PosLogRing : public ::testing::TestWithParam<Placement> {
 protected:
  TempDir m_dir;
};

// Every byte but the piece and its NUL stays as it was: older text after the
// new NUL is not cleared, and nothing outside the text area is touched except
// the stored offset.
TEST_P(PosLogRing, PieceLandsWhereItFits) {
  const Placement& c = GetParam();
  const fs::path file = m_dir.File("ring.Log");
  const std::string before = LogImage(c.offset, 'o');
  WriteAll(file, before);
  {
    CPosLogFile log(kViewSize, "ring.Log");
    ASSERT_TRUE(log.IsOpen());
    log.Write("s", 1, std::string(c.pieceLength - HeaderLength(0), 'm').c_str());
  }
  const std::string after = ReadAll(file);
  ASSERT_EQ(after.size(), kViewSize);
  const size_t end = c.expectedStart + c.pieceLength;
  EXPECT_EQ(StoredOffset(after), end);
  EXPECT_EQ(after[end], '\0');
  EXPECT_EQ(TextAt(after, c.expectedStart).size(), c.pieceLength);
  EXPECT_EQ(after.substr(0, c.expectedStart), before.substr(0, c.expectedStart));
  EXPECT_EQ(after.substr(end + 1, kTextSize - end - 1),
            before.substr(end + 1, kTextSize - end - 1));
}

INSTANTIATE_TEST_SUITE_P(Edges, PosLogRing,
                         ::testing::Values(Placement{0, 40, 0}, Placement{1000, 40, 1000},
                                           // The NUL takes the last byte of the text area.
                                           Placement{kTextSize - 1 - 40, 40, kTextSize - 1 - 40},
                                           // The NUL would take the first byte of the offset.
                                           Placement{kTextSize - 40, 40, 0},
                                           Placement{kTextSize - 1, 40, 0},
                                           // Offsets at or past the text area's end, even where a
                                           // 32-bit sum would wrap round to a small number.
                                           Placement{kTextSize, 40, 0}, Placement{kViewSize, 40, 0},
                                           Placement{0xFFFFFFF0u, 40, 0},
                                           Placement{0xFFFFFFFFu, 40, 0}),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                           return "Offset" + std::to_string(info.param.offset) + "Length" +
                                  std::to_string(info.param.pieceLength);
                         });

TEST(PosLogRingDump, EachDumpLineIsPlacedOnItsOwn) {
  TempDir dir;
  const fs::path file = dir.File("ring.Log");
  // Room for the header and its NUL, not for the following dump line.
  const uint32_t start = kTextSize - 1 - static_cast<uint32_t>(HeaderLength(1));
  WriteAll(file, LogImage(start, 'o'));
  {
    CPosLogFile log(kViewSize, "ring.Log");
    log.Write("s", 1, "m", "[MiniLabStatus]#", 16);
  }
  const std::string after = ReadAll(file);
  EXPECT_EQ(AfterTimestamp(TextAt(after, start)), "[s][   1] m\r\n");
  EXPECT_EQ(TextAt(after, 0),
            "\t5B 4D 69 6E 69 4C 61 62 53 74 61 74 75 73 5D 23   [MiniLabStatus]#\r\n");
  EXPECT_EQ(StoredOffset(after), 69u);
}

// A dump that reaches the end of the text area mid-way: the lines that fit
// with their NUL stay behind the header, the rest start again at 0.
TEST(PosLogRingDump, ADumpWrapsBetweenTwoLines) {
  const std::string line =
      "\t5B 4D 69 6E 69 4C 61 62 53 74 61 74 75 73 5D 23   [MiniLabStatus]#\r\n";
  struct Case {
    size_t roomAfterHeader;  // bytes between the header's end and the text area's end
    size_t linesBehind;      // of the three
  };
  const Case cases[] = {
      {3 * line.size() + 1, 3},  // the last line's NUL takes the last byte
      {3 * line.size(), 2},      // it would take the offset's first byte
      {2 * line.size(), 1},
      {line.size(), 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.File("ring.Log");
    const uint32_t start = kTextSize - static_cast<uint32_t>(HeaderLength(1) + c.roomAfterHeader);
    WriteAll(file, LogImage(start, 'o'));
    {
      CPosLogFile log(kViewSize, "ring.Log");
      log.Write("s", 1, "m", "[MiniLabStatus]#[MiniLabStatus]#[MiniLabStatus]#", 48);
    }
    const std::string after = ReadAll(file);
    std::string behind = "[s][   1] m\r\n", wrapped;
    for (size_t i = 0; i < 3; ++i) (i < c.linesBehind ? behind : wrapped) += line;
    EXPECT_EQ(AfterTimestamp(TextAt(after, start)), behind) << c.linesBehind;
    if (wrapped.empty()) {
      EXPECT_EQ(StoredOffset(after), kTextSize - 1);
    } else {
      EXPECT_EQ(TextAt(after, 0), wrapped) << c.linesBehind;
      EXPECT_EQ(StoredOffset(after), wrapped.size()) << c.linesBehind;
    }
  }
}

TEST(PosLogRingLongHeader, IsCutToTheTextArea) {
  TempDir dir;
  const fs::path file = dir.File("ring.Log");
  WriteAll(file, LogImage(100, 'o'));
  const std::string message(kViewSize + 10, 'm');
  {
    CPosLogFile log(kViewSize, "ring.Log");
    log.Write("s", 1, message.c_str());
  }
  const std::string after = ReadAll(file);
  ASSERT_EQ(after.size(), kViewSize);
  EXPECT_EQ(StoredOffset(after), kTextSize - 1);
  EXPECT_EQ(after[kTextSize - 1], '\0');
  const std::string text = TextAt(after, 0);
  ASSERT_EQ(text.size(), kTextSize - 1);
  EXPECT_EQ(AfterTimestamp(text),
            "[s][   1] " + message.substr(0, text.size() - HeaderLength(0) + 2));
}

// Views too small for the usual lines: nothing is written outside the view,
// and the offset keeps pointing at a NUL inside the text area.
TEST(PosLogRingSmallView, LinesAreCutToFit) {
  struct Case {
    uint32_t viewSize;
    bool open;
    std::string expectedImage;  // after Write("s", 1, "m", "[MiniLabStatus]#", 16)
  };
  const Case cases[] = {
      {0, false, ""},
      {1, false, ""},
      {4, false, ""},
      {5, true, std::string(1, '\0') + LittleEndian(0)},
      // The dump line wraps to 0 and is cut to 3 bytes, like the header before it.
      {8, true, std::string("\t5B\0", 4) + LittleEndian(3)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    CPosLogFile log(c.viewSize, "small.Log");
    EXPECT_EQ(log.IsOpen(), c.open) << "view size " << c.viewSize;
    log.Write("s", 1, "m", "[MiniLabStatus]#", 16);
    if (c.open) {
      EXPECT_EQ(ReadAll(dir.File("small.Log")), c.expectedImage) << "view size " << c.viewSize;
    } else {
      EXPECT_FALSE(fs::exists(dir.File("small.Log"))) << "view size " << c.viewSize;
    }
  }
}

}  // namespace
