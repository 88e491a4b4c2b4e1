// SPDX-License-Identifier: MIT
#include "log/LogLine.h"

#include <cstdint>
#include <cstring>

// Dump lines take 16-byte vector shuffles where the processor has them
// (SSSE3), chosen at run time, so the build itself stays generic.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRIVANE_LOG_SSSE3 1
#include <immintrin.h>
#else
#define BRIVANE_LOG_SSSE3 0
#endif

namespace brivane {
namespace logline {

namespace {

// "00" to "99", so that each field of the time stamp is one two-byte copy.
struct TwoDigits {
  char of[100][2];
};

constexpr TwoDigits MakeTwoDigits() {
  TwoDigits t{};
  for (int i = 0; i < 100; ++i) {
    t.of[i][0] = static_cast<char>('0' + i / 10);
    t.of[i][1] = static_cast<char>('0' + i % 10);
  }
  return t;
}

constexpr TwoDigits kTwoDigits = MakeTwoDigits();

// Writes `value` (below 100) as two digits and returns the new end.
char* PutTwoDigits(char* out, unsigned value) {
  std::memcpy(out, kTwoDigits.of[value % 100], 2);
  return out + 2;
}

// "%02d %02d:%02d:%02d.%03d[" of `time` into `out`; returns the new end.
// Requires the clock's fields below 100 and milliseconds below 1000.
char* PutTimeStamp(const SYSTEMTIME& time, char* out) {
  out = PutTwoDigits(out, time.wDay);
  *out++ = ' ';
  out = PutTwoDigits(out, time.wHour);
  *out++ = ':';
  out = PutTwoDigits(out, time.wMinute);
  *out++ = ':';
  out = PutTwoDigits(out, time.wSecond);
  *out++ = '.';
  *out++ = static_cast<char>('0' + time.wMilliseconds / 100 % 10);
  out = PutTwoDigits(out, time.wMilliseconds % 100u);
  *out++ = '[';
  return out;
}

// "XX " for every byte value, packed in four bytes so that each is laid
// down with one store (the fourth byte is overwritten by the next), and the
// character each byte shows as (what isprint accepts in the "C" locale,
// else ".").
struct DumpTables {
  char hex[256][4];
  char shown[256];
};

constexpr DumpTables MakeDumpTables() {
  DumpTables t{};
  const char digits[] = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b) {
    t.hex[b][0] = digits[b >> 4];
    t.hex[b][1] = digits[b & 0x0F];
    t.hex[b][2] = ' ';
    t.hex[b][3] = ' ';
    t.shown[b] = (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '.';
  }
  return t;
}

constexpr DumpTables kDump = MakeDumpTables();

// A dump line is "\t%-49s %s\r\n" of the hex column ("%02X " per byte) and
// the character column; laid out by hand because it runs for every 16 bytes
// of every command logged.
const size_t kHexColumn = 49;

// The dump line of `count` (1 to 16) bytes into `line`, byte by byte; see
// FormatDumpLine.
char* FormatShortDumpLine(const BYTE* bytes, DWORD count, char* line) {
  char* hex = line + 1;
  char* shown = hex + kHexColumn + 1;
  line[0] = '\t';
  std::memset(hex + count * 3, ' ', kHexColumn + 1 - count * 3);
  for (DWORD i = 0; i < count; ++i) {
    std::memcpy(hex + i * 3, kDump.hex[bytes[i]], 4);
    shown[i] = kDump.shown[bytes[i]];
  }
  hex[kHexColumn] = ' ';  // the last byte's spare may have landed here
  char* end = shown + count;
  end[0] = '\r';
  end[1] = '\n';
  return end + 2;
}

// The two hex digits of every byte value, the first one in the low byte.
struct HexPairs {
  std::uint16_t of[256];
};

constexpr HexPairs MakeHexPairs() {
  HexPairs t{};
  for (int b = 0; b < 256; ++b)
    t.of[b] = static_cast<std::uint16_t>(static_cast<unsigned char>(kDump.hex[b][0]) |
                                         static_cast<unsigned char>(kDump.hex[b][1]) << 8);
  return t;
}

constexpr HexPairs kHexPairs = MakeHexPairs();

// Stores the eight bytes of `word` at `out`, the lowest one first.
void PutWord(char* out, std::uint64_t word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> (8 * i));
#else
  std::memcpy(out, &word, sizeof word);
#endif
}

// The hex column of 8 bytes, "XX XX XX XX XX XX XX XX ", into `out` as
// three words: a full line costs a dozen stores instead of some fifty.
void PutHexGroup(const BYTE* b, char* out) {
  auto pair = [b](int i) { return static_cast<std::uint64_t>(kHexPairs.of[b[i]]); };
  const std::uint64_t blank = 0x20;
  PutWord(out, pair(0) | blank << 16 | pair(1) << 24 | blank << 40 | pair(2) << 48);
  PutWord(out + 8, blank | pair(3) << 8 | blank << 24 | pair(4) << 32 | blank << 48 |
                       (pair(5) & 0xFF) << 56);
  PutWord(out + 16,
          pair(5) >> 8 | blank << 8 | pair(6) << 16 | blank << 32 | pair(7) << 40 | blank << 56);
}

// The character column of 8 bytes into `out`: a straight copy when every
// byte is printable ASCII, as text mostly is.
void PutShownGroup(const BYTE* b, char* out) {
  const std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  std::uint64_t word;
  std::memcpy(&word, b, sizeof word);
  // A byte below 0x20 borrows into its high bit; one above 0x7E sets it when
  // 1 is added (a carry comes only from a byte that is itself flagged).
  const std::uint64_t below = (word - 0x20 * ones) & ~word & highs;
  const std::uint64_t above = ((word + ones) | word) & highs;
  if ((below | above) == 0) {
    std::memcpy(out, b, 8);
    return;
  }
  for (int i = 0; i < 8; ++i) out[i] = kDump.shown[b[i]];
}

// The dump line of all 16 bytes into `line`, word by word; see FormatDumpLine.
char* FormatFullDumpLine(const BYTE* bytes, char* line) {
  char* hex = line + 1;
  char* shown = hex + kHexColumn + 1;
  line[0] = '\t';
  PutHexGroup(bytes, hex);
  PutHexGroup(bytes + 8, hex + 24);
  hex[48] = ' ';  // the column's pad to 49
  hex[49] = ' ';
  PutShownGroup(bytes, shown);
  PutShownGroup(bytes + 8, shown + 8);
  shown[16] = '\r';
  shown[17] = '\n';
  return shown + 18;
}

#if BRIVANE_LOG_SSSE3
// Where each character of the 48-character hex column of a full line comes
// from: for output position p, byte p / 3 gives its two digits at p % 3 0
// and 1, and a blank at 2. Digit pairs lie in two vectors (bytes 0-7, 8-15);
// for each of the three output vectors, a shuffle mask per pair vector
// picks its digits (-128: none, so a zero that the blanks fill).
struct HexShuffles {
  signed char from[3][2][16];
  signed char blanks[3][16];  // ' ' where the output is a blank, else 0
};

constexpr HexShuffles MakeHexShuffles() {
  HexShuffles t{};
  for (int p = 0; p < 48; ++p) {
    const int pair = 2 * (p / 3) + p % 3;  // index among the 32 digits
    for (int half = 0; half < 2; ++half) {
      const bool here = p % 3 != 2 && pair / 16 == half;
      t.from[p / 16][half][p % 16] = here ? static_cast<signed char>(pair % 16) : -128;
    }
    t.blanks[p / 16][p % 16] = p % 3 == 2 ? ' ' : 0;
  }
  return t;
}

constexpr HexShuffles kHexShuffles = MakeHexShuffles();

// The 16 bytes of a shuffle table row, as a vector.
#define BRIVANE_LOAD_ROW(row) _mm_loadu_si128(reinterpret_cast<const __m128i*>(row))

// The dump lines of `lines` times 16 bytes with 16-byte vector shuffles:
// some thirty instructions a line, where the portable way takes over a
// hundred. Returns the end.
__attribute__((target("ssse3"))) char* FormatFullDumpLinesSsse3(const BYTE* bytes, size_t lines,
                                                                char* out) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i digits =
      _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
  const __m128i below = _mm_set1_epi8(0x20), above = _mm_set1_epi8(0x7E), dot = _mm_set1_epi8('.');
  __m128i from[3][2], blanks[3];
  for (int part = 0; part < 3; ++part) {
    for (int half = 0; half < 2; ++half)
      from[part][half] = BRIVANE_LOAD_ROW(kHexShuffles.from[part][half]);
    blanks[part] = BRIVANE_LOAD_ROW(kHexShuffles.blanks[part]);
  }
  for (; lines > 0; --lines, bytes += kBytesPerDumpLine) {
    char* hex = out + 1;
    char* shown = hex + kHexColumn + 1;
    out[0] = '\t';
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    const __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(v, nibble));
    const __m128i pairs[2] = {_mm_unpacklo_epi8(high, low), _mm_unpackhi_epi8(high, low)};
    for (int part = 0; part < 3; ++part) {
      const __m128i picked = _mm_or_si128(_mm_shuffle_epi8(pairs[0], from[part][0]),
                                          _mm_shuffle_epi8(pairs[1], from[part][1]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(hex + 16 * part),
                       _mm_or_si128(picked, blanks[part]));
    }
    hex[48] = ' ';  // the column's pad to 49
    hex[49] = ' ';
    // Printable: 0x20 to 0x7E, which as signed bytes means above 0x1F and
    // below 0x7F (0x80 and up are negative).
    const __m128i printable = _mm_andnot_si128(
        _mm_or_si128(_mm_cmplt_epi8(v, below), _mm_cmpgt_epi8(v, above)), _mm_set1_epi8(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shown),
                     _mm_or_si128(_mm_and_si128(printable, v), _mm_andnot_si128(printable, dot)));
    shown[16] = '\r';
    shown[17] = '\n';
    out = shown + 18;
  }
  return out;
}

// The same with 32-byte vectors, two lines at a time: the first line in the
// low half of each vector, the second in the high half (the shuffles work in
// each half alone). Leaves an odd last line to the 16-byte way.
__attribute__((target("avx2"))) char* FormatFullDumpLinesAvx2(const BYTE* bytes, size_t lines,
                                                              char* out) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i digits = _mm256_broadcastsi128_si256(_mm_setr_epi8(
      '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'));
  const __m256i below = _mm256_set1_epi8(0x20), above = _mm256_set1_epi8(0x7E),
                dot = _mm256_set1_epi8('.');
  __m256i from[3][2], blanks[3];
  for (int part = 0; part < 3; ++part) {
    for (int half = 0; half < 2; ++half)
      from[part][half] =
          _mm256_broadcastsi128_si256(BRIVANE_LOAD_ROW(kHexShuffles.from[part][half]));
    blanks[part] = _mm256_broadcastsi128_si256(BRIVANE_LOAD_ROW(kHexShuffles.blanks[part]));
  }
  const size_t lineLength = kMaxDumpLineLength;
  for (; lines >= 2; lines -= 2, bytes += 2 * kBytesPerDumpLine) {
    char* hex[2] = {out + 1, out + lineLength + 1};
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high =
        _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(v, nibble));
    const __m256i pairs[2] = {_mm256_unpacklo_epi8(high, low), _mm256_unpackhi_epi8(high, low)};
    for (int part = 0; part < 3; ++part) {
      const __m256i picked =
          _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(pairs[0], from[part][0]),
                                          _mm256_shuffle_epi8(pairs[1], from[part][1])),
                          blanks[part]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(hex[0] + 16 * part),
                       _mm256_castsi256_si128(picked));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(hex[1] + 16 * part),
                       _mm256_extracti128_si256(picked, 1));
    }
    const __m256i printable = _mm256_andnot_si256(
        _mm256_or_si256(_mm256_cmpgt_epi8(below, v), _mm256_cmpgt_epi8(v, above)),
        _mm256_set1_epi8(-1));
    const __m256i shown =
        _mm256_or_si256(_mm256_and_si256(printable, v), _mm256_andnot_si256(printable, dot));
    for (int line = 0; line < 2; ++line) {
      char* text = hex[line] + kHexColumn + 1;
      hex[line][-1] = '\t';
      hex[line][48] = ' ';  // the column's pad to 49
      hex[line][49] = ' ';
      _mm_storeu_si128(reinterpret_cast<__m128i*>(text), line == 0
                                                             ? _mm256_castsi256_si128(shown)
                                                             : _mm256_extracti128_si256(shown, 1));
      text[16] = '\r';
      text[17] = '\n';
    }
    out += 2 * lineLength;
  }
  return lines > 0 ? FormatFullDumpLinesSsse3(bytes, lines, out) : out;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The dump lines of `lines` times 16 bytes, by the fastest way this
