// SPDX-License-Identifier: MIT
// brv_scan and the C reader: the walk of the C++ reader, one item a call,
// whatever the text and however a stream is cut.
#include <brivane/Brivane.h>
#include <brivane/brivane_c.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capi/CInterfaceTestSupport.h"

namespace {

using brivane_test::CCommand;

// A command by where it ends and its written text, a skipped stretch by its
// record: the words both walks are compared in.
std::string CommandItem(unsigned long long end, brv_command* command) {
  // The end is written as a plain decimal number, so WithoutEnds can replace it with "0" and a
  // reader item, which carries no end, compares equal.
  return "command to " + std::to_string(end) + " " +
         brivane_test::Filled([command](char* buf, size_t size, size_t* needed) {
           return brv_command_write(command, buf, size, needed);
         });
}

std::string SkippedItem(unsigned long long begin, unsigned long long end, const char* reason,
                        const char* tag) {
  return "skipped " + std::to_string(begin) + "-" + std::to_string(end) + " " + reason + " '" +
         tag + "'";
}

// The C++ reader's walk of the whole text.
std::vector<std::string> CppWalk(const std::string& text) {
  // Indexed by item.nReason, so the order must follow the numeric values of the psr reasons, and
  // the words must be those brv_scan puts in skip->reason, since both walks are compared as text.
  static const char* const kReasons[] = {"no-frame", "unknown-tag", "not-created", "too-long"};
  CPosCommandReader reader;
  reader.Feed(text.data(), text.size());
  // Finish comes before Next: as the maximum-frame test shows, a frame still waiting for more
  // input is only given out once the reader knows the input has ended.
  reader.Finish();
  std::vector<std::string> items;
  CPosReaderItem item;
  while (reader.Next(item) == prsItem) {
    if (item.bCommand) {
      // Relies on a brv_command handle being the C++ command pointer, so CCommand takes ownership
      // and frees it through the C interface.
      CCommand command(reinterpret_cast<brv_command*>(item.pCommand));
      items.push_back(CommandItem(item.nEnd, command.get()));
    } else {
      // Only unknown-tag and not-created skips render a tag; the others render '', so brv_scan
      // must report an empty tag for them.
      const bool frame = item.nReason == psrUnknownTag || item.nReason == psrNotCreated;
      items.push_back(SkippedItem(item.nBegin, item.nEnd, kReasons[item.nReason],
                                  frame ? item.strTag.c_str() : ""));
    }
  }
  return items;
}

// The walk through brv_scan, on a copy without a NUL after it, so that a
// read beyond the text is caught.
std::vector<std::string> ScanWalk(const std::string& text) {
  const std::vector<char> bytes(text.begin(), text.end());
  std::vector<std::string> items;
  for (size_t offset = 0;;) {
    brv_command* command = nullptr;
    const brv_skip* skip = nullptr;
    const size_t before = offset;
    // An empty vector may give a null data pointer, which brv_scan refuses even with length 0 (see
    // NullPointers); "" gives a valid pointer.
    const char* data = bytes.empty() ? "" : bytes.data();
    const brv_status status = brv_scan(data, bytes.size(), &offset, &command, &skip);
    // The walk ends only on INCOMPLETE, and that status must leave the offset where it was.
    if (status == BRV_INCOMPLETE) {
      EXPECT_EQ(offset, before);
      return items;
    }
    if (status == BRV_OK) {
      CCommand owned(command);
      EXPECT_EQ(skip, nullptr);
      items.push_back(CommandItem(offset, command));
    } else if (status == BRV_SKIPPED) {
      EXPECT_EQ(command, nullptr);
      items.push_back(SkippedItem(skip->begin, skip->end, skip->reason, skip->tag));
      // After a skip, the offset moves to the skip's end.
      EXPECT_EQ(offset, skip->end);
    } else {
      ADD_FAILURE() << brv_status_name(status) << ": " << brv_last_error()->message;
      return items;
    }
    // Guards against an endless loop if a call succeeds without moving the offset.
    if (offset <= before) {
      ADD_FAILURE() << "the walk did not move";
      return items;
    }
  }
}

// The C reader's walk with the stream cut at `cuts`.
std::vector<std::string> CReaderWalk(const std::string& text, const std::vector<size_t>& cuts) {
  brv_reader* reader = nullptr;
  EXPECT_EQ(brv_reader_new(0, &reader), BRV_OK);
  std::vector<std::string> items;
  // Drains the reader until it reports INCOMPLETE; any other non-item status counts as a failure
  // and also stops the drain.
  auto take = [reader, &items] {
    for (;;) {
      brv_command* command = nullptr;
      const brv_skip* skip = nullptr;
      const brv_status status = brv_reader_next(reader, &command, &skip);
      if (status == BRV_OK) {
        CCommand owned(command);
        items.push_back(CommandItem(0, command));
      } else if (status == BRV_SKIPPED) {
        items.push_back(SkippedItem(skip->begin, skip->end, skip->reason, skip->tag));
      } else {
        EXPECT_EQ(status, BRV_INCOMPLETE);
        return;
      }
    }
  };
  // Cuts must rise and stay within the text. For a 10-byte text with cuts 2, 5 and 9, the pieces
  // fed are 2, 3 and 4 bytes, each followed by a drain, and the last byte is fed below.
  size_t fed = 0;
  for (size_t cut : cuts) {
    EXPECT_EQ(brv_reader_feed(reader, text.data() + fed, cut - fed), BRV_OK);
    fed = cut;
    take();
  }
  // The rest after the last cut, possibly empty, is fed; then finish and a final drain give out
  // whatever was still pending.
  EXPECT_EQ(brv_reader_feed(reader, text.data() + fed, text.size() - fed), BRV_OK);
  EXPECT_EQ(brv_reader_finish(reader), BRV_OK);
  take();
  brv_reader_free(reader);
  return items;
}

// The reader gives no end offsets for commands: compare without them.
std::vector<std::string> WithoutEnds(std::vector<std::string> items) {
  // "command to 42 [..." becomes "command to 0 [...": the digits from position 11 up to the next
  // space are replaced.
  for (std::string& item : items)
    if (item.compare(0, 11, "command to ") == 0) item.replace(11, item.find(' ', 11) - 11, "0");
  return items;
}

std::string RandomText(std::mt19937& rng) {
  static const char* const kPieces[] = {
      "[QuitProcess]",   "#", "k=v#", "[a1]", "[[x]", "[", "]", " ", "\r\n", "[Foo]", "z", "\0",
      "[AscQuitProcess]"};
  std::string text;
  // Between 0 and 49 pieces. The "\0" piece is an empty C string, so the check below appends a
  // single NUL for it.
  for (int i = static_cast<int>(rng() % 50); i > 0; --i) {
    const char* piece = kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
    text += *piece ? std::string(piece) : std::string(1, '\0');
  }
  return text;
}

TEST(Scan, WalksAsTheReaderDoes) {
  std::vector<std::string> texts = {brivane_test::Sample(), "",
                                    "noise [Foo]#x=1#[Foo] [QuitProcess]#k=1#[QuitProcess] [a"};
  std::mt19937 rng(5);
  for (int i = 0; i < 500; ++i) texts.push_back(RandomText(rng));
  for (const std::string& text : texts) {
    // brv_scan stops at the first NUL, as brv_parse does.
    const std::string untilNul = text.substr(0, text.find('\0'));
    // ScanWalk gets the whole text, NULs included, while the C++ reader gets only the part before
    // the first NUL.
    ASSERT_EQ(ScanWalk(text), CppWalk(untilNul)) << text;
  }
}

TEST(Scan, Statuses) {
  // The unknown frame takes 13 bytes, two spaces follow, and the 27-byte QuitProcess frame ends at
  // 42; two trailing spaces leave nothing complete.
  const std::string text = "[Foo]#x#[Foo]  [QuitProcess]#[QuitProcess]  ";
  size_t offset = 0;
  brv_command* command = nullptr;
  const brv_skip* skip = nullptr;
  ASSERT_EQ(brv_scan(text.data(), text.size(), &offset, &command, &skip), BRV_SKIPPED);
  EXPECT_EQ(std::string(skip->reason) + " " + skip->tag, "unknown-tag [Foo]");
  // A skip is also recorded in the last-error record, with its own status.
  EXPECT_EQ(brv_last_error()->status, BRV_SKIPPED);
  ASSERT_EQ(brv_scan(text.data(), text.size(), &offset, &command, &skip), BRV_OK);
  CCommand owned(command);
  EXPECT_EQ(offset, 42u);
  EXPECT_EQ(brv_scan(text.data(), text.size(), &offset, &command, &skip), BRV_INCOMPLETE);
  // One past the length is refused.
  offset = text.size() + 1;
  EXPECT_EQ(brv_scan(text.data(), text.size(), &offset, &command, &skip), BRV_BAD_ARGUMENT);
}

TEST(Scan, NullPointers) {
  size_t offset = 0;
  brv_command* command = nullptr;
  const brv_skip* skip = nullptr;
  // Each null pointer is refused, even when the length is zero.
  EXPECT_EQ(brv_scan(nullptr, 0, &offset, &command, &skip), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_scan("", 0, nullptr, &command, &skip), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_scan("", 0, &offset, nullptr, &skip), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_scan("", 0, &offset, &command, nullptr), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_new(0, nullptr), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_feed(nullptr, "x", 1), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_next(nullptr, &command, &skip), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_finish(nullptr), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_reset(nullptr), BRV_BAD_ARGUMENT);
  // Freeing a null reader must be accepted.
  brv_reader_free(nullptr);
  brv_reader* reader = nullptr;
  ASSERT_EQ(brv_reader_new(0, &reader), BRV_OK);
  // Null data is refused only when the length is non-zero.
  EXPECT_EQ(brv_reader_feed(reader, nullptr, 1), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_feed(reader, nullptr, 0), BRV_OK);
  EXPECT_EQ(brv_reader_next(reader, nullptr, &skip), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_reader_next(reader, &command, nullptr), BRV_BAD_ARGUMENT);
  brv_reader_free(reader);
}

TEST(Reader, AnyCutGivesTheWalkOfTheWholeText) {
  std::mt19937 rng(11);
  for (int i = 0; i < 500; ++i) {
    const std::string text = i == 0 ? brivane_test::Sample() : RandomText(rng);
    std::vector<size_t> cuts;
    // The first cut falls at 0 to 3, and each later one comes 1 to 6 bytes further on, all before
    // the end of the text.
    for (size_t at = rng() % 4; at < text.size(); at += 1 + rng() % 6) cuts.push_back(at);
    ASSERT_EQ(CReaderWalk(text, cuts), WithoutEnds(CppWalk(text))) << text;
  }
}

TEST(Reader, FinishResetAndMaximumFrame) {
  brv_reader* reader = nullptr;
  // The maximum frame is 40 bytes, while longFrame is 13 + 3 + 50 + 1 + 13 = 80 bytes.
  ASSERT_EQ(brv_reader_new(40, &reader), BRV_OK);
  const std::string longFrame = "[QuitProcess]#k=" + std::string(50, 'x') + "#[QuitProcess]";
  ASSERT_EQ(brv_reader_feed(reader, longFrame.data(), longFrame.size()), BRV_OK);
  brv_command* command = nullptr;
  const brv_skip* skip = nullptr;
  EXPECT_EQ(brv_reader_next(reader, &command, &skip), BRV_INCOMPLETE);
  ASSERT_EQ(brv_reader_finish(reader), BRV_OK);
  // Once finished, the reader refuses further input.
  EXPECT_EQ(brv_reader_feed(reader, "x", 1), BRV_BAD_ARGUMENT);
  ASSERT_EQ(brv_reader_next(reader, &command, &skip), BRV_SKIPPED);
  EXPECT_STREQ(skip->reason, "too-long");
  EXPECT_EQ(skip->begin, 0u);
  EXPECT_EQ(brv_reader_next(reader, &command, &skip), BRV_INCOMPLETE);
  // Reset lets the same reader take a new stream after finish.
  ASSERT_EQ(brv_reader_reset(reader), BRV_OK);
  const std::string quit = "[QuitProcess]#[QuitProcess]";
  ASSERT_EQ(brv_reader_feed(reader, quit.data(), quit.size()), BRV_OK);
  ASSERT_EQ(brv_reader_finish(reader), BRV_OK);
  ASSERT_EQ(brv_reader_next(reader, &command, &skip), BRV_OK);
  // The test expects 18 as the class type of [QuitProcess].
  EXPECT_EQ(brv_command_class_type(command), 18);
  brv_command_free(command);
  brv_reader_free(reader);
}

}  // namespace
