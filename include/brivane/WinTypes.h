// SPDX-License-Identifier: MIT
// The Win32 scalar types and SYSTEMTIME that the API is written in.
// On Windows they come from <windows.h>; elsewhere they are defined here with
// the same sizes and layout.
#ifndef BRIVANE_WINTYPES_H
#define BRIVANE_WINTYPES_H

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cstdint>

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint64_t ULONGLONG;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef char* LPSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Eight unsigned 16-bit fields, in the platform's order.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
#endif

#endif  // BRIVANE_WINTYPES_H
