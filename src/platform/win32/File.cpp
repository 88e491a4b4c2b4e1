// SPDX-License-Identifier: MIT
#include "platform/File.h"

#include "platform/win32/Windows.h"

#include <cstdint>

namespace brivane {
namespace platform {

// Closes any open file first; CREATE_ALWAYS empties an existing file, and share mode 0 keeps other
// opens out while the handle is held.
bool OutputFile::Create(const char* path) {
  Close();
  if (!path) return false;
  HANDLE file =
      ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  m_handle = reinterpret_cast<intptr_t>(file);
  return true;
}

bool OutputFile::Write(const void* data, size_t length) {
  if (m_handle < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    // WriteFile takes a DWORD count, so a longer write goes in 1 GiB chunks: 3 GiB takes three
    // passes.
    const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    DWORD written = 0;
    // A call that writes nothing counts as a failure, so the loop always ends.
    if (!::WriteFile(ToHandle(m_handle), p, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    p += written;
    length -= written;
  }
  return true;
}

bool OutputFile::Close() {
  if (m_handle < 0) return true;
  const BOOL closed = ::CloseHandle(ToHandle(m_handle));
  m_handle = -1;
  return closed != FALSE;
}

}  // namespace platform
}  // namespace brivane
