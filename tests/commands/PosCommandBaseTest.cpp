// SPDX-License-Identifier: MIT
#include <brivane/Commands.h>
#include <brivane/PosCommandCreate.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/LogFileReader.h"

namespace {

// A command with the quit answer's tag that opens the protected members to
// the tests (the real classes cannot be derived from).
class QuitAnswer : public CPosCommandBase {
 public:
  ~QuitAnswer() override = default;
  tagClassType GetClassType() override { return ctAscQuitProcess; }
  const char* GetTagKey() override { return "[AscQuitProcess]"; }
  using CPosCommandBase::LoadMem;
  using CPosCommandBase::m_params;
  using CPosCommandBase::ToString;
};

const char kQuitText[] =
    "[AscQuitProcess]#VersionOfCommand=1#SequenceNumber=12#[AscQuitProcess]\r\n";

TEST(PosCommandBase, SaveMemSizesAndPrefixes) {
  QuitAnswer empty;
  EXPECT_EQ(empty.SaveMem(nullptr, 0), 36);

  QuitAnswer command;
  command.m_params.SetData("VersionOfCommand", "1");
  command.m_params.SetData("SequenceNumber", "12");
  ASSERT_EQ(command.SaveMem(nullptr, 0), 73);
  ASSERT_EQ(sizeof(kQuitText), 73u);

  struct Row {
    unsigned size;
    std::string expected;  // what the buffer holds up to its NUL
  };
  const std::string whole(kQuitText);
  const Row rows[] = {
      {73, whole},
      {72, whole.substr(0, 70)},  // no room for CR LF and NUL
      {71, whole.substr(0, 70)},
      {70, whole.substr(0, 54)},  // the closing tag does not fit
      {55, whole.substr(0, 36)},  // second pair needs one spare byte
      {56, whole.substr(0, 54)},
      {18, whole.substr(0, 17)},  // the tag and "#" alone
  };
  for (const Row& row : rows) {
    std::string buffer(80, '\x7F');
    EXPECT_EQ(command.SaveMem(&buffer[0], row.size), 73) << row.size;
    EXPECT_EQ(std::string(buffer.c_str()), row.expected) << row.size;
    EXPECT_EQ(buffer.find_first_not_of('\x7F', row.size), std::string::npos)
        << "wrote past the size";
  }
  for (unsigned size : {0u, 1u, 17u}) {
    std::string buffer(80, '\x7F');
    command.SaveMem(&buffer[0], size);
    EXPECT_EQ(buffer, std::string(80, '\x7F')) << size;
  }
}

TEST(PosCommandBase, SaveMemLogsOnlyWithABuffer) {
  QuitAnswer command;
  command.m_params.SetData("VersionOfCommand", "1");
  command.m_params.SetData("SequenceNumber", "12");
  brivane_test::LogCapture none;
  command.SaveMem(nullptr, 0);
  EXPECT_EQ(none.Text(), "");

  brivane_test::LogCapture one;
  char buffer[73];
  command.SaveMem(buffer, sizeof buffer);
  const std::string text = brivane_test::WithoutTimes(one.Text());
  // "コマンド文字列作成完了" in code page 932, then the tag, then the dump.
  const std::string header =
      "[PosCommandBase.cpp][ 166] "
      "\x83\x52\x83\x7D\x83\x93\x83\x68\x95\xB6\x8E\x9A\x97\xF1\x8D\xEC\x90\xAC\x8A\xAE\x97\xB9"
      "[AscQuitProcess]\r\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  EXPECT_EQ(text.substr(header.size(), 50), "\t5B 41 73 63 51 75 69 74 50 72 6F 63 65 73 73 5D  ");
  // 73 bytes: five dump lines, the last with the one NUL.
  size_t lines = 0;
  for (size_t p = header.size(); (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 5u);
}

TEST(PosCommandBase, LoadMem) {
  QuitAnswer command;
  EXPECT_EQ(command.LoadMem("", 0), 1);
  EXPECT_EQ(command.m_params.GetSize(), 0);
  EXPECT_EQ(command.LoadMem("a=1#b=2#", 8), 1);
  EXPECT_EQ(command.LoadMem("c=3#B=9#", 8), 1);
  ASSERT_EQ(command.m_params.GetSize(), 3);
  EXPECT_STREQ(command.m_params.PairAt(1).m_strKey, "b");
  EXPECT_STREQ(command.m_params.PairAt(1).m_strValue, "9");
  EXPECT_EQ(command.LoadMem(nullptr, 4), 0);
  EXPECT_EQ(command.LoadMem("x=1#", -1), 0);
}

TEST(PosCommandBase, LoadMemFailsWhenTheBodyPassesTheScratchHeap) {
  QuitAnswer command;
  std::string body(5 * 1024 * 1024, 'x');
  EXPECT_EQ(command.LoadMem(body.data(), static_cast<int>(body.size())), 0);
  EXPECT_EQ(command.m_params.GetSize(), 0);
  body.assign(4 * 1024 * 1024, 'x');
  body += "#k=v#";
  EXPECT_EQ(command.LoadMem(body.data(), static_cast<int>(body.size())), 1);
  EXPECT_STREQ(command.m_params.GetData("k"), "v");
}

TEST(PosCommandBase, SaveFile) {
  QuitAnswer command;
  command.m_params.SetData("VersionOfCommand", "1");
  command.m_params.SetData("SequenceNumber", "12");
  const std::string dir = std::string(std::getenv("TEMP")) + "/savefile";
  std::filesystem::create_directory(dir);
  const std::string path = dir + "/quit.txt";
  brivane_test::LogCapture log;
  ASSERT_EQ(command.SaveFile(path.c_str()), 73);
  std::ifstream in(path, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, std::string(kQuitText, sizeof kQuitText));  // ends with CR LF NUL
  const std::string logged = log.Text();
  EXPECT_EQ(logged.find("[ 166]"), logged.rfind("[ 166]")) << "exactly one entry";
  EXPECT_NE(logged.find("[ 166]"), std::string::npos);

  EXPECT_EQ(command.SaveFile((dir + "/missing/quit.txt").c_str()), -1);
  EXPECT_EQ(command.SaveFile(nullptr), -1);
}

TEST(PosCommandBase, ToString) {
  QuitAnswer command;
  EXPECT_STREQ(command.ToString(static_cast<const char*>(nullptr)), "");
  EXPECT_STREQ(command.ToString("abc"), "abc");
  EXPECT_STREQ(command.ToString(static_cast<const unsigned short*>(nullptr)), "");
  // "写真" (photograph) in UTF-16 and in code page 932.
  const unsigned short photo[] = {0x5199, 0x771F, 0};
  EXPECT_STREQ(command.ToString(photo), "\x8E\xCA\x90\x5E");
  const unsigned short ascii[] = {'O', 'K', 0};
  EXPECT_STREQ(command.ToString(ascii), "OK");
  const unsigned short empty[] = {0};
  EXPECT_STREQ(command.ToString(empty), "");
}

// As the Windows conversion without flags: each unit that code page 932
// cannot hold becomes '?' and the rest converts, on every back-end alike.
TEST(PosCommandBase, ToStringMarksUnitsItCannotConvert) {
  QuitAnswer command;
  const struct {
    std::vector<unsigned short> text;  // without its NUL
    const char* expected;
  } rows[] = {
      {{'A', 0xD800, 'B'}, "A?B"},                      // lone high surrogate
      {{'A', 0xDC00, 'B'}, "A?B"},                      // lone low surrogate
      {{0xDE00, 'A'}, "?A"},                            // low surrogate first
      {{'A', 'B', 0xD83D}, "AB?"},                      // trailing high surrogate
      {{0xD800, 0xD800, 'C'}, "??C"},                   // two high surrogates
      {{'A', 0xD83D, 0xDE00, 'B'}, "A??B"},             // a pair the code page lacks
      {{0x5199, 0xD800, 0x771F}, "\x8E\xCA?\x90\x5E"},  // between double-byte characters
      {{0x0E01, 'x'}, "?x"},                            // a character the code page lacks
  };
  for (const auto& row : rows) {
    std::vector<unsigned short> text = row.text;
    text.push_back(0);
    EXPECT_EQ(std::string(command.ToString(text.data())), row.expected) << text.size();
  }
}

}  // namespace
