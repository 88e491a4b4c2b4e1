// SPDX-License-Identifier: MIT
#include <brivane/Commands.h>
#include <brivane/PosCommandCreate.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/LogFileReader.h"

namespace {

// Hands each command back through PosCommandDelete rather than plain delete, so every CommandPtr
// in these tests releases what the factory made through the library's own deletion call.
struct Deleter {
  void operator()(CPosCommandBase* c) const { PosCommandDelete(c); }
};
using CommandPtr = std::unique_ptr<CPosCommandBase, Deleter>;

// Offset is passed by reference and is what the tests read back: on success it moves to just past
// the frame's closing tag, and on failure it stays where it was.
CommandPtr Create(const std::string& text, int& offset) {
  return CommandPtr(PosCommandCreate(text.c_str(), offset));
}

// Two passes: SaveMem with a null buffer and size 0 returns the byte count needed. The second call
// fills the buffer, and pop_back drops the last byte of that count, so the string holds just the
// written text ending in \r\n.
std::string Written(CPosCommandBase& command) {
  std::string out(static_cast<size_t>(command.SaveMem(nullptr, 0)), '\0');
  command.SaveMem(&out[0], static_cast<unsigned>(out.size()));
  out.pop_back();
  return out;
}

// The log messages in code page 932.
const std::string kParseStart = "\x83\x52\x83\x7D\x83\x93\x83\x68\x89\xF0\x90\xCD\x8A\x4A\x8E\x6E";
// These constants are compared with log headers byte for byte, so any edit must keep their exact
// bytes.
const std::string kParseDone = "\x83\x52\x83\x7D\x83\x93\x83\x68\x89\xF0\x90\xCD\x8A\xAE\x97\xB9";
const std::string kNoOpening =
    "\x83\x52\x83\x7D\x83\x93\x83\x68\x8A\x4A\x8E\x6E\x88\xCA\x92\x75 [ "
    "\x8C\x9F\x8F\x6F\x83\x47\x83\x89\x81\x5B";
const std::string kNoOpeningEnd =
    "\x83\x52\x83\x7D\x83\x93\x83\x68\x8A\x4A\x8E\x6E\x88\xCA\x92\x75 ] "
    "\x8C\x9F\x8F\x6F\x83\x47\x83\x89\x81\x5B";
const std::string kUnknownTag =
    "\x8E\x77\x92\xE8\x83\x52\x83\x7D\x83\x93\x83\x68\x83\x8A\x83\x58\x83\x67\x82\xC8\x82\xB5";
const std::string kParseError =
    "\x83\x52\x83\x7D\x83\x93\x83\x68\x89\xF0\x90\xCD\x83\x47\x83\x89\x81\x5B";

// Header lines of the captured log, without times and dump lines.
std::vector<std::string> Headers(const std::string& log) {
  std::vector<std::string> out;
  std::string text = brivane_test::WithoutTimes(log);
  // Keeps only the lines ending in \r\n; a final line without \r\n is dropped by the break.
  for (size_t pos = 0; pos < text.size();) {
    size_t eol = text.find("\r\n", pos);
    if (eol == std::string::npos) break;
    // Lines starting with a tab are hex dump lines, as LogsTheWholeFrameAsData shows, so they are
    // left out of the headers.
    if (text[pos] != '\t') out.push_back(text.substr(pos, eol - pos));
    pos = eol + 2;
  }
  return out;
}

// The first call stops at 46, the end of the closing tag (13 + 20 + 13 bytes), before the \r\n.
// The second call reaches the [Foo] frame, whose tag is not registered, so it returns null and
// leaves offset at 46.
TEST(PosCommandCreate, WorkedExample) {
  const std::string text = "[QuitProcess]#VersionOfCommand=1#[QuitProcess]\r\n[Foo]#x=1#[Foo]";
  brivane_test::LogCapture log;
  int offset = 0;
  CommandPtr quit = Create(text, offset);
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->GetClassType(), ctQuitProcess);
  EXPECT_EQ(offset, 46);
  EXPECT_FALSE(Create(text, offset));
  EXPECT_EQ(offset, 46);
  const std::vector<std::string> expected = {
      "[PosCommandCreate.cpp][ 108] " + kParseStart + "[QuitProcess]",
      "[PosCommandCreate.cpp][ 128] " + kParseDone + "[QuitProcess]",
      "[PosCommandCreate.cpp][ 102] " + kUnknownTag + "[Foo]",
  };
  EXPECT_EQ(Headers(log.Text()), expected);
}

