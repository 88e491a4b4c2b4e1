// SPDX-License-Identifier: MIT
// Writes entries into a log file through the library's own logger, as a
// host process does, for the tests that follow a log while it is written.
//
// Usage: log_writer NAME FIRST COUNT PAUSE_US
// writes "entry FIRST" to "entry FIRST+COUNT-1" into $TEMP/NAME, each with
// a dump of 40 bytes, pausing PAUSE_US microseconds after each.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <brivane/PosLog.h>

#include "log/PosLogFile.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: log_writer NAME FIRST COUNT PAUSE_US\n");
    return 2;
  }
  CPosLogFile log(kPosLogFileSize, argv[1]);
  if (!log.IsOpen()) return 1;
  const long first = std::atol(argv[2]), count = std::atol(argv[3]);
  const useconds_t pause = static_cast<useconds_t>(std::atol(argv[4]));
  const char data[] = "[QuitProcess]#SequenceNumber=1#[QuitProcess]";
  for (long n = first; n < first + count; ++n) {
    const std::string message = "entry " + std::to_string(n);
    log.Write(__FILE__, __LINE__, message.c_str(), data, 40);
    if (pause > 0) usleep(pause);
  }
  return 0;
}
