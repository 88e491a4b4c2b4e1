#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Commands.h"

#ifndef BRIVANE_VERSION
#define BRIVANE_VERSION "unknown"
#endif

namespace brivane_cli {
namespace {

const char kUsage[] =
    "Usage: brivane COMMAND [OPTION]... [ARGUMENT]...\n"
    "Read, check and write the point-of-sale/minilab line protocol.\n"
    "\n"
    "Commands:\n"
    "  decode [FILE]...           show each command in protocol text, field by field\n"
    "  encode CLASS KEY=VALUE...  build one command from checked values\n"
    "  schema [CLASS]             list the command classes, or one class's fields\n"
    "  log [FILE]                 show a diagnostic log, oldest entry first\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help; 'brivane COMMAND --help' shows a command's\n"
    "      --version  show the version\n"
    "\n"
    "Exit status: 0 when all is well, 1 when the input or the request had\n"
    "problems, 2 for a usage error or a file that cannot be read or written.\n";

}  // namespace

void Write(std::FILE* stream, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(std::FILE* err, const std::string& command, const std::string& message) {
  Write(err, "brivane " + command + ": " + message + "\nTry 'brivane " + command + " --help'.\n");
  return kExitFailure;
}

bool ReadAll(std::FILE* stream, std::string& bytes) {
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, n);
  return !std::ferror(stream);
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  errno = 0;
  const bool ok = ReadAll(file, bytes);
  if (!ok) error = errno != 0 ? std::strerror(errno) : "read error";
  std::fclose(file);
  return ok;
}

namespace {

// Runs subcommand `command`; false in `known` when there is none.
int Dispatch(const std::string& command, const std::vector<std::string>& args, bool& known) {
  known = true;
  if (command == "decode") return RunDecode(args, stdin, stdout, stderr);
  if (command == "encode") return RunEncode(args, stdout, stderr);
  if (command == "schema") return RunSchema(args, stdout, stderr);
  if (command == "log") return RunLog(args, stdout, stderr);
  known = false;
  return kExitFailure;
}

int UnknownCommand(const std::string& command) {
  const bool option = !command.empty() && command[0] == '-';
  Write(stderr,
        "brivane: " + (option ? "unknown option " + command : "no such command '" + command + "'") +
            "\nTry 'brivane --help'.\n");
  return kExitFailure;
}

}  // namespace

int RunTool(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    Write(stderr, kUsage);
    return kExitFailure;
  }
  std::string command = args.front();
  args.erase(args.begin());
  if (command == "-h" || command == "--help" || (command == "help" && args.empty())) {
    Write(stdout, kUsage);
    return kExitOk;
  }
  if (command == "--version") {
    Write(stdout, "brivane " BRIVANE_VERSION "\n");
    return kExitOk;
  }
  if (command == "help") {  // "brivane help decode" is "brivane decode --help"
    command = args.front();
    args.assign(1, "--help");
  }
  bool known = false;
  try {
    const int status = Dispatch(command, args, known);
    return known ? status : UnknownCommand(command);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    Write(stderr, "brivane " + command + ": out of memory\n");
    return kExitFailure;
  }
}

}  // namespace brivane_cli