TEST(PosCommandCreate, LogsTheWholeFrameAsData) {
  brivane_test::LogCapture log;
  int offset = 0;
  CommandPtr command = Create("xx[MiniLabStatus]#[MiniLabStatus]yy", offset);
  ASSERT_TRUE(command);
  const std::string text = brivane_test::WithoutTimes(log.Text());
  // 32 frame bytes: two dump lines, the first exactly the 69-byte line.
  const std::string first =
      "\t5B 4D 69 6E 69 4C 61 62 53 74 61 74 75 73 5D 23   [MiniLabStatus]#\r\n";
  // 69 = tab 1 + sixteen hex pairs with single spaces 47 + gap 3 + sixteen characters + \r\n 2.
  // The 15-byte second line pads its hex part to the same text column. The xx and yy around the
  // frame appear in neither line.
  ASSERT_EQ(first.size(), 69u);
  EXPECT_NE(text.find(first), std::string::npos);
  EXPECT_NE(text.find("\t5B 4D 69 6E 69 4C 61 62 53 74 61 74 75 73 5D      [MiniLabStatus]\r\n"),
            std::string::npos);
}

TEST(PosCommandCreate, WalksABufferOfCommands) {
  const std::string text =
      "noise\r\n[QuitProcess]#VersionOfCommand=1#[QuitProcess]\r\n"
      "[AscQuitProcess]#Result=0: Success#[AscQuitProcess]\r\n";
  int offset = 0;
  CommandPtr first = Create(text, offset);
  CommandPtr second = Create(text, offset);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetClassType(), ctQuitProcess);
  EXPECT_EQ(second->GetClassType(), ctAscQuitProcess);
  // Each call resumes where the previous frame ended and passes over leading noise, so offset ends
  // two bytes short of the size: the trailing \r\n is never consumed. The third call finds no "["
  // there and logs only that.
  EXPECT_EQ(static_cast<size_t>(offset), text.size() - 2);
  brivane_test::LogCapture log;
  EXPECT_FALSE(Create(text, offset));
  EXPECT_EQ(Headers(log.Text()),
            std::vector<std::string>{"[PosCommandCreate.cpp][ 185] " + kNoOpening});
}

TEST(PosCommandCreate, TagsAreFoundWithoutRegardToCase) {
  int offset = 0;
  // Tag lookup ignores case, but the written text uses the registered spelling. The opening and
  // closing tags must still match each other byte for byte, so the mixed pair on the next test
  // fails.
  CommandPtr lower = Create("[miniLabStatus]#x=1#[miniLabStatus]", offset);
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->GetClassType(), ctMiniLabStatus);
  EXPECT_EQ(Written(*lower), "[MiniLabStatus]#x=1#[MiniLabStatus]\r\n");
  offset = 0;
  EXPECT_FALSE(Create("[MiniLabStatus]#x=1#[miniLabStatus]", offset));
  offset = 0;
  CommandPtr usage = Create("[UPDATEVU+USAGE]#[UPDATEVU+USAGE]", offset);
  ASSERT_TRUE(usage);
  EXPECT_EQ(usage->GetClassType(), ctUpdatePCPUsage);
}

TEST(PosCommandCreate, FramesAndBodies) {
  struct Row {
    const char* text;
    const char* written;  // NULL: no command
  };
  const Row rows[] = {
      {"[QuitProcess]#[QuitProcess]", "[QuitProcess]#[QuitProcess]\r\n"},
      {"[QuitProcess][QuitProcess]", nullptr},
      {"[QuitProcess]x=1[QuitProcess]", nullptr},
      {"[QuitProcess]#a=[x]#[QuitProcess]", "[QuitProcess]#a=[x]#[QuitProcess]\r\n"},
      {"[QuitProcess]#a=[QuitProcess]#[QuitProcess]", "[QuitProcess]#[QuitProcess]\r\n"},
      // A late "#": the body keeps its length and runs into the closing tag.
      {"[QuitProcess]ab#c=1#[QuitProcess]", "[QuitProcess]#c=1#[QuitProcess]\r\n"},
      {"[QuitProcess]a#b=[QuitProcess]", "[QuitProcess]#[QuitProcess]\r\n"},  // "b=[" has no "#"
  };
  for (const Row& row : rows) {
    int offset = 0;
    CommandPtr command = Create(row.text, offset);
    if (!row.written) {
      EXPECT_FALSE(command) << row.text;
      EXPECT_EQ(offset, 0);
      continue;
    }
    ASSERT_TRUE(command) << row.text;
    EXPECT_EQ(Written(*command), row.written) << row.text;
  }
}

TEST(PosCommandCreate, FrameErrorsLogWithoutTag) {
  brivane_test::LogCapture log;
  int offset = 0;
  // A missing "]" and a missing "[" each log their own header with no tag, since none was read,
  // and offset stays 0 through both.
  EXPECT_FALSE(Create("[QuitProcess", offset));
  EXPECT_FALSE(Create("", offset));
  EXPECT_EQ(offset, 0);
  const std::vector<std::string> expected = {
      "[PosCommandCreate.cpp][ 190] " + kNoOpeningEnd,
      "[PosCommandCreate.cpp][ 185] " + kNoOpening,
  };
  EXPECT_EQ(Headers(log.Text()), expected);
}

