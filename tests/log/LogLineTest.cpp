// SPDX-License-Identifier: MIT
// The hand-made header and dump lines against the same lines written with
// printf, byte for byte.
#include <climits>
#include <string>

#include "LogTestSupport.h"
#include "log/LogLine.h"
#include "log/PosLogFile.h"

namespace {

using namespace brivane::logline;
using logtest::PrintfDumpLine;
using logtest::PrintfHeader;

// Bytes around the line that the formatter must leave alone.
const char kGuard = '\x5A';
const size_t kGuardLength = 16;

typedef char* (*LineFormatter)(const BYTE* bytes, DWORD count, char* out);

// The dump line of `bytes` with `format`, checking that it writes its own
// length and nothing around it.
std::string FormatWithGuards(const std::string& bytes, LineFormatter format) {
  std::string buffer(kGuardLength + 80 + kGuardLength, kGuard);
  char* out = &buffer[kGuardLength];
  const DWORD count = static_cast<DWORD>(bytes.size());
  char* end = format(reinterpret_cast<const BYTE*>(bytes.data()), count, out);
  const size_t length = static_cast<size_t>(end - out);
  EXPECT_EQ(length, DumpLineLength(count));
  EXPECT_EQ(buffer.find_first_not_of(kGuard), kGuardLength);
  EXPECT_EQ(buffer.find_first_not_of(kGuard, kGuardLength + length), std::string::npos);
  return std::string(out, length);
}

// Every byte value at every place of a line of every length, both the way
// this processor takes and the portable way.
TEST(LogLineDump, MatchesPrintfForEveryByteAndLength) {
  for (LineFormatter format : {FormatDumpLine, FormatPortableDumpLine}) {
    for (DWORD count = 1; count <= 16; ++count) {
      for (int first = 0; first < 256; ++first) {
        std::string bytes;
        for (DWORD i = 0; i < count; ++i) bytes += static_cast<char>((first + i * 17) & 0xFF);
        ASSERT_EQ(FormatWithGuards(bytes, format), PrintfDumpLine(bytes))
            << count << " bytes from " << first;
      }
    }
  }
}

// A whole dump is its lines one after the other, full ones first.
TEST(LogLineDump, WholeDumpIsItsLinesInTurn) {
  // Every byte value, in dumps of one line to many, odd and even counts of
  // whole lines (the vector ways take them one or two at a time).
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37 + i / 256);
  for (DWORD length = 0; length <= 300; ++length) {
    std::string expected;
    for (DWORD at = 0; at < length; at += 16)
      expected += PrintfDumpLine(bytes.substr(at, length - at < 16 ? length - at : 16));
    std::string out(expected.size() + kGuardLength, kGuard);
    char* end = FormatDump(reinterpret_cast<const BYTE*>(bytes.data()), length, &out[0]);
    EXPECT_EQ(static_cast<size_t>(end - &out[0]), DumpLength(length)) << length;
    EXPECT_EQ(out, expected + std::string(kGuardLength, kGuard)) << length;
  }
}

TEST(LogLineDump, LengthOfAWholeDump) {
  struct Case {
    DWORD length;
    unsigned long long expected;
  };
  const Case cases[] = {
      {0, 0},
      {1, 54},
      {15, 68},
      {16, 69},
      {17, 69 + 54},
      {32, 138},
      {33, 138 + 54},  // a line per 16 bytes, then the short one
      {0xFFFFFFFFu, 0x0FFFFFFFull * 69 + 68},
  };
  for (const Case& c : cases) EXPECT_EQ(DumpLength(c.length), c.expected) << c.length;
}

SYSTEMTIME Time(WORD day, WORD hour, WORD minute, WORD second, WORD millisecond) {
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 12;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = millisecond;
  return time;
}

std::string Written(const HeaderLine& header, size_t length) {
  std::string out(length, kGuard);
  header.Write(&out[0], length);
  return out;
}

