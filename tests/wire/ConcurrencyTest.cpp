// SPDX-License-Identifier: MIT
#include <brivane/Commands.h>
#include <brivane/PosCommandCreate.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/LogFileReader.h"

namespace {

// Threads parse their own texts, build, write and delete commands at once.
// Every log entry in the ring afterwards must be whole: a parse entry's dump
// lines spell exactly the frame of the thread that wrote it.
TEST(Concurrency, ThreadsParseWriteAndLogAtOnce) {
  const int kThreads = 4;
  const int kRounds = 300;
  std::vector<std::string> frames;
  for (int t = 0; t < kThreads; ++t)
    frames.push_back("[QuitProcess]#VersionOfCommand=" + std::to_string(t + 1) +
                     "#SequenceNumber=" + std::string(20 + t * 7, char('a' + t)) +
                     "#[QuitProcess]");
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string text = "noise" + frames[t] + "\r\n" + frames[t];
      for (int round = 0; round < kRounds; ++round) {
        int offset = 0;
        CPosCommandBase* a = PosCommandCreate(text.c_str(), offset);
        CPosCommandBase* b = PosCommandCreate(text.c_str(), offset);
        CPosCommandBase* c = PosCommandCreate(ctAscQuitProcess);
        if (!a || !b || !c || static_cast<size_t>(offset) != text.size()) ++failures[t];
        std::string out(static_cast<size_t>(b ? b->SaveMem(nullptr, 0) : 1), '\0');
        if (b) b->SaveMem(&out[0], static_cast<unsigned>(out.size()));
        if (out.compare(0, frames[t].size(), frames[t]) != 0) ++failures[t];
        PosCommandDelete(a);
        PosCommandDelete(b);
        PosCommandDelete(c);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;

  // The ring holds the newest lap from 0 to the write offset and, after it,
  // the rest of the previous lap; both hold whole entries but at their cut.
  const std::string bytes = brivane_test::ReadLogBytes();
  const uint32_t end = brivane_test::LogOffset(bytes);
  const std::string older = bytes.substr(end + 1, bytes.find('\0', end + 1) - end - 1);
  size_t checked = 0;
  for (const std::string& text : {older, bytes.substr(0, end)}) {
    for (size_t pos = text.find("[ 108] "); pos != std::string::npos;
         pos = text.find("[ 108] ", pos + 1)) {
      size_t line = text.find("\r\n", pos) + 2;
      std::string spelled;
      while (line < text.size() && text[line] == '\t') {
        size_t eol = text.find("\r\n", line);
        if (eol == std::string::npos) break;
        spelled += text.substr(line + 51, eol - line - 51);
        line = eol + 2;
      }
      if (line >= text.size()) break;  // the entry may go on past this stretch
      bool known = false;
      for (const std::string& frame : frames) known = known || spelled == frame;
      EXPECT_TRUE(known) << "torn entry: " << spelled;
      ++checked;
    }
  }
  EXPECT_GT(checked, 10u);
}

}  // namespace
