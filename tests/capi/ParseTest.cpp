// SPDX-License-Identifier: MIT
// brv_parse against the C++ factory: the same commands, offsets and log
// entries on the sample and on random and hostile texts, and the statuses
// for what yields no command.
#include <brivane/Brivane.h>
#include <brivane/brivane_c.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capi/CInterfaceTestSupport.h"
#include "support/LogFileReader.h"

namespace {

using brivane_test::CCommand;
using brivane_test::Text;

// One step of a walk: where the command ended and its text written back.
struct Step {
  size_t offset;
  std::string text;
  bool operator==(const Step& other) const { return offset == other.offset && text == other.text; }
};

std::string CppText(CPosCommandBase& command) {
  std::string text(static_cast<size_t>(command.SaveMem(nullptr, 0)), '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(text.size()));
  text.pop_back();
  return text;
}

// The walk a C++ host makes over NUL-terminated text.
std::vector<Step> CppWalk(const std::string& text) {
  std::vector<Step> steps;
  int offset = 0;
  while (CPosCommandPtr<> command{PosCommandCreate(text.c_str(), offset)})
    steps.push_back({static_cast<size_t>(offset), CppText(*command)});
  return steps;
}

// The same walk through brv_parse over the first `length` bytes, which need
// no NUL after them (the copy has none, so a read beyond is caught); the walk
// must end without a command and with the offset where it was.
std::vector<Step> CWalk(const std::string& text, size_t length) {
  const std::vector<char> bytes(text.begin(), text.begin() + static_cast<long>(length));
  std::vector<Step> steps;
  size_t offset = 0;
  for (;;) {
    brv_command* out = reinterpret_cast<brv_command*>(&offset);  // must become NULL
    const size_t before = offset;
    const brv_status status = brv_parse(bytes.data(), length, &offset, &out);
    if (status != BRV_OK) {
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(offset, before);
      EXPECT_NE(brv_last_error()->message[0], '\0');
      return steps;
    }
    CCommand command(out);
    steps.push_back({offset, Text(out)});
  }
}

TEST(ParseWalk, SampleGivesTheFactorysCommandsAndOffsets) {
  const std::string sample = brivane_test::Sample();
  const std::vector<Step> expected = CppWalk(sample);
  EXPECT_EQ(expected.size(), 28u);
  EXPECT_EQ(CWalk(sample, sample.size()), expected);
}

// Texts put together from tags, frame bytes, noise, NULs and lead bytes.
std::string RandomText(std::mt19937& random) {
  static const char* const kPieces[] = {"[QuitProcess]",
                                        "[quitprocess]",
                                        "[AscQuitProcess]",
                                        "[MiniLabStatus]",
                                        "[Foo]",
                                        "#",
                                        "=",
                                        "VersionOfCommand=1#",
                                        "SequenceNumber=0#",
                                        "[",
                                        "]",
                                        "\r\n",
                                        "x",
                                        "\x81",
                                        "\x81[",
                                        "\x00",
                                        "[QuitProcess]#SequenceNumber=5#[QuitProcess]",
                                        "[]#[]",
                                        "[a]#[a]"};
  const size_t count = sizeof kPieces / sizeof kPieces[0];
  std::string text;
  const int pieces = static_cast<int>(random() % 24);
  for (int i = 0; i < pieces; ++i) {
    const char* piece = kPieces[random() % count];
    text += *piece ? std::string(piece) : std::string(1, '\0');
  }
  return text;
}

TEST(ParseWalk, RandomAndHostileTextsGiveTheFactorysCommands) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(random);
    // The factory reads up to the first NUL; brv_parse must stop there too.
    ASSERT_EQ(CWalk(text, text.size()), CppWalk(text)) << testing::PrintToString(text);
    // A length inside the text ends it as a NUL there would.
    const size_t cut = text.empty() ? 0 : random() % text.size();
    ASSERT_EQ(CWalk(text, cut), CppWalk(text.substr(0, cut))) << testing::PrintToString(text);
  }
}

