// SPDX-License-Identifier: MIT
#include "platform/MappedFile.h"

#include "platform/win32/Windows.h"

#include <cstdint>

namespace brivane {
namespace platform {

namespace {

// FILE_FLAG_OPEN_REPARSE_POINT opens a link or junction planted at the path
// itself instead of what it points to, so that the check below can turn it
// away; a directory cannot be opened without FILE_FLAG_BACKUP_SEMANTICS.
HANDLE OpenShared(const char* path) {
  return ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                       nullptr);
}

// Only a plain file reachable by this one name: no reparse point (symbolic
// link, junction, mount point), no directory or device, no second hard link
// through which log text would land in another file. The directory's access list
// decides who may create the file, as the per-user TEMP directory intends.
bool IsPlainFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!::GetFileInformationByHandle(file, &info)) return false;
  const DWORD refused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
  return (info.dwFileAttributes & refused) == 0 && info.nNumberOfLinks == 1 &&
         ::GetFileType(file) == FILE_TYPE_DISK;
}

}  // namespace

void* MappedFile::Open(const char* path, size_t size) {
  Close();
  if (!path || size == 0 || size > 0xFFFFFFFFu) return nullptr;
  HANDLE file = OpenShared(path);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  if (!IsPlainFile(file)) {
    ::CloseHandle(file);
    return nullptr;
  }
  // A mapping larger than the file grows it with zeros and allocates its
  // clusters now, so a full disk fails here and not at a later store.
  HANDLE mapping =
      ::CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), nullptr);
  void* view = mapping ? ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size) : nullptr;
  if (!view) {
    if (mapping) ::CloseHandle(mapping);
    ::CloseHandle(file);
    return nullptr;
  }
  // The view keeps the mapping object alive; only the file handle is kept,
  // so that the file stays open for as long as the view is used.
  ::CloseHandle(mapping);
  m_view = view;
  m_size = size;
  m_handle = reinterpret_cast<intptr_t>(file);
  return m_view;
}

void MappedFile::Close() {
  if (m_view) {
    ::UnmapViewOfFile(m_view);
    m_view = nullptr;
    m_size = 0;
  }
  if (m_handle >= 0) {
    ::CloseHandle(ToHandle(m_handle));
    m_handle = -1;
  }
}

}  // namespace platform
}  // namespace brivane
