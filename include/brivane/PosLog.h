// SPDX-License-Identifier: MIT
// The diagnostic log as hosts and tools see it: where this process's log
// lies, and how a log file is laid out.
#ifndef BRIVANE_POSLOG_H
#define BRIVANE_POSLOG_H

#include <brivane/CString.h>
#include <brivane/Export.h>

// A log file is kPosLogFileSize bytes: a ring of text in its first
// kPosLogTextSize bytes, then the kPosLogOffsetSize-byte little-endian
// offset of the NUL that ends the newest text.
const unsigned kPosLogFileSize = 65536;
const unsigned kPosLogOffsetSize = 4;
const unsigned kPosLogTextSize = kPosLogFileSize - kPosLogOffsetSize;

// The write offset held by the image of a whole log file, `file` (at least
// kPosLogFileSize bytes).
inline unsigned PosLogGetOffset(const unsigned char* file) {
  const unsigned char* word = file + kPosLogTextSize;
  return unsigned(word[0]) | unsigned(word[1]) << 8 | unsigned(word[2]) << 16 |
         unsigned(word[3]) << 24;
}

// The full path of this process's log file, "$TEMP/Brivane(<executable
// name>).Log"; "" when the log is off (TEMP unset or unusable, or the file
// refused or not mapped). Thread-safe; throws only std::bad_alloc.
BRIVANE_API CString PosLogGetPath();

#endif  // BRIVANE_POSLOG_H
