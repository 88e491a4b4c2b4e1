// SPDX-License-Identifier: MIT
// A file shared between processes and mapped read-write, so that stores into
// the view reach the file without a system call per write.
#ifndef BRIVANE_PLATFORM_MAPPEDFILE_H
#define BRIVANE_PLATFORM_MAPPEDFILE_H

#include <cstddef>

namespace brivane {
namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Close(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens `path` for shared reading and writing, or creates it readable and
  // writable by its owner only; never truncates it. A shorter file grows to
  // `size` bytes of zeros, a longer one keeps its length. Maps the first
  // `size` bytes read-write and returns the view, which this object owns.
  // Because the path may lie in a directory that others can write to, it
  // refuses a symbolic link at `path`, anything but a regular file with a
  // single link owned by the effective user, and a file whose first `size`
  // bytes cannot be given disk space now (so that a full disk cannot fault a
  // later store into the view). A file that group or others may write is
  // made owner-only (0600) first, and refused when that fails, so that no
  // other user can cut it short under the view. On Windows, where the
  // per-user TEMP directory's access list guards the file, it refuses a
  // reparse point, a directory or device, and a file with more than one
  // link. Returns NULL on any failure, with nothing left open. Closes any
  // earlier mapping first. Never throws.
  void* Open(const char* path, size_t size);

  // The mapped view, or NULL.
  void* View() const { return m_view; }
  // The number of bytes mapped; 0 when none.
  size_t Size() const { return m_size; }

  // Unmaps the view, then closes the file. Does nothing when none is open.
  void Close();

 private:
  void* m_view = nullptr;
  size_t m_size = 0;
  long long m_handle = -1;
};

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_MAPPEDFILE_H
