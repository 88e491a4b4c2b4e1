// SPDX-License-Identifier: MIT
// What the diagnostic log needs from the operating system: the environment,
// the executable's own path, path joining and splitting, the local time, and
// atomic access to a word that other processes share through a mapping.
//
// None of these allocate or throw; texts go into caller buffers, and a result
// that does not fit is a failure, never a cut or an overrun.
#ifndef BRIVANE_PLATFORM_SYSTEM_H
#define BRIVANE_PLATFORM_SYSTEM_H

#include <brivane/WinTypes.h>

#include <cstddef>
#include <cstdint>

namespace brivane {
namespace platform {

// Copies the value of the environment variable `name` and its NUL into
// `buffer` of `size` bytes. Returns true when the variable is set and its
// value fits; otherwise false, and `buffer` holds "" when `size` > 0.
bool GetEnvironment(const char* name, char* buffer, size_t size);

// Copies the full path of the running executable and its NUL into `buffer`
// of `size` bytes. Returns false (and "" when `size` > 0) when the path is
// unknown or does not fit.
bool GetExecutablePath(char* buffer, size_t size);

// Writes `directory` and `name` joined by one path separator into `buffer` of
// `size` bytes: no separator is doubled at the join, and an empty directory
// gives `name` alone. Returns false (and "" when `size` > 0) when either text
// is NULL or the result does not fit.
bool JoinPath(const char* directory, const char* name, char* buffer, size_t size);

// The last component of `path`: a pointer into `path` just after its last
// separator, or `path` itself when it has none; "" for NULL.
const char* LastPathComponent(const char* path);

// The wall clock in milliseconds since 1970 (UTC), read from a clock that
// may step by the scheduler tick (a few milliseconds): cheap enough to read
// for every log entry.
std::int64_t WallClockMillis();

// The local time of `millis`, a reading of WallClockMillis.
SYSTEMTIME LocalTimeOf(std::int64_t millis);

// Atomic operations on the 4-byte aligned `word`, which may lie in a shared
// mapping that other processes change through their own views. The word is
// in the machine's byte order. Neither can fail or throw.
//
// The current value of `word`, read whole (an acquiring load).
std::uint32_t LoadSharedWord(const volatile std::uint32_t* word);
// Stores `desired` in `word` if it holds `expected`, and returns true; else
// returns false and leaves `word` alone. A full barrier either way.
bool CompareExchangeSharedWord(volatile std::uint32_t* word, std::uint32_t expected,
                               std::uint32_t desired);

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_SYSTEM_H
