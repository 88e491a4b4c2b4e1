// SPDX-License-Identifier: MIT
// A host program of the DLL, linked through its import library: walks a
// protocol text file command by command, writes each command back and
// exits. Exit code 0 when every command was written back as it was read and
// the library's exceptions reached this side of the DLL boundary.
#include <brivane/Brivane.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

enum ExitCode { kOk = 0, kUsage = 2, kNoCommand = 3, kNotWrittenBack = 4, kNoException = 5 };

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string WrittenBack(CPosCommandBase& command) {
  std::string text(static_cast<size_t>(command.SaveMem(nullptr, 0)), '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(text.size()));
  text.pop_back();  // the NUL
  return text;
}

// A getter of a missing key and a putter of a text with "#" throw from
// inside the DLL; both must be caught here with their fields intact.
bool ExceptionsCrossTheBoundary() {
  CQuitProcess quit;
  bool missing = false;
  try {
    quit.GetVersionOfCommand();
  } catch (const CPosFindException& e) {
    missing = e.m_strKey == "VersionOfCommand";
  }
  bool refused = false;
  try {
    CReleaseOrder order;
    order.PutHost("POS#1");
  } catch (const CTypeChangeException& e) {
    refused = e.m_strKey == "Host";
  } catch (...) {
  }
  return missing && refused;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return kUsage;
  }
  const std::string text = ReadFile(argv[1]);
  int offset = 0;
  int count = 0;
  int before = offset;
  while (CPosCommandBase* command = PosCommandCreate(text.c_str(), offset)) {
    ++count;
    // The frame runs from the first "[" after the previous one to the offset.
    const size_t start = text.find('[', static_cast<size_t>(before));
    const std::string frame = text.substr(start, static_cast<size_t>(offset) - start);
    before = offset;
    const bool same = WrittenBack(*command) == frame + "\r\n";
    PosCommandDelete(command);
    if (!same) return kNotWrittenBack;
  }
  if (count == 0) return kNoCommand;
  if (!ExceptionsCrossTheBoundary()) return kNoException;
  std::printf("%d commands\n", count);
  return kOk;
}
