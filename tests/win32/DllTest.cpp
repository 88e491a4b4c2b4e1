// SPDX-License-Identifier: MIT
// The DLL as host programs meet it: a host linked through the import library
// parses the sample and exits, leaving the log byte for byte as expected;
// and the DLL loaded and unloaded again and again with LoadLibraryA and
// FreeLibrary builds and tears down its shared heap and log each time.
#include <brivane/Brivane.h>
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "log/Messages.h"
#include "win32/ExpectedLog.h"

namespace {

using brivane_test::ExpectedLog;

std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A directory of its own under the test's TEMP, without a log in it.
std::string FreshDirectory(const char* name) {
  const char* temp = std::getenv("TEMP");
  EXPECT_NE(temp, nullptr) << "CTest sets TEMP";
  const std::string dir = std::string(temp ? temp : ".") + "\\" + name;
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

std::string TagOf(const std::string& frame) { return frame.substr(0, frame.find(']') + 1); }

TEST(DllHost, ParsesTheSampleAndLeavesTheLogByteForByte) {
  const std::string dir = FreshDirectory("host");
  const std::string logPath = dir + "\\Brivane(brivane_sample_host.exe).Log";
  DeleteFileA(logPath.c_str());

  const std::string host = WindowsPath(BRIVANE_SAMPLE_HOST);
  const std::string sample = WindowsPath(BRIVANE_SAMPLE_PATH);
  const char* const argv[] = {host.c_str(), sample.c_str(), nullptr};
  const std::string oldTemp = std::getenv("TEMP");
  _putenv_s("TEMP", dir.c_str());
  const intptr_t rc = _spawnv(_P_WAIT, host.c_str(), argv);
  _putenv_s("TEMP", oldTemp.c_str());
  ASSERT_EQ(rc, 0) << "3: no command, 4: not written back, 5: no exception";

  // One command a line: parsed (with its frame), done, written back (with
  // the text and its NUL); then the search past the last one finds no "[".
  const std::string text = ReadAll(sample);
  ExpectedLog expected;
  int commands = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string frame = text.substr(at, end - at);
    const std::string tag = TagOf(frame);
    expected.Entry("PosCommandCreate.cpp", 108, brivane::messages::kMsgParseStart + tag, frame);
    expected.Entry("PosCommandCreate.cpp", 128, brivane::messages::kMsgParseDone + tag);
    expected.Entry("PosCommandBase.cpp", 166, brivane::messages::kMsgTextBuilt + tag,
                   frame + "\r\n" + std::string(1, '\0'));
    ++commands;
    at = end + 2;
  }
  expected.Entry("PosCommandCreate.cpp", 185, brivane::messages::kMsgNoOpening);
  EXPECT_EQ(commands, 28);
  EXPECT_EQ(expected.Compare(ReadAll(logPath)), "");
}

typedef CPosCommandBase* (*CreateFromText)(const char* text, int& offset);
typedef void (*DeleteCommand)(CPosCommandBase* command);

// An exported function by its C++ name; the import library resolves the
// same names.
template <class Function>
Function Export(HMODULE module, const char* name) {
  // Through void(*)(): GetProcAddress's own type fits no real signature.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The whole log file, read while nothing else may have it open: a handle
// the DLL failed to close at unload makes the open fail.
bool ReadUnshared(const std::string& path, std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.assign(ExpectedLog::kViewSize + 1, '\0');
  DWORD read = 0;
  const BOOL ok = ::ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return ok != FALSE;
}

TEST(DllReload, EachLoadBuildsAndEachUnloadReleasesHeapAndLog) {
  const std::string dll = WindowsPath(BRIVANE_DLL_PATH);
  const std::string logPath = FreshDirectory("reload") + "\\Brivane(win32_dll_tests.exe).Log";
  DeleteFileA(logPath.c_str());
  const std::string oldTemp = std::getenv("TEMP");
  _putenv_s("TEMP", logPath.substr(0, logPath.rfind('\\')).c_str());

  const char text[] = "[QuitProcess]#VersionOfCommand=1#[QuitProcess]\r\n";
  const std::string frame = "[QuitProcess]#VersionOfCommand=1#[QuitProcess]";
  ExpectedLog expected;
  // Counted after the first round: loading the DLL the first time may leave
  // system libraries' own heaps behind (Wine's shlwapi keeps one).
  DWORD heaps = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(GetModuleHandleA("brivane.dll"), nullptr);
    HMODULE module = LoadLibraryA(dll.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    const auto create = Export<CreateFromText>(module, "_Z16PosCommandCreatePKcRi");
    const auto destroy = Export<DeleteCommand>(module, "_Z16PosCommandDeleteP15CPosCommandBase");
    ASSERT_TRUE(create && destroy);

    int offset = 0;
    CPosCommandBase* command = create(text, offset);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetClassType(), ctQuitProcess);
    EXPECT_EQ(offset, static_cast<int>(frame.size()));
    expected.Entry("PosCommandCreate.cpp", 108,
                   brivane::messages::kMsgParseStart + std::string("[QuitProcess]"), frame);
    expected.Entry("PosCommandCreate.cpp", 128,
                   brivane::messages::kMsgParseDone + std::string("[QuitProcess]"));
    // Every other round leaves its command to the unload, which loses it
    // with the shared heap.
    if (round % 2 == 0) destroy(command);

    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("brivane.dll"), nullptr) << "still loaded";
    if (round == 0) heaps = GetProcessHeaps(0, nullptr);
    EXPECT_EQ(GetProcessHeaps(0, nullptr), heaps) << "a heap outlived the DLL";
    std::string bytes;
    ASSERT_TRUE(ReadUnshared(logPath, bytes)) << "the log is still open";
    EXPECT_EQ(expected.Compare(bytes), "");
  }
  _putenv_s("TEMP", oldTemp.c_str());
}

}  // namespace
