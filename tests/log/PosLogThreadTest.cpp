// SPDX-License-Identifier: MIT
// Entries written by several threads at once stand whole in the ring.
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogTestSupport.h"
#include "log/PosLogFile.h"

namespace {

using namespace logtest;

// Four threads write 200 entries each, 800 in all. Each entry is one header line and three dump
// lines, so the image must hold exactly 3200 lines.
constexpr int kThreads = 4;
constexpr int kEntriesPerThread = 200;
// Three dump lines per entry: two full, one of 8 bytes.
constexpr size_t kDumpBytes = 40;
// Large enough that nothing wraps.
constexpr uint32_t kBigView = 1u << 20;

// Each thread's dump is 40 copies of its own letter ('A' for thread 0), so any dump line shows
// which thread wrote it.
std::string ThreadData(int thread) {
  return std::string(kDumpBytes, static_cast<char>('A' + thread));
}

// Splits at CR LF. Text left after the last CR LF fails the expectation, but the lines found so
// far are still returned.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line";
  return lines;
}

TEST(PosLogThreads, EntriesNeverInterleave) {
  TempDir dir;
  {
    // The inner block ends the log's lifetime before the file is read back.
    CPosLogFile log(kBigView, "threads.Log");
    ASSERT_TRUE(log.IsOpen());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&log, t] {
        const std::string data = ThreadData(t);
        for (int i = 0; i < kEntriesPerThread; ++i) {
          const std::string message = std::to_string(t) + " " + std::to_string(i);
          log.Write("t", t, message.c_str(), data.data(), static_cast<DWORD>(data.size()));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  const std::string image = ReadAll(dir.File("threads.Log"));
  // Nothing wraps in this view, so the text before the stored offset is everything written, in
  // order.
  const std::vector<std::string> lines = SplitLines(image.substr(0, StoredOffset(image, kBigView)));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kEntriesPerThread * 4));

  std::map<int, int> nextIndex;
  // Headers must sit at every fourth line. A line from another thread slipped into an entry would
  // shift them and fail the parse or the dump checks below.
  for (size_t i = 0; i < lines.size(); i += 4) {
    // The prefix "[t][   0] " has the same length for every one-digit thread, so what remains is
    // "<thread> <index>".
    std::istringstream header(AfterTimestamp(lines[i]).substr(std::string("[t][   0] ").size()));
    int thread = -1, index = -1;
    header >> thread >> index;
    ASSERT_TRUE(thread >= 0 && thread < kThreads) << lines[i];
    EXPECT_EQ(index, nextIndex[thread]++) << lines[i];
    const std::string data = ThreadData(thread);
    const std::string characters[] = {data.substr(0, 16), data.substr(16, 16), data.substr(32)};
    for (int d = 0; d < 3; ++d) {
      const std::string& line = lines[i + 1 + d];
      ASSERT_EQ(line.substr(0, 1), "\t") << line;
      // Column 51 onward holds the bytes as characters: a tab, 16 hex pairs with 15 spaces between
      // them (47 characters), then three spaces come first. The third line holds the last 8 bytes.
      EXPECT_EQ(line.substr(51), characters[d]) << "entry of thread " << thread;
    }
  }
}

}  // namespace
