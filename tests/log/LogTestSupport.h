// SPDX-License-Identifier: MIT
// Helpers for the log tests: a private "TEMP" directory and byte-level access
// to log files.
#ifndef BRIVANE_TESTS_LOG_LOGTESTSUPPORT_H
#define BRIVANE_TESTS_LOG_LOGTESTSUPPORT_H

#include <brivane/PosLog.h>
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <errno.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#if defined(_WIN32)
// The POSIX environment calls of the log tests. _putenv_s changes the C
// run-time's copy and the process environment that the library reads; it
// removes a variable given an empty value, so an empty value goes to the
// process environment alone.
inline int setenv(const char* name, const char* value, int) {
  if (*value != '\0') return _putenv_s(name, value);
  _putenv_s(name, "");
  return SetEnvironmentVariableA(name, "") ? 0 : -1;
}
// Paths are wide on Windows.
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
  return setenv(name, std::filesystem::path(value).string().c_str(), overwrite);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif

namespace logtest {

namespace fs = std::filesystem;

constexpr uint32_t kViewSize = kPosLogFileSize;
constexpr uint32_t kTextSize = kPosLogTextSize;
// "dd hh:mm:ss.mmm" opens every header line.
constexpr size_t kTimestampLength = 15;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string LittleEndian(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The write offset of a log file image whose view is `viewSize` bytes.
inline uint32_t StoredOffset(const std::string& image, uint32_t viewSize = kViewSize) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(image.at(viewSize - 4 + i));
  }
  return value;
}

// A log file image: the text area filled with `fill`, then `offset`.
inline std::string LogImage(uint32_t offset, char fill, uint32_t viewSize = kViewSize) {
  return std::string(viewSize - 4, fill) + LittleEndian(offset);
}

// The NUL-terminated text that starts at `start`.
inline std::string TextAt(const std::string& image, size_t start) {
  return std::string(image.c_str() + start);
}

// Checks that `line` opens with a time stamp and returns the rest of it.
inline std::string AfterTimestamp(const std::string& line) {
  static const std::regex stamp(R"(^\d\d \d\d:\d\d:\d\d\.\d\d\d)");
  EXPECT_TRUE(std::regex_search(line, stamp)) << "no time stamp: " << line;
  return line.size() >= kTimestampLength ? line.substr(kTimestampLength) : std::string();
}

// The length of the header that Write("s", 1, message) produces.
inline size_t HeaderLength(size_t messageLength) {
  return kTimestampLength + std::string("[s][   1] ").size() + messageLength + 2;
}

// The log's two kinds of line as printf writes them, to hold the hand-made
// formatting to. The dump line of `bytes` (1 to 16 of them), shown in the
// "C" locale, which the tests never leave:
inline std::string PrintfDumpLine(const std::string& bytes) {
  std::string hex, shown;
  for (unsigned char c : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X ", c);
    hex += pair;
    shown += std::isprint(c) ? static_cast<char>(c) : '.';
  }
  char line[128];
  std::snprintf(line, sizeof line, "\t%-49s %s\r\n", hex.c_str(), shown.c_str());
  return line;
}

// The header line of the given fields, `message` of any length.
inline std::string PrintfHeader(int day, int hour, int minute, int second, int millisecond,
                                const char* source, int line, const std::string& message) {
  const char* format = "%02d %02d:%02d:%02d.%03d[%s][%4d] %s\r\n";
  const int length = std::snprintf(nullptr, 0, format, day, hour, minute, second, millisecond,
                                   source, line, message.c_str());
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, day, hour, minute, second, millisecond, source, line,
                message.c_str());
  text.pop_back();
  return text;
}

// A directory of the test's own, named by "TEMP" while the object lives; the
// old value of "TEMP" comes back afterwards.
class TempDir {
 public:
  TempDir() {
#if defined(_WIN32)
    static unsigned serial = 0;
    std::error_code error;
    do {
      m_path = fs::temp_directory_path() / ("brivane-log-" + std::to_string(GetCurrentProcessId()) +
                                            "-" + std::to_string(++serial));
    } while (!fs::create_directory(m_path, error) && !error);
    EXPECT_FALSE(error) << error.message();
#else
    std::string pattern = (fs::temp_directory_path() / "brivane-log-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    m_path = pattern;
#endif
    if (const char* old = std::getenv("TEMP")) m_oldTemp = old;
    ::setenv("TEMP", m_path.c_str(), 1);
  }
  ~TempDir() {
    if (m_oldTemp) {
      ::setenv("TEMP", m_oldTemp->c_str(), 1);
    } else {
      ::unsetenv("TEMP");
    }
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& Path() const { return m_path; }
  fs::path File(const std::string& name) const { return m_path / name; }

 private:
  fs::path m_path;
  std::optional<std::string> m_oldTemp;
};

#if defined(_WIN32)
inline std::string ExecutablePath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, length < sizeof path ? length : 0);
}
#endif

// This test program started again, running only the tests that `filter`
// names (disabled ones included), with `variable` set to `value` in its
// environment. The destructor waits for it.
class ChildProcess {
 public:
  ChildProcess(const std::string& filter, const char* variable, const std::string& value) {
    std::vector<std::string> args = {"--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"};
    ::setenv(variable, value.c_str(), 1);
    Start(args);
    ::unsetenv(variable);
  }
  ~ChildProcess() { Wait(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the child to end; its exit status, or -1 when it did not start
  // or did not exit normally.
  int Wait() {
#if defined(_WIN32)
    if (m_handle != -1) {
      int status = -1;
      m_status = _cwait(&status, m_handle, _WAIT_CHILD) == -1 ? -1 : status;
      m_handle = -1;
    }
#else
    if (m_pid > 0) {
      int status = 0;
      while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
      }
      m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      m_pid = -1;
    }
#endif
    return m_status;
  }

 private:
#if defined(_WIN32)
  void Start(const std::vector<std::string>& args) {
    const std::string self = ExecutablePath();
    std::vector<const char*> argv = {self.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    m_handle = _spawnv(_P_NOWAIT, self.c_str(), argv.data());
  }
  intptr_t m_handle = -1;
#else
  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), program_invocation_name);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&m_pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
      m_pid = -1;
    }
  }
  pid_t m_pid = -1;
#endif
  int m_status = -1;
};

}  // namespace logtest

#endif  // BRIVANE_TESTS_LOG_LOGTESTSUPPORT_H
