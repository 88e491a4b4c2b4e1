// SPDX-License-Identifier: MIT
#include "Input.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#define read _read
#define close _close
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace brivane_cli {
namespace {

#if defined(_WIN32)
// On Windows, O_BINARY keeps CR LF pairs and other bytes exactly as they are stored, so the
// decoder sees the file's true bytes.
const int kOpenFlags = O_RDONLY | O_BINARY;
#else
// O_CLOEXEC stops the descriptor from being passed on to a program started by exec.
const int kOpenFlags = O_RDONLY | O_CLOEXEC;
#endif

// Returns true only for a regular file, and then stores st_size through `size` when it is not
// null.
bool IsRegular(int fd, unsigned long long* size) {
  struct stat info = {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size) *size = static_cast<unsigned long long>(info.st_size);
  return true;
}

}  // namespace

Input::Input(const std::string& path) {
  if (path == "-") {
    // Descriptor 0 is standard input, and m_own stays false, so the destructor leaves it open.
    m_fd = 0;
#if defined(_WIN32)
    _setmode(0, O_BINARY);
#endif
  } else {
    m_fd = open(path.c_str(), kOpenFlags);
    m_own = m_fd >= 0;
    if (m_fd < 0) m_error = std::strerror(errno);
  }
  // A pipe or terminal fails this test and keeps m_size at ~0ULL, which marks its size as unknown.
  if (m_fd >= 0) IsRegular(m_fd, &m_size);
}

Input::~Input() {
  if (m_own) close(m_fd);
}

long Input::Read(char* buffer, size_t size) {
  for (;;) {
    const long n = static_cast<long>(read(m_fd, buffer, static_cast<unsigned>(size)));
    if (n >= 0) return n;
    // A read that a signal cut short is tried again.
    if (errno == EINTR) continue;
    m_error = std::strerror(errno);
    return -1;
  }
}

// Descriptor 1 is standard output.
bool StandardOutputIsFile() { return IsRegular(1, nullptr); }

}  // namespace brivane_cli
