// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Commands.h"

namespace brivane_cli {

void Output::Write(const std::string& text) {
  // Once a failure is recorded, every later write is dropped, so the first errno stays what Close
  // reports. An empty text never touches the stream.
  if (m_error != 0 || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), m_stream) != text.size()) Fail();
}

void Output::Flush() {
  if (m_error == 0 && std::fflush(m_stream) != 0) Fail();
}

bool Output::IsTerminal() const { return isatty(fileno(m_stream)) != 0; }

int Output::Close() {
  Flush();
  // Flush runs first so that an error on buffered bytes is recorded before fclose. EBADF from
  // fclose is passed over, as for a descriptor that was never open.
  if (std::fclose(m_stream) != 0 && errno != EBADF) Fail();
  return m_error;
}

void Output::Fail() {
  // Keeps only the first failure. When the failing call left errno at 0, EIO is recorded instead,
  // so Close returns nonzero after any failure.
  if (m_error == 0) m_error = errno != 0 ? errno : EIO;
}

bool ParseCommandLine(const CommandInfo& command, const std::vector<std::string>& argv, Output& out,
                      std::FILE* err, Args& args, int& status) {
  // A copy, so the shared help option is added without changing the command's own list.
  std::vector<OptionInfo> options = command.options;
  options.push_back({"help", 'h', false});
  std::string error;
  if (!ParseArgs(argv, options, args, error)) {
    status = UsageError(err, command.name, error);
    return false;
  }
  if (args.Has("help")) {
    out.Write(command.help);
    status = kExitOk;
    return false;
  }
  return true;
}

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
  // Cleared so that a read error which sets no errno is reported as "read error" rather than with
  // an earlier errno.
  errno = 0;
  const bool ok = ReadAll(file, bytes);
  if (!ok) error = errno != 0 ? std::strerror(errno) : "read error";
  std::fclose(file);
  return ok;
}

}  // namespace brivane_cli