TEST(LogLineHeader, MatchesPrintf) {
  struct Case {
    SYSTEMTIME time;
    const char* source;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {Time(1, 0, 0, 0, 0), "x.cpp", 0, "m"},
      {Time(9, 9, 9, 9, 9), "x.cpp", 5, "m"},
      {Time(10, 10, 10, 10, 10), "PosCommandCreate.cpp", 9999, "tag"},
      {Time(31, 23, 59, 59, 99), "x.cpp", 10000, ""},
      {Time(12, 12, 30, 45, 100), "x.cpp", 12345, "m"},
      {Time(28, 1, 2, 3, 999), "x.cpp", -1, "m"},
      {Time(28, 1, 2, 3, 999), "x.cpp", -999, "m"},
      {Time(28, 1, 2, 3, 999), "x.cpp", -1000, "m"},
      {Time(28, 1, 2, 3, 999), "x.cpp", INT_MIN, "m"},
      {Time(28, 1, 2, 3, 999), "x.cpp", INT_MAX, "m"},
      {Time(5, 6, 7, 8, 9), "", 3, "%s%n"},
      {Time(5, 6, 7, 8, 9), "x.cpp", 3, "\x83\x52\x83\x7D\x83\x93\x83\x68"},
  };
  for (const Case& c : cases) {
    const HeaderLine header(c.time, c.source, c.line, c.message, nullptr, 0);
    const SYSTEMTIME& t = c.time;
    const std::string expected = PrintfHeader(t.wDay, t.wHour, t.wMinute, t.wSecond,
                                              t.wMilliseconds, c.source, c.line, c.message);
    ASSERT_EQ(header.Length(), expected.size()) << expected;
    EXPECT_EQ(Written(header, header.Length()), expected);
  }
}

TEST(LogLineHeader, NullTextsAreEmpty) {
  const SYSTEMTIME time = Time(2, 3, 4, 5, 6);
  const HeaderLine header(time, nullptr, 7, nullptr, nullptr, 5);
  EXPECT_EQ(Written(header, header.Length()), "02 03:04:05.006[][   7] \r\n");
}

// The suffix follows the message, counted and not NUL-terminated; a long
// line written in part gives exactly its first bytes.
TEST(LogLineHeader, CountedSuffixAndLongLineWrittenInPart) {
  const SYSTEMTIME time = Time(2, 3, 4, 5, 6);
  const std::string message(70000, 'm');
  const std::string suffix = "[MiniLabStatus]unused";
  const HeaderLine header(time, "x.cpp", 12, message.c_str(), suffix.data(), 15);
  const std::string expected =
      PrintfHeader(2, 3, 4, 5, 6, "x.cpp", 12, message + "[MiniLabStatus]");
  ASSERT_EQ(header.Length(), expected.size());
  // Cuts in each field, and at the ends of the time stamp ("dd hh:mm:ss.mmm["),
  // the source and the line number ("][  12] ").
  const size_t end = expected.size();
  for (size_t length : {size_t{0}, size_t{1}, size_t{16}, size_t{18}, size_t{21}, size_t{25},
                        size_t{29}, size_t{65531}, end - 10, end - 1, end}) {
    EXPECT_EQ(Written(header, length), expected.substr(0, length)) << length;
  }
}

// A site laid out at compile time gives the line that its source, line and
// message give at run time, whole and cut.
TEST(LogLineHeader, SiteLaidOutInAdvance) {
  static constexpr char kMessage[] = "m";
  static constexpr char kSource[] = "x.cpp";
  static constexpr auto kSite0 = MakePosLogSite(kSource, 0, kMessage);
  static constexpr auto kSite108 = MakePosLogSite(kSource, 108, kMessage);
  static constexpr auto kSite9999 = MakePosLogSite(kSource, 9999, kMessage);
  static constexpr auto kSite12345 = MakePosLogSite(kSource, 12345, kMessage);
  static constexpr auto kSiteMinus7 = MakePosLogSite(kSource, -7, kMessage);
  static constexpr auto kSiteMin = MakePosLogSite(kSource, INT_MIN, kMessage);
  const struct {
    int line;
    PosLogSiteText site;
  } cases[] = {{0, kSite0},         {108, kSite108},   {9999, kSite9999},
               {12345, kSite12345}, {-7, kSiteMinus7}, {INT_MIN, kSiteMin}};
  const TimeStamp stamp = FormatTimeStamp(Time(2, 3, 4, 5, 6));
  const std::string suffix = "[AscMiniLabStatus]";
  for (const auto& c : cases) {
    const HeaderLine pieces(Time(2, 3, 4, 5, 6), kSource, c.line, kMessage, suffix.data(),
                            suffix.size());
    const HeaderLine laidOut(stamp, c.site.text, c.site.length, suffix.data(), suffix.size());
    ASSERT_EQ(laidOut.Length(), pieces.Length()) << c.line;
    for (size_t length = 0; length <= pieces.Length(); ++length)
      ASSERT_EQ(Written(laidOut, length), Written(pieces, length)) << c.line << " " << length;
  }
}

}  // namespace
