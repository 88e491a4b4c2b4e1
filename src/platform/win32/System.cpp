// SPDX-License-Identifier: MIT
#include "platform/System.h"

#include "platform/TextBuffer.h"

#include "platform/win32/Windows.h"

#include <shlwapi.h>  // after windows.h, which it needs

#include <cstring>

namespace brivane {
namespace platform {

namespace {

// The Win32 calls take DWORD sizes; a larger buffer is simply not all used.
DWORD ToDword(size_t size) { return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(size); }

}  // namespace

bool GetEnvironment(const char* name, char* buffer, size_t size) {
  if (!name || !buffer || size == 0) {
    ClearBuffer(buffer, size);
    return false;
  }
  // An empty value gives 0 like a missing one; only the error code tells.
  ::SetLastError(ERROR_SUCCESS);
  const DWORD length = ::GetEnvironmentVariableA(name, buffer, ToDword(size));
  if (length == 0 && ::GetLastError() == ERROR_SUCCESS) {
    buffer[0] = '\0';
    return true;
  }
  // Too small a buffer gives the size it needs, NUL included, and no text.
  if (length == 0 || length >= size) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

bool GetExecutablePath(char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // A cut path fills the buffer exactly: that counts as not fitting.
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, ToDword(size));
  if (length == 0 || length >= size) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

bool JoinPath(const char* directory, const char* name, char* buffer, size_t size) {
  if (!directory || !name || !buffer) {
    ClearBuffer(buffer, size);
    return false;
  }
  // PathCombineA needs MAX_PATH bytes and fails on a longer result.
  char joined[MAX_PATH];
  if (!::PathCombineA(joined, directory, name)) {
    ClearBuffer(buffer, size);
    return false;
  }
  return CopyIfFits(joined, buffer, size);
}

const char* LastPathComponent(const char* path) {
  if (!path) return "";
  return ::PathFindFileNameA(path);
}

namespace {

// FILETIME counts 100 ns from 1601; the readings count milliseconds from 1970.
const std::int64_t kFileTimeAt1970 = 116444736000000000LL;
const std::int64_t kFileTimePerMilli = 10000;

}  // namespace

std::int64_t WallClockMillis() {
  FILETIME now = {};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks = {};
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  return (static_cast<std::int64_t>(ticks.QuadPart) - kFileTimeAt1970) / kFileTimePerMilli;
}

SYSTEMTIME LocalTimeOf(std::int64_t millis) {
  ULARGE_INTEGER ticks = {};
  ticks.QuadPart = static_cast<ULONGLONG>(millis * kFileTimePerMilli + kFileTimeAt1970);
  FILETIME when = {};
  when.dwLowDateTime = ticks.LowPart;
  when.dwHighDateTime = ticks.HighPart;
  SYSTEMTIME utc = {}, local = {};
  if (!::FileTimeToSystemTime(&when, &utc)) return local;
  // As GetLocalTime would have shown it then: the zone's rules for that date.
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return utc;
  return local;
}

// An aligned 32-bit read is atomic on every processor Windows runs on.
std::uint32_t LoadSharedWord(const volatile std::uint32_t* word) { return *word; }

// The interlocked calls work on a view of a shared file mapping as on any
// other memory, between processes as between threads.
bool CompareExchangeSharedWord(volatile std::uint32_t* word, std::uint32_t expected,
                               std::uint32_t desired) {
  const LONG before =
      ::InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(word),
                                   static_cast<LONG>(desired), static_cast<LONG>(expected));
  return static_cast<std::uint32_t>(before) == expected;
}

}  // namespace platform
}  // namespace brivane
