// SPDX-License-Identifier: MIT
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Commands.h"
#include "LiveCommands.h"
#include "Text.h"

#ifndef BRIVANE_VERSION
// This is the fallback when the build does not define a version.
#define BRIVANE_VERSION "unknown"
#endif

// The tap's sockets are POSIX ones; the Windows build leaves it out.
#if defined(_WIN32)
#define BRIVANE_TAP_USAGE "  tap LISTEN TARGET          not available in the Windows build\n"
#else
#define BRIVANE_TAP_USAGE \
  "  tap LISTEN TARGET          relay TCP connections, decoding both directions\n"
#endif

namespace brivane_cli {
namespace {

// The tap line is pasted in after the log lines by string-literal concatenation, so the Windows
// build lists tap with a note saying it is unavailable.
const char kUsage[] =
    "Usage: brivane COMMAND [OPTION]... [ARGUMENT]...\n"
    "Read, check and write the point-of-sale/minilab line protocol.\n"
    "\n"
    "Commands:\n"
    "  decode [FILE]...           show each command in protocol text, field by field\n"
    "  encode CLASS KEY=VALUE...  build one command from checked values\n"
    "  schema [CLASS]             list the command classes, or one class's fields\n"
    "  log [FILE]                 show a diagnostic log, oldest entry first\n"
    "  log --follow [FILE]        show a log's new entries as they are written\n" BRIVANE_TAP_USAGE
    "\n"
    "Options:\n"
    "  -h, --help     show this help; 'brivane COMMAND --help' shows a command's\n"
    "      --version  show the version\n"
    "\n"
    "Exit status: 0 when all is well, 1 when the input or the request had\n"
    "problems, 2 for a usage error or a file that cannot be read or written.\n";

// Runs subcommand `command`; false in `known` when there is none.
int Dispatch(const std::string& command, const std::vector<std::string>& args, Output& out,
             bool& known) {
  // `known` separates a command that ran and failed from a name that matches none. Both return
  // kExitFailure.
  known = true;
  if (command == "decode") return RunDecode(args, stdin, out, stderr);
  if (command == "encode") return RunEncode(args, out, stderr);
  if (command == "schema") return RunSchema(args, out, stderr);
  if (command == "log") return RunLog(args, out, stderr);
  if (command == "tap") return RunTap(args, out, stderr);
  known = false;
  return kExitFailure;
}

int UnknownCommand(const std::string& command) {
  const bool option = !command.empty() && command[0] == '-';
  const std::string shown = ShowUtf8(command);
  Write(stderr,
        "brivane: " + (option ? "unknown option " + shown : "no such command '" + shown + "'") +
            "\nTry 'brivane --help'.\n");
  return kExitFailure;
}

// Runs what `args` ask for, writing to `out`; `who` becomes the name that
// messages go under ("brivane decode").
int Run(std::vector<std::string> args, Output& out, std::string& who) {
  // Precondition: `args` is not empty, which RunTool checks before calling.
  std::string command = args.front();
  args.erase(args.begin());
  // A bare "help" means general help.
  if (command == "-h" || command == "--help" || (command == "help" && args.empty())) {
    out.Write(kUsage);
    return kExitOk;
  }
  if (command == "--version") {
    out.Write("brivane " BRIVANE_VERSION "\n");
    return kExitOk;
  }
  if (command == "help") {  // "brivane help decode" is "brivane decode --help"
    // "help" followed by something can reach here only when args is not empty.
    command = args.front();
    args.assign(1, "--help");
  }
  // Messages from the subcommand, and the out-of-memory line below, go under the subcommand's
  // name.
  who = "brivane " + command;
  try {
    bool known = false;
    const int status = Dispatch(command, args, out, known);
    if (known) return status;
  } catch (const std::bad_alloc&) {
    // Whatever the subcommand had written goes out before the message on standard error.
    out.Flush();
    Write(stderr, who + ": out of memory\n");
    return kExitFailure;
  }
  // An unknown name is reported under plain "brivane".
  who = "brivane";
  return UnknownCommand(command);
}

}  // namespace

int RunTool(int argc, char** argv) {
  // argv[0] is dropped when it exists.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    Write(stderr, kUsage);
    return kExitFailure;
  }
  Output out(stdout);
  std::string who = "brivane";
  const int status = Run(args, out, who);
  // A failure to write standard output that is found only when it is closed turns any status into
  // kExitFailure, so a full disk or a closed pipe is not reported as success.
  if (const int error = out.Close()) {
    Write(stderr, who + ": cannot write standard output: " + std::strerror(error) + "\n");
    return kExitFailure;
  }
  return status;
}

}  // namespace brivane_cli
