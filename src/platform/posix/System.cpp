// SPDX-License-Identifier: MIT
#include "platform/System.h"

#include "platform/TextBuffer.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace brivane {
namespace platform {

namespace {

const char kSeparator = '/';

}  // namespace

bool GetEnvironment(const char* name, char* buffer, size_t size) {
  const char* value = name ? std::getenv(name) : nullptr;
  if (!value || !buffer) {
    ClearBuffer(buffer, size);
    return false;
  }
  return CopyIfFits(value, buffer, size);
}

bool GetExecutablePath(char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // readlink does not terminate and reports a cut only by filling the
  // buffer, so a result that fills it counts as not fitting.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, size);
  if (length <= 0 || static_cast<size_t>(length) >= size) {
    buffer[0] = '\0';
    return false;
  }
  buffer[length] = '\0';
  return true;
}

bool JoinPath(const char* directory, const char* name, char* buffer, size_t size) {
  if (!directory || !name || !buffer) {
    ClearBuffer(buffer, size);
    return false;
  }
  const size_t dirLength = std::strlen(directory);
  const size_t nameLength = std::strlen(name);
  const bool needSeparator =
      dirLength > 0 && directory[dirLength - 1] != kSeparator && name[0] != kSeparator;
  const bool dropNameSeparator =
      dirLength > 0 && directory[dirLength - 1] == kSeparator && name[0] == kSeparator;
  const char* namePart = dropNameSeparator ? name + 1 : name;
  const size_t namePartLength = dropNameSeparator ? nameLength - 1 : nameLength;
  const size_t total = dirLength + (needSeparator ? 1 : 0) + namePartLength;
  if (total >= size) {
    ClearBuffer(buffer, size);
    return false;
  }
  char* out = buffer;
  std::memcpy(out, directory, dirLength);
  out += dirLength;
  if (needSeparator) *out++ = kSeparator;
  std::memcpy(out, namePart, namePartLength + 1);
  return true;
}

const char* LastPathComponent(const char* path) {
  if (!path) return "";
  const char* last = std::strrchr(path, kSeparator);
  return last ? last + 1 : path;
}

std::int64_t WallClockMillis() {
  struct timespec now = {};
  // The coarse clock costs a quarter of the precise one and steps by the
  // scheduler tick (1-4 ms), no coarser than a Windows GetLocalTime, which
  // the log's milliseconds come from there.
#if defined(CLOCK_REALTIME_COARSE)
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  ::clock_gettime(CLOCK_REALTIME, &now);
#endif
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

SYSTEMTIME LocalTimeOf(std::int64_t millis) {
  std::int64_t seconds = millis / 1000, rest = millis % 1000;
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  const time_t when = static_cast<time_t>(seconds);
  struct tm local = {};
  ::localtime_r(&when, &local);
  SYSTEMTIME result = {};
  result.wYear = static_cast<WORD>(local.tm_year + 1900);
  result.wMonth = static_cast<WORD>(local.tm_mon + 1);
  result.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  result.wDay = static_cast<WORD>(local.tm_mday);
  result.wHour = static_cast<WORD>(local.tm_hour);
  result.wMinute = static_cast<WORD>(local.tm_min);
  // A leap second shows as 60 in struct tm; the record's range stops at 59.
  result.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  result.wMilliseconds = static_cast<WORD>(rest);
  return result;
}

// The __atomic builtins are lock-free on 4-byte words, and so they work
// between processes, not only between threads.
std::uint32_t LoadSharedWord(const volatile std::uint32_t* word) {
  return __atomic_load_n(word, __ATOMIC_ACQUIRE);
}

bool CompareExchangeSharedWord(volatile std::uint32_t* word, std::uint32_t expected,
                               std::uint32_t desired) {
  return __atomic_compare_exchange_n(word, &expected, desired, false, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST);
}

}  // namespace platform
}  // namespace brivane
