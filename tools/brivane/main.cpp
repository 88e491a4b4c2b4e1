// SPDX-License-Identifier: MIT
// The brivane command-line tool; everything but the entry point lives in
// the brivane_tool_core library.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "Commands.h"

namespace {

#if defined(_WIN32)
UINT g_consoleCodePage = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(g_consoleCodePage); }

// Text reaches a console as UTF-8, the same bytes that a redirection gets:
// the console is told to read UTF-8 for as long as the tool runs, and given
// its own code page back at exit. Standard streams are binary, so that LF
// stays LF and CR LF protocol text is written as it is.
void PrepareStandardStreams() {
  for (int fd = 0; fd < 3; ++fd) _setmode(fd, _O_BINARY);
  g_consoleCodePage = GetConsoleOutputCP();
  if (g_consoleCodePage != 0 && g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    std::atexit(RestoreConsoleCodePage);
}

std::string ToUtf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
  out.resize(static_cast<size_t>(size - 1));
  return out;
}

// The arguments in UTF-8, as on other systems; the ones main() is given are
// in the ANSI code page, which loses what it cannot hold.
std::vector<std::string> Utf8Arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; wide && i < count; ++i) args.push_back(ToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}
#else
// A standard descriptor that is closed when the tool starts must stay
// unusable. Otherwise the next file opened takes its number, and the library
// opens its log as it loads: the report would be written into the log and
// called a success. So each closed one is held by /dev/null opened the wrong
// way round, and using it fails as it would have, with EBADF. The lowest
// free number is taken, which is the one closed, since those below it are
// open by then.
void HoldClosedStandardDescriptors() {
  const int wrongWay[] = {O_WRONLY, O_RDONLY, O_RDONLY};  // for 0, 1 and 2
  for (int fd = 0; fd < 3; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", wrongWay[fd]);
}

#if defined(__ELF__)
// Run before the initialisers of the shared libraries, the log's among them.
__attribute__((section(".preinit_array"),
               used)) void (*holdBeforeLibraries)() = HoldClosedStandardDescriptors;
#endif
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  PrepareStandardStreams();
  std::vector<std::string> args = Utf8Arguments();
  if (args.empty()) return brivane_cli::RunTool(argc, argv);
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(&arg[0]);
  pointers.push_back(nullptr);
  return brivane_cli::RunTool(static_cast<int>(args.size()), pointers.data());
#else
#if !defined(__ELF__)
  HoldClosedStandardDescriptors();
#endif
  return brivane_cli::RunTool(argc, argv);
#endif
}
