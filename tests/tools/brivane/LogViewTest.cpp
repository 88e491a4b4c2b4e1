// SPDX-License-Identifier: MIT
// Reading the ring of a log file back, oldest text first.
#include <brivane/PosLog.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "LogView.h"

namespace brivane_cli {
namespace {

// Both sizes come from the library's own constants, so the built files keep the layout the library
// maps.
const size_t kFileSize = kPosLogFileSize;
const size_t kTextArea = kPosLogTextSize;

// A log file holding `newest` at the start, its NUL, and `older` after it.
std::string LogFile(const std::string& newest, const std::string& older, uint32_t offset) {
  // The zero fill supplies the NUL after `newest` and zeros after `older`, so `older` begins one
  // byte past that NUL, where the ring's older text continues.
  std::string bytes(kFileSize, '\0');
  bytes.replace(0, newest.size(), newest);
  bytes.replace(newest.size() + 1, older.size(), older);
  // The write offset is stored little-endian in the four bytes right after the text area; for
  // example, 47 is stored as the bytes 47, 0, 0, 0.
  for (int i = 0; i < 4; ++i) bytes[kTextArea + i] = static_cast<char>(offset >> (8 * i));
  return bytes;
}

// With the offset at `newest.size()`, the write position sits on the NUL that ends the newest
// text.
std::string LogFile(const std::string& newest, const std::string& older) {
  return LogFile(newest, older, static_cast<uint32_t>(newest.size()));
}

const char kHeaderA[] = "12 09:00:00.001[PosCommandCreate.cpp][ 108] A\r\n";
const char kHeaderB[] = "12 09:00:01.002[PosCommandCreate.cpp][ 128] B\r\n";
const char kDump[] = "\t5B 41 5D 23                                       [A]#\r\n";

TEST(LogView, UnrollsTheRingOldestFirst) {
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  };
  const std::string a = kHeaderA, b = kHeaderB, dump = kDump;
  // As shown, each CRLF ending becomes a single LF.
  const std::string shownA = "12 09:00:00.001[PosCommandCreate.cpp][ 108] A\n";
  const std::string shownB = "12 09:00:01.002[PosCommandCreate.cpp][ 128] B\n";
  const std::string shownDump = "\t5B 41 5D 23                                       [A]#\n";
  // A partial line at the front of the older text is replaced by a note counting its bytes:
  // "0:00.001[x][   1] cut\r\n" is 23 bytes and "ut" is 2. Code page 932 text arrives as UTF-8,
  // and bytes it cannot convert or control bytes appear as \xNN escapes.
  const std::vector<Case> cases = {
      {"a new file", std::string(kFileSize, '\0'), ""},
      {"not yet wrapped", LogFile(a + dump + b, ""), shownA + shownDump + shownB},
      {"wrapped into the middle of a line", LogFile(b, "0:00.001[x][   1] cut\r\n" + a + dump),
       "[23 bytes of an entry that the ring overwrote left out]\n" + shownA + shownDump + shownB},
      {"wrapped at the start of a header", LogFile(b, a), shownA + shownB},
      {"wrapped at the start of a dump line", LogFile(b, dump + a), shownDump + shownA + shownB},
      {"nothing but a cut line behind", LogFile(b, "ut"),
       "[2 bytes of an entry that the ring overwrote left out]\n" + shownB},
      {"code page 932 and stray bytes",
       LogFile("12 09:00:00.001[PosCommandCreate.cpp][ 102] \x8E\x77\x92\xE8[F\xFFo\x1b]\r\n", ""),
       "12 09:00:00.001[PosCommandCreate.cpp][ 102] \xE6\x8C\x87\xE5\xAE\x9A[F\\xffo\\x1b]\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notes;
    EXPECT_EQ(UnrollLog(c.file, notes), c.expected) << c.what;
    // None of these layouts is odd enough to earn a note.
    EXPECT_TRUE(notes.empty()) << c.what;
  }
}

TEST(LogView, NotesWhatIsOddAboutTheFile) {
  const std::string a = kHeaderA;
  std::vector<std::string> notes;
  // Shorter than a log: read as the log maps it, padded with zeros.
  EXPECT_EQ(UnrollLog(std::string(100, '\0'), notes), "");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "the file is 100 bytes long, not 65536; it is read as a log would map it");

  notes.clear();
  // An offset of 70000 lies past the text area, yet the text is still read up to its NUL after the
  // note.
  std::string beyond = LogFile(a, "", 70000);
  EXPECT_EQ(UnrollLog(beyond, notes), "12 09:00:00.001[PosCommandCreate.cpp][ 108] A\n");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "its write offset 70000 lies beyond the text area");

  notes.clear();
  std::string gap = LogFile(a + a, "");
  // kHeaderA is 47 bytes, so this NUL lands on the first byte of the second copy, and only one
  // header is shown.
  gap[a.size()] = '\0';
  EXPECT_EQ(UnrollLog(gap, notes), "12 09:00:00.001[PosCommandCreate.cpp][ 108] A\n");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "a NUL at byte 47 cuts the newest text short");
}

}  // namespace
}  // namespace brivane_cli
