// SPDX-License-Identifier: MIT
// The tool as a host keeps its own log in TEMP; after more than a ring's
// worth of entries, 'brivane log' shows them in time order.
#include <brivane/PosLog.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ToolProcess.h"

namespace {

const std::string kTemp = std::string(BRIVANE_TEST_TEMP) + "/own-log";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool with TEMP set to kTemp; returns its exit status and output.
int RunTool(const std::string& args, std::string& out) {
  return brivane_cli_test::RunToolIn(kTemp, args, out);
}

TEST(OwnLog, ShowsTheToolsOwnLogInTimeOrderAfterAWrap) {
  mkdir(kTemp.c_str(), 0700);
  const std::string log = kTemp + "/Brivane(brivane).Log";
  std::remove(log.c_str());
  // Each parsed command logs its frame's dump: ten samples fill the ring
  // more than once.
  const std::string sample = ReadAll(BRIVANE_SAMPLE_PATH);
  std::string input;
  for (int i = 0; i < 10; ++i) input += sample;
  const std::string inputPath = kTemp + "/input.txt";
  std::ofstream(inputPath, std::ios::binary) << input;
  std::string ignored;
  ASSERT_EQ(RunTool("decode '" + inputPath + "' >/dev/null", ignored), 0);

  const std::string bytes = ReadAll(log);
  ASSERT_EQ(bytes.size(), kPosLogFileSize);
  const size_t offset = PosLogGetOffset(reinterpret_cast<const unsigned char*>(bytes.data()));
  ASSERT_LT(offset + 1, kPosLogTextSize);
  ASSERT_NE(bytes[offset + 1], '\0') << "the ring has not wrapped";

  std::string shown;
  ASSERT_EQ(RunTool("log", shown), 0);
  std::istringstream lines(shown);
  std::string line, previous;
  int headers = 0, number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line[0] == '\t') continue;                // a dump line
    if (number == 1 && line[0] == '[') continue;  // the entry the ring cut into
    ASSERT_GE(line.size(), 16u) << line;
    ASSERT_EQ(line[15], '[') << line;
    const std::string stamp = line.substr(0, 15);  // "dd hh:mm:ss.mmm"
    // Oldest first; only a change of day may turn the clock back.
    if (!previous.empty() && previous.substr(0, 2) == stamp.substr(0, 2)) {
      EXPECT_LE(previous, stamp) << line;
    }
    previous = stamp;
    ++headers;
  }
  EXPECT_GT(headers, 100);
  // The messages arrive as UTF-8.
  EXPECT_NE(shown.find("\xE3\x82\xB3\xE3\x83\x9E\xE3\x83\xB3\xE3\x83\x89\xE8\xA7\xA3\xE6\x9E\x90"
                       "\xE5\xAE\x8C\xE4\xBA\x86"
                       "[AscQuitProcess]"),  // コマンド解析完了
            std::string::npos);
}

}  // namespace
