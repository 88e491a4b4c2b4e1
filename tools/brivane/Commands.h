// SPDX-License-Identifier: MIT
// The subcommands of the brivane tool, and what they share. Each takes the
// arguments that follow its name, writes its report to `out` and its errors
// to `err`, and returns the exit status.
#ifndef BRIVANE_CLI_COMMANDS_H
#define BRIVANE_CLI_COMMANDS_H

#include <cstdio>
#include <string>
#include <vector>

#include "Args.h"

namespace brivane_cli {

enum ExitStatus {
  kExitOk = 0,
  kExitProblems = 1,  // the input or the request was wrong
  kExitFailure = 2,   // a usage error, or a file that cannot be read or written
};

// The stream a report goes to, written with every failure kept: each write,
// the flush and the close are checked, and the first failure is what Close
// reports. Owns nothing; Close closes the stream.
class Output {
 public:
  explicit Output(std::FILE* stream) : m_stream(stream) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Writes `text` whole; writes nothing once anything has failed.
  void Write(const std::string& text);
  // Hands what is buffered to the system.
  void Flush();
  bool IsTerminal() const;
  // Flushes and closes the stream. Returns 0, or the errno of the first
  // failure. Closing a descriptor that was never open, once nothing is left
  // to flush, loses nothing and is no failure.
  int Close();

 private:
  void Fail();

  std::FILE* m_stream;
  int m_error = 0;
};

int RunDecode(const std::vector<std::string>& args, std::FILE* in, Output& out, std::FILE* err);
int RunEncode(const std::vector<std::string>& args, Output& out, std::FILE* err);
int RunSchema(const std::vector<std::string>& args, Output& out, std::FILE* err);
int RunLog(const std::vector<std::string>& args, Output& out, std::FILE* err);

// The whole tool: the subcommand named by argv[1], --help or --version.
// Closes standard output before it returns.
int RunTool(int argc, char** argv);

// Helpers the subcommands share.

// A subcommand's name, its help text and its options; -h, --help comes with
// every subcommand.
struct CommandInfo {
  const char* name;
  const char* help;
  std::vector<OptionInfo> options;
};

// Sorts `argv` into `args` by the options of `command`. Returns true when
// the subcommand goes on; false when it is done, with `status` set: its help
// written to `out` for --help, or a usage error reported on `err`.
bool ParseCommandLine(const CommandInfo& command, const std::vector<std::string>& argv, Output& out,
                      std::FILE* err, Args& args, int& status);
// Writes `text` to `stream` as far as it takes it: for standard error, where
// a failure has nowhere to be told.
void Write(std::FILE* stream, const std::string& text);
// Reports a usage error for `command` ("brivane decode: ...") and returns kExitFailure.
int UsageError(std::FILE* err, const std::string& command, const std::string& message);
// Reads all of `stream` into `bytes`; false on a read error.
bool ReadAll(std::FILE* stream, std::string& bytes);
// Reads the file at `path` into `bytes`; false with `error` set when it cannot.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_COMMANDS_H
