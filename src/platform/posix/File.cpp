// SPDX-License-Identifier: MIT
#include "platform/File.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace brivane {
namespace platform {

// Closes any open file first, so a failed Create leaves the object closed; O_TRUNC empties an
// existing file, and the umask cuts mode 0666.
bool OutputFile::Create(const char* path) {
  Close();
  if (!path) return false;
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  m_handle = fd;
  return true;
}

bool OutputFile::Write(const void* data, size_t length) {
  if (m_handle < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t n = ::write(static_cast<int>(m_handle), p, length);
    // A signal that stops the write before any byte is retried; a zero count is a failure, so the
    // loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool OutputFile::Close() {
  if (m_handle < 0) return true;
  int rc = ::close(static_cast<int>(m_handle));
  // Cleared even when close reports an error, so the descriptor is never closed twice.
  m_handle = -1;
  return rc == 0;
}

}  // namespace platform
}  // namespace brivane
