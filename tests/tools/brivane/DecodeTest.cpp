// SPDX-License-Identifier: MIT
// The decoder in-process: it reports the commands that a host's walk with
// PosCommandCreate yields, goes on past what a host would stop at, and
// takes any bytes without failing.
#include <gtest/gtest.h>

#include <brivane/Brivane.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Decode.h"
#include "Text.h"

namespace brivane_cli {
namespace {

std::string ReadSample() {
  std::ifstream in(BRIVANE_SAMPLE_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Found {
  size_t begin;
  size_t end;  // one past the closing tag's "]"
  std::string cls;
  bool operator==(const Found& o) const { return begin == o.begin && end == o.end && cls == o.cls; }
};

void PrintTo(const Found& found, std::ostream* out) {
  *out << found.cls << " [" << found.begin << ", " << found.end << ")";
}

// The commands named in a text report of the text called "t".
std::vector<Found> Commands(const std::string& report) {
  std::vector<Found> found;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned long long first = 0, last = 0;
    char cls[64] = {0};
    if (std::sscanf(line.c_str(), "t bytes %llu-%llu: %63s", &first, &last, cls) == 3 &&
        std::string(cls) != "skipped,")
      found.push_back(Found{static_cast<size_t>(first), static_cast<size_t>(last + 1), cls});
  }
  return found;
}

// The commands a host gets by calling the factory until it returns NULL;
// `ended` says whether that was at the end of the text's commands.
std::vector<Found> HostWalk(const std::string& text) {
  std::vector<Found> found;
  int offset = 0;
  while (CPosCommandBase* command = PosCommandCreate(text.c_str(), offset)) {
    const CPosCommandSchema* schema = PosCommandGetSchema(command->GetClassType());
    const size_t end = static_cast<size_t>(offset);
    const size_t tag = std::strlen(schema->pszTag);
    // The frame starts at the last opening whose tag matches before the close.
    size_t begin = text.rfind('[', end - tag - 1);
    while (begin != std::string::npos && text.compare(begin, tag, text, end - tag, tag) != 0)
      begin = begin == 0 ? std::string::npos : text.rfind('[', begin - 1);
    found.push_back(Found{begin, end, schema->pszClass});
    PosCommandDelete(command);
  }
  return found;
}

TEST(Decode, TheSampleDecodesCleanly) {
  const std::string sample = ReadSample();
  ASSERT_FALSE(sample.empty());
  std::string report;
  DecodeOptions options;
  options.name = "t";
  EXPECT_EQ(DecodeText(sample, options, report), 0) << report;
  const std::vector<Found> commands = Commands(report);
  EXPECT_EQ(commands.size(), 28u);
  EXPECT_EQ(commands, HostWalk(sample));
  EXPECT_EQ(report.find("error"), std::string::npos);
}

TEST(Decode, ReportsWhatAHostGetsAmidNoise) {
  // Sample commands with noise between them; the noise has no "#", so it
  // makes no frame of its own and a host's walk sees every command.
  const std::string sample = ReadSample();
  std::vector<std::string> commands;
  for (size_t at = 0; at < sample.size();) {
    const size_t eol = sample.find("\r\n", at);
    commands.push_back(sample.substr(at, eol - at));
    at = eol + 2;
  }
  const std::vector<std::string> noise = {
      "", "\r\n", "junk", "[", "]", "[x]", "[[", "][", "[QuitProcess]", "[MiniLabStatus", "  \t"};
  int compared = 0;
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 6; ++i) {
      text += noise[random() % noise.size()];
      text += commands[random() % commands.size()];
      text += noise[random() % noise.size()];
    }
    std::string report;
    DecodeOptions options;
    options.name = "t";
    DecodeText(text, options, report);
    const std::vector<Found> decoded = Commands(report);
    const std::vector<Found> host = HostWalk(text);
    if (report.find("unknown tag") == std::string::npos) {
      EXPECT_EQ(decoded, host) << text;
      ++compared;
    } else {
      // A host stops at a frame with an unknown tag; up to there both agree.
      ASSERT_GE(decoded.size(), host.size()) << text;
      EXPECT_EQ(
          std::vector<Found>(decoded.begin(), decoded.begin() + static_cast<long>(host.size())),
          host)
          << text;
    }
  }
  EXPECT_GT(compared, 100);
}

TEST(Decode, GoesOnWhereAHostStops) {
  // An unknown tag first, then two texts as SaveFile writes them, each
  // ended by a NUL.
  std::string bytes = "[Foo]#x=1#[Foo]\r\n[QuitProcess]#SequenceNumber=1#[QuitProcess]";
  bytes += '\0';
  bytes += "[QuitProcess]#SequenceNumber=2#[QuitProcess]\r\n";
  bytes += '\0';
  std::string report;
  DecodeOptions options;
  options.name = "t";
  EXPECT_EQ(DecodeText(bytes, options, report), 1);
  const std::vector<Found> expected = {{17, 61, "CQuitProcess"}, {62, 106, "CQuitProcess"}};
  EXPECT_EQ(Commands(report), expected) << report;
  EXPECT_NE(report.find("t bytes 0-14: skipped, unknown tag [Foo]"), std::string::npos) << report;
}

TEST(Decode, TakesAnyBytes) {
  std::mt19937 random(5);
  const char alphabet[] = "[]#=\r\n\0\x81\xFFQuitProcessAsc";
  for (int round = 0; round < 500; ++round) {
    std::string text(random() % 200, ' ');
    for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
    for (const bool json : {false, true}) {
      std::string report;
      DecodeOptions options;
      options.json = json;
      const int status = DecodeText(text, options, report);
      EXPECT_TRUE(status == 0 || status == 1);
      // Only clean UTF-8 reaches the terminal: no stray byte, no control
      // character but the line ends (and JSON escapes those it holds).
      std::string lines = report;
      for (char& c : lines)
        if (c == '\n') c = ' ';
      EXPECT_EQ(ShowUtf8(lines), lines);
    }
  }
}

}  // namespace
}  // namespace brivane_cli
