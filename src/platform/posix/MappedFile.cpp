// SPDX-License-Identifier: MIT
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace brivane {
namespace platform {

namespace {

// O_NOFOLLOW: a link planted at the path is never followed. O_NOCTTY: a
// terminal owned by us at the path does not become our controlling one
// before the type check below turns it away.
const int kOpenFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

// Only a regular file of ours, reachable by this one name: a hard link to
// another of our files must not get log text written over it.
bool IsOwnPlainFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

// A process that may write the file may also cut it short, and a store into
// a mapped page beyond the file's end kills us with SIGBUS: a file that
// group or others may write is made owner-only first. True when the file of
// `info` is now writable by its owner alone; looked at again after the
// change, since some file systems take a mode change without an error and
// without making it.
bool KeepToOwner(int fd, const struct stat& info) {
  const mode_t othersWrite = S_IWGRP | S_IWOTH;
  if ((info.st_mode & othersWrite) == 0) return true;
  struct stat after = {};
  return ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fstat(fd, &after) == 0 &&
         (after.st_mode & othersWrite) == 0;
}

// Gives the first `size` bytes disk space, growing the file with zeros where
// it is shorter; the length of a longer file is left alone.
bool ReserveBlocks(int fd, size_t size) {
  int rc;
  do {
    rc = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
  } while (rc == EINTR);
  return rc == 0;
}

}  // namespace

void* MappedFile::Open(const char* path, size_t size) {
  Close();
  const unsigned long long largestOffset = std::numeric_limits<off_t>::max();
  if (!path || size == 0 || size > largestOffset) return nullptr;
  int fd;
  do {
    fd = ::open(path, kOpenFlags, S_IRUSR | S_IWUSR);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;

  void* view = MAP_FAILED;
  struct stat info = {};
  if (::fstat(fd, &info) == 0 && IsOwnPlainFile(info) && KeepToOwner(fd, info) &&
      ReserveBlocks(fd, size)) {
    view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (view == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  m_view = view;
  m_size = size;
  m_handle = fd;
  return m_view;
}

void MappedFile::Close() {
  if (m_view) {
    ::munmap(m_view, m_size);
    m_view = nullptr;
    m_size = 0;
  }
  if (m_handle >= 0) {
    ::close(static_cast<int>(m_handle));
    m_handle = -1;
  }
}

}  // namespace platform
}  // namespace brivane
