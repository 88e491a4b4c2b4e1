// SPDX-License-Identifier: MIT
// Reads the diagnostic log file that this test process writes, to check the
// entries an operation leaves. The test binary must run with TEMP pointing at
// a directory of its own (CTest sets it).
#ifndef BRIVANE_TESTS_LOGFILEREADER_H
#define BRIVANE_TESTS_LOGFILEREADER_H

#include <brivane/PosLog.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace brivane_test {

inline std::string ExecutableName() {
  char path[4096];
#if defined(_WIN32)
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (n == 0 || n >= sizeof(path)) return std::string();
  const std::string full(path, n);
  return full.substr(full.find_last_of("\\/") + 1);
#else
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return std::string();
  path[n] = '\0';
  std::string full(path);
  return full.substr(full.rfind('/') + 1);
#endif
}

inline std::string LogPath() {
  const char* temp = std::getenv("TEMP");
  return std::string(temp ? temp : "") + "/Brivane(" + ExecutableName() + ").Log";
}

inline std::string ReadLogBytes() {
  std::ifstream in(LogPath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The write offset stored at the end of the file.
inline uint32_t LogOffset(const std::string& bytes) {
  if (bytes.size() < kPosLogFileSize) return 0;
  return PosLogGetOffset(reinterpret_cast<const unsigned char*>(bytes.data()));
}

// Puts the log's write offset back at the ring's start, through the file
// that the library maps, so that the entries that follow are not split by
// the ring's end, wherever earlier tests left it.
inline void RewindLog() {
  std::fstream file(LogPath(), std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return;
  const char zero[kPosLogOffsetSize] = {};
  file.seekp(kPosLogTextSize);
  file.write(zero, sizeof zero);
}

// Captures what the log gains between construction and Text(); the caller
// keeps the entries small enough not to wrap the ring.
class LogCapture {
 public:
  LogCapture() : m_start((RewindLog(), LogOffset(ReadLogBytes()))) {}
  std::string Text() const {
    std::string bytes = ReadLogBytes();
    uint32_t end = LogOffset(bytes);
    if (end < m_start) return "<wrapped>";
    return bytes.substr(m_start, end - m_start);
  }

 private:
  uint32_t m_start;
};

// Removes the time stamp ("dd hh:mm:ss.mmm") that starts every header line.
inline std::string WithoutTimes(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find("\r\n", pos);
    std::string line =
        text.substr(pos, eol == std::string::npos ? std::string::npos : eol + 2 - pos);
    if (!line.empty() && line[0] != '\t' && line.size() > 15) line = line.substr(15);
    out += line;
    if (eol == std::string::npos) break;
    pos = eol + 2;
  }
  return out;
}

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_LOGFILEREADER_H
