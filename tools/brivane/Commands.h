// The subcommands of the brivane tool. Each takes the arguments that follow
// its name, writes its report to `out` and its errors to `err`, and returns
// the exit status.
#ifndef BRIVANE_CLI_COMMANDS_H
#define BRIVANE_CLI_COMMANDS_H

#include <cstdio>
#include <string>
#include <vector>

namespace brivane_cli {

enum ExitStatus {
  kExitOk = 0,
  kExitProblems = 1,  // the input or the request was wrong
  kExitFailure = 2,   // a usage error, or a file that cannot be read or written
};

int RunDecode(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int RunEncode(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int RunSchema(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int RunLog(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// The whole tool: the subcommand named by argv[1], --help or --version.
int RunTool(int argc, char** argv);

// Helpers the subcommands share.
// Writes `text` to `stream` whole.
void Write(std::FILE* stream, const std::string& text);
// Reports a usage error for `command` ("brivane decode: ...") and returns kExitFailure.
int UsageError(std::FILE* err, const std::string& command, const std::string& message);
// Reads all of `stream` into `bytes`; false on a read error.
bool ReadAll(std::FILE* stream, std::string& bytes);
// Reads the file at `path` into `bytes`; false with `error` set when it cannot.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_COMMANDS_H
