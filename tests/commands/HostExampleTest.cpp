// SPDX-License-Identifier: MIT
// The example host run as a process on texts that a peer may send, since
// hosts copy it: an item without its partner field, an index near 2^31, and
// fields the types reject. It must read what is there and exit normally.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// More output than any of these texts gives: a host looping over missing
// items is cut off here (the pipe closes under it) instead of filling memory.
const size_t kMostOutput = 1 << 16;

struct HostRun {
  int status;       // the exit status, or -1 when the host did not exit
  std::string out;  // its standard output, up to kMostOutput bytes
};

// Runs the host on a file holding `text`. A host that loops silently is
// stopped by a limit on processor time far above what the texts need: a hang
// guard, not a measurement.
HostRun RunHost(const std::string& name, const std::string& text) {
  const std::string path = std::string(BRIVANE_TEST_TEMP) + "/" + name + ".txt";
  std::ofstream(path, std::ios::binary) << text;
  const std::string command =
      "ulimit -t 60; TEMP='" BRIVANE_TEST_TEMP "' exec '" BRIVANE_HOST_PATH "' '" + path + "'";
  HostRun run{-1, std::string()};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while (run.out.size() < kMostOutput && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Framed(const std::string& tag, const std::string& body) {
  return "[" + tag + "]#" + body + "[" + tag + "]\r\n";
}

TEST(HostExample, ReadsWhatIsThereAndExitsNormally) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> expected;  // lines the output holds
  };
  const std::vector<Row> rows = {
      {"count_without_product",
       Framed("AscRequestClickCounts", "Count1=5#"),
       {"    Count1                       5\n",
        "  -> item 1 not read: ProductOutput1 is missing\n"}},
      {"highest_index",
       Framed("AscRequestClickCounts", "Count2147483647=5#"),
       {"  -> item 2147483647 not read: ProductOutput2147483647 is missing\n"}},
      {"items_with_gap",
       Framed("AscRequestClickCounts",
              "ProductOutput2147483647=Index#Count2147483647=5#Count1=7#ProductOutput1=4x6#"),
       {"  -> 4x6: 7 clicks\n  -> INDEX: 5 clicks\n"}},
      {"rejected_texts",
       Framed("AscRequestClickCounts", "Count3=0#ProductOutput3=4x6#Count4=#ProductOutput4=4x6#"),
       {"  -> item 3 not read: Count: \"0\" is not a ULONGLONG in 1..9999999999\n",
        "  -> item 4 not read: an empty CPosULongLong has no value\n"}},
      {"status_without_fields",
       Framed("MiniLabStatus", "PrinterReady=Yes#"),
       {"  -> status not read: StoreNumber is missing\n"}},
      {"status_with_empty_value",
       Framed("MiniLabStatus", "StoreNumber=12#PrinterReady=#"),
       {"  -> status not read: PrinterReady: \"\" is not a CPosYesNo\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const HostRun run = RunHost(row.name, row.text);
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
    for (const std::string& line : row.expected)
      EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    EXPECT_NE(run.out.find("\n1 commands\n"), std::string::npos);
  }
}

}  // namespace