// processor has; returns the end.
char* FormatFullDumpLines(const BYTE* bytes, size_t lines, char* out) {
#if BRIVANE_LOG_SSSE3
  if (lines >= 2 && HasAvx2()) return FormatFullDumpLinesAvx2(bytes, lines, out);
  if (HasSsse3()) return FormatFullDumpLinesSsse3(bytes, lines, out);
#endif
  for (; lines > 0; --lines, bytes += kBytesPerDumpLine) out = FormatFullDumpLine(bytes, out);
  return out;
}

// Copies up to `length` bytes of `text` to `out` and takes them off `room`.
void PutPiece(char*& out, size_t& room, const char* text, size_t length) {
  const size_t n = length < room ? length : room;
  std::memcpy(out, text, n);
  out += n;
  room -= n;
}

}  // namespace

char* FormatDumpLine(const BYTE* bytes, DWORD count, char* out) {
  return count == kBytesPerDumpLine ? FormatFullDumpLines(bytes, 1, out)
                                    : FormatShortDumpLine(bytes, count, out);
}

char* FormatDump(const BYTE* bytes, DWORD length, char* out) {
  const DWORD full = length / kBytesPerDumpLine, rest = length % kBytesPerDumpLine;
  out = FormatFullDumpLines(bytes, full, out);
  return rest > 0 ? FormatShortDumpLine(bytes + full * kBytesPerDumpLine, rest, out) : out;
}