TEST(PosCommandCreate, ATooLargeBodyFailsAndLogs) {
  // A 5 MiB body makes the factory fail. It logs a parse error naming the tag, and the check reads
  // the raw log bytes rather than a capture.
  std::string text = "[QuitProcess]#" + std::string(5 * 1024 * 1024, 'x') + "#[QuitProcess]";
  int offset = 0;
  EXPECT_FALSE(Create(text, offset));
  EXPECT_EQ(offset, 0);
  const std::string bytes = brivane_test::ReadLogBytes();
  const std::string error = "[PosCommandCreate.cpp][ 122] " + kParseError + "[QuitProcess]";
  EXPECT_NE(bytes.find(error), std::string::npos);
}

TEST(PosCommandCreate, FromClassType) {
  // Round trip for every type: a default command is written, then parsed again, giving the same
  // type, with offset stopping before the \r\n that Written keeps.
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    CommandPtr command(PosCommandCreate(static_cast<tagClassType>(type)));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->GetClassType(), type);
    int offset = 0;
    std::string text = Written(*command);
    CommandPtr again = Create(text, offset);
    ASSERT_TRUE(again) << text;
    EXPECT_EQ(again->GetClassType(), type);
    EXPECT_EQ(static_cast<size_t>(offset), text.size() - 2);
  }
  // 28 is one past the last type the registry table checks, and -1 lies below the first; both give
  // null. A null pointer must also be accepted by PosCommandDelete.
  EXPECT_FALSE(PosCommandCreate(static_cast<tagClassType>(28)));
  EXPECT_FALSE(PosCommandCreate(static_cast<tagClassType>(-1)));
  PosCommandDelete(nullptr);
}

TEST(PosCommandCreate, RegistryTable) {
  struct Row {
    tagClassType type;
    const char* tag;
    const char* (*tagS)();
    tagClassType (*typeS)();
  };
// ROW turns each entry of the class list into a Row with its type, tag and static accessors, so
// the rows follow the list's order and row i must have type i.
#define ROW(Class, ct, tag) {ct, tag, &Class::GetTagKeyS, &Class::GetClassTypeS},
  const Row rows[] = {BRIVANE_COMMAND_CLASSES(ROW)};
#undef ROW
  ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), 28u);
  // Spot checks against the protocol's own table.
  EXPECT_STREQ(rows[2].tag, "[UpdateVU+]");
  EXPECT_STREQ(rows[12].tag, "[NotifyMinilabStatus]");
  EXPECT_EQ(ctAscSetOrderInfo, 27);
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(rows[i].type, i);
    EXPECT_STREQ(rows[i].tagS(), rows[i].tag);
    EXPECT_EQ(rows[i].typeS(), rows[i].type);
    CommandPtr command(PosCommandCreate(rows[i].type));
    EXPECT_STREQ(command->GetTagKey(), rows[i].tag);
  }
  // A command built directly and used through a base reference must report the same type and tag
  // as the static accessors.
  CAscReleaseOrder automatic;
  CPosCommandBase& base = automatic;
  EXPECT_EQ(base.GetClassType(), 21);
  EXPECT_STREQ(base.GetTagKey(), "[AscReleaseOrder]");
}

// The factory's cost must not blow up on hostile texts; correctness of the
// result on them is what a test can check.
TEST(PosCommandCreate, HostileTexts) {
  std::string tags;
  // About 1 MiB of distinct tags, none repeated, so no frame can close and the factory returns
  // null. The failure leaves offset at 0, so the next search starts over and finds the appended
  // frame at the very end, with offset reaching the size.
  for (int i = 0; tags.size() < 1024 * 1024; ++i) tags += "[a" + std::to_string(i) + "]";
  int offset = 0;
  EXPECT_FALSE(Create(tags, offset));
  tags += "[QuitProcess]#[QuitProcess]";
  CommandPtr command = Create(tags, offset);
  ASSERT_TRUE(command);
  EXPECT_EQ(static_cast<size_t>(offset), tags.size());

  std::string keys = "[QuitProcess]#";
  // 100000 key=value pairs, each followed by "#", all end up as params.
  for (int i = 0; i < 100000; ++i) keys += "k" + std::to_string(i) + "=" + std::to_string(i) + "#";
  keys += "[QuitProcess]";
  offset = 0;
  CommandPtr many = Create(keys, offset);
  ASSERT_TRUE(many);
  EXPECT_EQ(many->GetParams().GetSize(), 100000);
}

}  // namespace
