// SPDX-License-Identifier: MIT
// The text of one entry: the header line's fields and the hex dump lines.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "log/PosLogFile.h"

namespace {

using namespace logtest;

// Members are built in declaration order, so m_dir sets TEMP before m_log opens format.Log of
// kViewSize bytes there. They are destroyed in reverse order, so the log is gone before the
// directory is removed.
class PosLogFormat : public ::testing::Test {
 protected:
  PosLogFormat() : m_log(kViewSize, "format.Log") {}

  // Everything written so far (no test here writes enough to wrap).
  std::string Written() {
    // The write offset sits in the image's last four bytes, little-endian. The byte there must be
    // NUL, and the text written so far is everything before it.
    const std::string image = ReadAll(m_dir.File("format.Log"));
    const uint32_t offset = StoredOffset(image);
    EXPECT_EQ(image.at(offset), '\0');
    return image.substr(0, offset);
  }

  TempDir m_dir;
  CPosLogFile m_log;
};

// Each case writes one header and checks what follows the time stamp. A source path keeps only its
// last part, and the line number is right-aligned in four columns and grows when wider. A null
// source or message prints empty, and the message is copied literally rather than used as a
// format.
TEST_F(PosLogFormat, HeaderFields) {
  struct Case {
    const char* source;
    int line;
    const char* message;
    const char* expected;  // the header after its time stamp
  };
  const Case cases[] = {
      {"/home/build/framework/PosCommandCreate.cpp", 5, "tag",
       "[PosCommandCreate.cpp][   5] tag\r\n"},
      {"PosCommandBase", 9999, "", "[PosCommandBase][9999] \r\n"},
      {"x.cpp", 0, "m", "[x.cpp][   0] m\r\n"},
      {"x.cpp", 100, "m", "[x.cpp][ 100] m\r\n"},
      {"x.cpp", 1005, "m", "[x.cpp][1005] m\r\n"},
      {"x.cpp", 10000, "m", "[x.cpp][10000] m\r\n"},
      {"x.cpp", 12345, "m", "[x.cpp][12345] m\r\n"},
      {"x.cpp", -7, "m", "[x.cpp][  -7] m\r\n"},
      {"x.cpp", -12345, "m", "[x.cpp][-12345] m\r\n"},
      {nullptr, 3, "m", "[][   3] m\r\n"},
      {"x.cpp", 3, nullptr, "[x.cpp][   3] \r\n"},
      {"x.cpp", 3, "%s%n", "[x.cpp][   3] %s%n\r\n"},
      // Code page 932 text goes through byte for byte.
      {"x.cpp", 3, "\x83\x52\x83\x7D\x83\x93\x83\x68",
       "[x.cpp][   3] \x83\x52\x83\x7D\x83\x93\x83\x68\r\n"},
  };
  for (const Case& c : cases) {
    // Measuring the text before each write lets every case see only its own entry.
    const size_t before = Written().size();
    m_log.Write(c.source, c.line, c.message);
    const std::string header = Written().substr(before);
    EXPECT_EQ(AfterTimestamp(header), c.expected) << "line " << c.line;
  }
}

// The first eight characters ("dd hh:mm") must equal the local time read just before or just after
// the write. Accepting either covers a minute changing between the two reads.
TEST_F(PosLogFormat, TimestampIsTheLocalDayAndTime) {
  auto stamp = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d %02d:%02d", local.tm_mday, local.tm_hour, local.tm_min);
    return std::string(text);
  };
  const std::string before = stamp();
  m_log.Write("x.cpp", 1, "m");
  const std::string after = stamp();
  const std::string written = Written().substr(0, 8);
  EXPECT_TRUE(written == before || written == after) << written;
}

// A dump line is a tab, then the hex pairs padded to 49 columns, a space, and the bytes shown with
// unprintable ones as '.'. A 17-byte dump gives one full line and one of a single byte, and empty
// data gives no lines.
TEST_F(PosLogFormat, DumpLines) {
  struct Case {
    std::string bytes;
    std::string dump;  // its lines one after another
  };
  const Case cases[] = {
      {"", ""},
      {"[MiniLabStatus]#",
       "\t5B 4D 69 6E 69 4C 61 62 53 74 61 74 75 73 5D 23   [MiniLabStatus]#\r\n"},
      {"[MiniLabStatus]#X",
       "\t5B 4D 69 6E 69 4C 61 62 53 74 61 74 75 73 5D 23   [MiniLabStatus]#\r\n"
       "\t58                                                X\r\n"},
      {std::string("\x0D\x0A\x00\x81", 4),
       "\t0D 0A 00 81                                       ....\r\n"},
      {std::string("\x1F\x20\x7E\x7F\x80\xFF", 6),
       "\t1F 20 7E 7F 80 FF                                 . ~...\r\n"},
      {std::string(32, 'a'),
       "\t61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61   aaaaaaaaaaaaaaaa\r\n"
       "\t61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61   aaaaaaaaaaaaaaaa\r\n"},
  };
  for (const Case& c : cases) {
    const size_t before = Written().size();
    m_log.Write("x.cpp", 1, "m", c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    const std::string entry = Written().substr(before);
    const std::string header = "[x.cpp][   1] m\r\n";
    ASSERT_EQ(AfterTimestamp(entry).substr(0, header.size()), header);
    // The dump starts right after the time stamp and the header line.
    std::string dump = entry.substr(kTimestampLength + header.size());
    EXPECT_EQ(dump, c.dump) << "dump of " << c.bytes.size() << " bytes";
  }
}

// Every byte value, in full lines and in a short last one, against the
// format written with printf.
TEST_F(PosLogFormat, EveryByteValueDumpsAsPrintfWould) {
  // 0 to 255 then 255 down to 0 makes 512 bytes, 32 full lines. The three bytes added next leave a
  // short last line.
  std::string bytes;
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(round == 0 ? b : 255 - b);
  bytes += "\x7F\x20\x7E";  // a short line after the full ones
  std::string expected;
  for (size_t at = 0; at < bytes.size(); at += 16) expected += PrintfDumpLine(bytes.substr(at, 16));
  const size_t before = Written().size();
  m_log.Write("x.cpp", 1, "m", bytes.data(), static_cast<DWORD>(bytes.size()));
  const std::string entry = AfterTimestamp(Written().substr(before));
  const std::string header = "[x.cpp][   1] m\r\n";
  ASSERT_EQ(entry.substr(0, header.size()), header);
  EXPECT_EQ(entry.substr(header.size()), expected);
}

// A null pointer with a count of 100 must give the header alone and no dump lines.
TEST_F(PosLogFormat, NullDataIsNeverRead) {
  m_log.Write("x.cpp", 1, "m", nullptr, 100);
  EXPECT_EQ(AfterTimestamp(Written()), "[x.cpp][   1] m\r\n");
}

}  // namespace
