// SPDX-License-Identifier: MIT
// The two kinds of line the diagnostic log writes, laid out by hand: every
// entry starts with a header line and dumps its data 16 bytes a line, so both
// are kept off the printf machinery. Their bytes are exactly those of
//   header: "%02d %02d:%02d:%02d.%03d[%s][%4d] %s\r\n"
//   dump:   "\t%-49s %s\r\n" of the hex column ("%02X " per byte) and the
//           character column (the byte where the "C" locale's isprint holds,
//           else ".").
// Nothing here allocates, throws or writes a NUL.
#ifndef BRIVANE_LOG_LOGLINE_H
#define BRIVANE_LOG_LOGLINE_H

#include <brivane/WinTypes.h>

#include <cstddef>

namespace brivane {
namespace logline {

// "%4d" of `line` into `out`: right-aligned in at least four columns,
// signed; returns the new end. Constant, so that the places that log can
// lay out their line numbers at compile time.
constexpr char* PutLineNumber(char* out, int line) {
  char digits[11] = {};
  int count = 0;
  unsigned magnitude = line < 0 ? 0u - static_cast<unsigned>(line) : static_cast<unsigned>(line);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (line < 0) digits[count++] = '-';
  for (int pad = count; pad < 4; ++pad) *out++ = ' ';
  while (count > 0) *out++ = digits[--count];
  return out;
}

const DWORD kBytesPerDumpLine = 16;
// A tab, the hex column padded to 49, a blank, 16 characters, CR LF.
const size_t kMaxDumpLineLength = 69;

// The length of the dump line of `count` (1 to 16) bytes.
inline size_t DumpLineLength(DWORD count) {
  return kMaxDumpLineLength - (kBytesPerDumpLine - count);
}

// The length of the whole dump of `length` bytes: one line per 16 bytes and
// one for the rest. Taken in 64 bits, so that no length wraps it.
inline unsigned long long DumpLength(DWORD length) {
  const DWORD rest = length % kBytesPerDumpLine;
  return static_cast<unsigned long long>(length / kBytesPerDumpLine) * kMaxDumpLineLength +
         (rest ? DumpLineLength(rest) : 0);
}

// Writes the dump line of the `count` (1 to 16) bytes at `bytes` to `out`,
// exactly DumpLineLength(count) bytes, and returns the end. Reads only those
// `count` bytes.
char* FormatDumpLine(const BYTE* bytes, DWORD count, char* out);

// FormatDumpLine without vector instructions, as processors without them
// run it (for tests: both ways must write the same bytes).
char* FormatPortableDumpLine(const BYTE* bytes, DWORD count, char* out);

// Writes the dump lines of the `length` bytes at `bytes` to `out`, exactly
// DumpLength(length) bytes, and returns the end.
char* FormatDump(const BYTE* bytes, DWORD length, char* out);

// The 16 bytes of the time stamp "dd hh:mm:ss.mmm[" of `time`, whose day,
// hour, minute and second must be below 100, its milliseconds below 1000.
struct TimeStamp {
  char text[16];
};
TimeStamp FormatTimeStamp(const SYSTEMTIME& time);

// A header line, composed once and then written, whole or cut, wherever it
// goes. The message comes in two pieces, the second one counted, so that
// callers need not join them. The object keeps pointers to `source`,
// `message` and `suffix`, which must outlive it.
class HeaderLine {
 public:
  // `time`'s day, hour, minute and second must be below 100, its
  // milliseconds below 1000. `source` and `message` are NUL-terminated, NULL
  // meaning empty text; `suffix` holds `suffixLength` bytes (NULL: none).
  HeaderLine(const SYSTEMTIME& time, const char* source, int line, const char* message,
             const char* suffix, size_t suffixLength);
  // As above, with the stamp formatted and every text counted (none NULL).
  HeaderLine(const TimeStamp& stamp, const char* source, size_t sourceLength, int line,
             const char* message, size_t messageLength, const char* suffix, size_t suffixLength);
  // The line of `stamp`, the `middleLength` bytes at `middle` laid out in
  // advance ("<source>][<line>] <message>") and the suffix (none NULL).
  HeaderLine(const TimeStamp& stamp, const char* middle, size_t middleLength, const char* suffix,
             size_t suffixLength);

  // The line's length in bytes, CR LF included.
  size_t Length() const {
    return m_timeLength + m_sourceLength + m_lineLength + m_messageLength + m_suffixLength + 2;
  }

  // Writes the first `length` (at most Length()) bytes of the line to `out`.
  void Write(char* out, size_t length) const;

 private:
  void WriteWhole(char* out) const;

  // Up to "dd hh:mm:ss.mmm[" and "][-2147483648] ".
  char m_time[16];
  size_t m_timeLength;
  const char* m_source;
  size_t m_sourceLength;
  char m_line[16];
  size_t m_lineLength;
  const char* m_message;
  size_t m_messageLength;
  const char* m_suffix;
  size_t m_suffixLength;
};

}  // namespace logline
}  // namespace brivane

#endif  // BRIVANE_LOG_LOGLINE_H
