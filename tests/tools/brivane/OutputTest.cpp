// SPDX-License-Identifier: MIT
// The tool's standard output as it fails: a full disk or a closed stream
// must never pass for success. Every subcommand that writes to it exits 2
// with the system's reason; the tool is run as a process, since the failure
// lies in the stream itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace {

const std::string kTemp = std::string(BRIVANE_TEST_TEMP) + "/output";
const std::string kSample = std::string("'") + BRIVANE_SAMPLE_PATH + "'";

struct Outcome {
  int status;
  std::string err;
};

// Runs the tool with standard output redirected by `stdoutTo` and returns
// its exit status and what it wrote to standard error.
Outcome RunWith(const std::string& args, const std::string& stdoutTo) {
  Outcome outcome{0, std::string()};
  outcome.status = brivane_cli_test::RunToolIn(kTemp, args + " 2>&1 " + stdoutTo, outcome.err);
  return outcome;
}

class Output : public testing::Test {
 protected:
  // A new log of the tool's own with entries, so that 'brivane log' has
  // lines to write and nothing else to say.
  static void SetUpTestSuite() {
    mkdir(kTemp.c_str(), 0700);
    std::remove((kTemp + "/Brivane(brivane).Log").c_str());
    std::string ignored;
    ASSERT_EQ(brivane_cli_test::RunToolIn(kTemp, "decode " + kSample + " >/dev/null", ignored), 0);
  }
};

struct Redirect {
  const char* shell;
  int error;
};

const Redirect kFull = {">/dev/full", ENOSPC};
const Redirect kClosed = {">&-", EBADF};

TEST_F(Output, AWriteFailureIsReportedAndFailsTheRun) {
  struct Case {
    std::string args;
    std::string who;  // what the message is said under
  };
  const std::vector<Case> cases = {
      {"decode " + kSample, "brivane decode"},
      {"decode --json " + kSample, "brivane decode"},
      {"encode QuitProcess SequenceNumber=1", "brivane encode"},
      {"schema", "brivane schema"},
      {"schema --json AscQuitProcess", "brivane schema"},
      {"log", "brivane log"},
      {"log --help", "brivane log"},
      {"--help", "brivane"},
      {"--version", "brivane"},
  };
  for (const Redirect& redirect : {kFull, kClosed}) {
    for (const Case& c : cases) {
      const Outcome outcome = RunWith(c.args, redirect.shell);
      EXPECT_EQ(outcome.status, 2) << c.args << " " << redirect.shell;
      EXPECT_EQ(outcome.err,
                c.who + ": cannot write standard output: " + std::strerror(redirect.error) + "\n")
          << c.args << " " << redirect.shell;
    }
  }
}

TEST_F(Output, ARunThatWritesNothingThereNeedsNoStandardOutput) {
  const std::string saved = kTemp + "/saved.txt";
  for (const Redirect& redirect : {kFull, kClosed}) {
    const Outcome outcome =
        RunWith("encode --output '" + saved + "' QuitProcess SequenceNumber=1", redirect.shell);
    EXPECT_EQ(outcome.status, 0) << redirect.shell;
    EXPECT_EQ(outcome.err, "") << redirect.shell;
  }
}

TEST_F(Output, NamesThatTheToolDoesNotKnowAreShownEscaped) {
  struct Case {
    std::string args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"'x\x1b[2J'", "brivane: no such command 'x\\x1b[2J'\nTry 'brivane --help'.\n"},
      {"'--\xff'", "brivane: unknown option --\\xff\nTry 'brivane --help'.\n"},
      {"decode '--a\x1b[2J'",
       "brivane decode: unknown option --a\\x1b[2J\nTry 'brivane decode --help'.\n"},
      {"schema '-\x07'", "brivane schema: unknown option -\\x07\nTry 'brivane schema --help'.\n"},
      {"log '-h\x1b'", "brivane log: unknown option -h\\x1b\nTry 'brivane log --help'.\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunWith(c.args, ">/dev/null");
    EXPECT_EQ(outcome.err, c.err) << c.args;
    EXPECT_NE(outcome.status, 0) << c.args;
  }
}

}  // namespace