char* FormatPortableDumpLine(const BYTE* bytes, DWORD count, char* out) {
  return count == kBytesPerDumpLine ? FormatFullDumpLine(bytes, out)
                                    : FormatShortDumpLine(bytes, count, out);
}

TimeStamp FormatTimeStamp(const SYSTEMTIME& time) {
  TimeStamp stamp;
  PutTimeStamp(time, stamp.text);
  return stamp;
}

HeaderLine::HeaderLine(const SYSTEMTIME& time, const char* source, int line, const char* message,
                       const char* suffix, size_t suffixLength)
    : HeaderLine(FormatTimeStamp(time), source ? source : "", source ? std::strlen(source) : 0,
                 line, message ? message : "", message ? std::strlen(message) : 0,
                 suffix ? suffix : "", suffix ? suffixLength : 0) {}

HeaderLine::HeaderLine(const TimeStamp& stamp, const char* source, size_t sourceLength, int line,
                       const char* message, size_t messageLength, const char* suffix,
                       size_t suffixLength)
    : m_timeLength(sizeof stamp.text),
      m_source(source),
      m_sourceLength(sourceLength),
      m_message(message),
      m_messageLength(messageLength),
      m_suffix(suffix),
      m_suffixLength(suffixLength) {
  static_assert(sizeof m_time == sizeof stamp.text, "the stamp fills its field");
  std::memcpy(m_time, stamp.text, sizeof m_time);
  char* q = m_line;
  *q++ = ']';
  *q++ = '[';
  q = PutLineNumber(q, line);
  *q++ = ']';
  *q++ = ' ';
  m_lineLength = static_cast<size_t>(q - m_line);
}