TEST(ParseWalk, LogsWhatTheFactoryLogs) {
  // Three commands and the failed search after them: small enough for the ring.
  const std::string sample = brivane_test::Sample();
  size_t end = 0;
  for (int line = 0; line < 3; ++line) end = sample.find("\r\n", end) + 2;
  const std::string text = sample.substr(0, end) + "[Foo]#x=1#[Foo]";
  int offset = 0;
  const brivane_test::LogCapture cppLog;
  while (CPosCommandPtr<> command{PosCommandCreate(text.c_str(), offset)}) {
  }
  const std::string cpp = cppLog.Text();

  const brivane_test::LogCapture cLog;
  size_t at = 0;
  brv_command* command = nullptr;
  while (brv_parse(text.data(), text.size(), &at, &command) == BRV_OK) brv_command_free(command);
  EXPECT_EQ(brv_last_error()->status, BRV_UNKNOWN_TAG);
  EXPECT_NE(cpp.find("[Foo]"), std::string::npos);
  EXPECT_EQ(brivane_test::WithoutTimes(cLog.Text()), brivane_test::WithoutTimes(cpp));
}

TEST(Parse, StatusesAndOffsets) {
  struct Case {
    const char* text;
    size_t start;
    brv_status status;
    size_t offset;  // after the call
  };
  const Case cases[] = {
      {"", 0, BRV_INCOMPLETE, 0},
      {"noise only", 3, BRV_INCOMPLETE, 3},
      {"[QuitProcess", 0, BRV_INCOMPLETE, 0},
      {"[QuitProcess][QuitProcess]", 0, BRV_INCOMPLETE, 0},
      {"\r\n[QuitProcess]#[QuitProcess]\r\n", 0, BRV_OK, 29},
      {"[QuitProcess]#[QuitProcess][AscQuitProcess]#Result=x#[AscQuitProcess]", 27, BRV_OK, 69},
      {"[QuitProcess]#[QuitProcess]", 27, BRV_INCOMPLETE, 27},
      {"[Foo]#x=1#[Foo][QuitProcess]#[QuitProcess]", 0, BRV_UNKNOWN_TAG, 0},
  };
  for (const Case& c : cases) {
    size_t offset = c.start;
    brv_command* out = nullptr;
    EXPECT_EQ(brv_parse(c.text, std::string(c.text).size(), &offset, &out), c.status) << c.text;
    EXPECT_EQ(brv_last_error()->status, c.status) << c.text;
    EXPECT_EQ(offset, c.offset) << c.text;
    EXPECT_EQ(out != nullptr, c.status == BRV_OK) << c.text;
    brv_command_free(out);
  }
}

TEST(Parse, AnOffsetBeyondTheLengthIsRefused) {
  const char text[] = "[QuitProcess]#[QuitProcess]";
  size_t offset = 5;
  brv_command* out = nullptr;
  EXPECT_EQ(brv_parse(text, 4, &offset, &out), BRV_BAD_ARGUMENT);
  EXPECT_EQ(offset, 5u);
  EXPECT_EQ(brv_parse(text, 5, &offset, &out), BRV_INCOMPLETE);
}

TEST(Parse, ABodyBeyondTheCommandsHeapFailsToLoad) {
  const std::string text = "[QuitProcess]#Big=" + std::string(6 << 20, 'x') + "#[QuitProcess]";
  size_t offset = 0;
  brv_command* out = nullptr;
  EXPECT_EQ(brv_parse(text.data(), text.size(), &offset, &out), BRV_LOAD_FAILED);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(offset, 0u);
}

TEST(Parse, AFullSharedHeapIsNoMemory) {
  std::vector<CCommand> commands;
  brv_command* out = nullptr;
  while (commands.size() < 1000000 && brv_command_new(ctQuitProcess, &out) == BRV_OK)
    commands.emplace_back(out);
  EXPECT_EQ(brv_last_error()->status, BRV_NO_MEMORY);
  EXPECT_EQ(out, nullptr);
  const std::string text = "[QuitProcess]#[QuitProcess]";
  size_t offset = 0;
  EXPECT_EQ(brv_parse(text.data(), text.size(), &offset, &out), BRV_NO_MEMORY);
  commands.clear();
  EXPECT_EQ(brv_parse(text.data(), text.size(), &offset, &out), BRV_OK);
  brv_command_free(out);
}

}  // namespace
