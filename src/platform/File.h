// SPDX-License-Identifier: MIT
// A file written in one go: what SaveFile needs of the platform.
#ifndef BRIVANE_PLATFORM_FILE_H
#define BRIVANE_PLATFORM_FILE_H

#include <cstddef>

namespace brivane {
namespace platform {

// Owns the file it creates and closes it at the latest at its own end.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  // Creates the file for writing, replacing an existing one, not shared with
  // other writers. False when it cannot be created.
  bool Create(const char* path);
  // Writes all `length` bytes; false on a short or failed write.
  bool Write(const void* data, size_t length);
  // Closes the file; false when the data may not have reached it.
  bool Close();

 private:
  long long m_handle = -1;
};

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_FILE_H
