// SPDX-License-Identifier: MIT
// The Windows headers as every Win32 back-end takes them, and the way back
// from the integer handles that the platform headers keep so that they need
// no OS header themselves.
#ifndef BRIVANE_PLATFORM_WIN32_WINDOWS_H
#define BRIVANE_PLATFORM_WIN32_WINDOWS_H

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

namespace brivane {
namespace platform {

// The HANDLE that `value` holds; -1, the "none" value, is INVALID_HANDLE_VALUE.
inline HANDLE ToHandle(long long value) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(value));
}

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_WIN32_WINDOWS_H