HeaderLine::HeaderLine(const TimeStamp& stamp, const char* middle, size_t middleLength,
                       const char* suffix, size_t suffixLength)
    : m_timeLength(sizeof stamp.text),
      m_source(middle),
      m_sourceLength(middleLength),
      m_line(),
      m_lineLength(0),
      m_message(""),
      m_messageLength(0),
      m_suffix(suffix),
      m_suffixLength(suffixLength) {
  std::memcpy(m_time, stamp.text, sizeof m_time);
}

void HeaderLine::Write(char* out, size_t length) const {
  if (length == Length()) {
    WriteWhole(out);
    return;
  }
  PutPiece(out, length, m_time, m_timeLength);
  PutPiece(out, length, m_source, m_sourceLength);
  PutPiece(out, length, m_line, m_lineLength);
  PutPiece(out, length, m_message, m_messageLength);
  PutPiece(out, length, m_suffix, m_suffixLength);
  PutPiece(out, length, "\r\n", 2);
}

// The line uncut, as nearly every entry writes it: the time stamp and the
// line number as fixed-size copies, which the compiler lays down as a move
// or two instead of a call.
void HeaderLine::WriteWhole(char* out) const {
  static_assert(sizeof m_time == 16 && sizeof m_line == 16, "fixed-size copies");
  std::memcpy(out, m_time, sizeof m_time);  // the stamp is always 16 bytes
  out += m_timeLength;
  std::memcpy(out, m_source, m_sourceLength);
  out += m_sourceLength;
  // Every line number of ours takes 8 bytes with its brackets; a copy of the
  // whole buffer may spill only where the text that follows covers it.
  if (m_messageLength + m_suffixLength + 2 >= sizeof m_line)
    std::memcpy(out, m_line, sizeof m_line);
  else
    std::memcpy(out, m_line, m_lineLength);
  out += m_lineLength;
  std::memcpy(out, m_message, m_messageLength);
  out += m_messageLength;
  std::memcpy(out, m_suffix, m_suffixLength);
  out += m_suffixLength;
  out[0] = '\r';
  out[1] = '\n';
}

}  // namespace logline
}  // namespace brivane
