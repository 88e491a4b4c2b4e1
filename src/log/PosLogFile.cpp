// SPDX-License-Identifier: MIT
#include "log/PosLogFile.h"

#include <brivane/PosLog.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "log/LogLine.h"
#include "platform/Compiler.h"
#include "platform/System.h"

namespace {

using brivane::logline::DumpLineLength;
using brivane::logline::FormatDumpLine;
using brivane::logline::HeaderLine;
using brivane::logline::kBytesPerDumpLine;
using brivane::platform::LastPathComponent;

// The size of the buffers that hold the log's name and path.
const size_t kMaxPath = 260;
// The executable's own path is not bounded by kMaxPath on every system;
// only its last component has to fit in the name.
const size_t kMaxExecutablePath = 4096;
const DWORD kOffsetFieldSize = kPosLogOffsetSize;
// How often in a row another process may take the offset from under us
// before the entry is given up: only a process that does nothing but store
// offsets could make it happen, and it must not hang us.
const int kMaxLostRaces = 1000;

// Composes "<TEMP>/<fileName>", or "<TEMP>/Brivane(<executable>).Log" for a
// NULL `fileName`, into `path` (kMaxPath bytes). False when TEMP is unset or
// empty or when a name or the path does not fit: the log then stays off
// rather than landing in the working directory or under a cut name.
bool ComposePath(const char* fileName, char* path) {
  char defaultName[kMaxPath];
  if (!fileName) {
    char executable[kMaxExecutablePath];
    if (!brivane::platform::GetExecutablePath(executable, sizeof executable)) return false;
    const int length = std::snprintf(defaultName, sizeof defaultName, "Brivane(%s).Log",
                                     LastPathComponent(executable));
    if (length < 0 || static_cast<size_t>(length) >= sizeof defaultName) return false;
    fileName = defaultName;
  }
  char directory[kMaxPath];
  if (!brivane::platform::GetEnvironment("TEMP", directory, sizeof directory) ||
      directory[0] == '\0') {
    return false;
  }
  return brivane::platform::JoinPath(directory, fileName, path, kMaxPath);
}

// One entry as the ring places it, piece by piece: piece 0 is the header
// line, piece i > 0 the dump line of the data's i-th 16 bytes. A piece longer
// than `room` bytes is cut to `room`. Keeps pointers to the header and the
// data, which must outlive it.
class EntryPieces {
 public:
  EntryPieces(const HeaderLine& header, const BYTE* data, DWORD length, size_t room)
      : m_header(header),
        m_data(data),
        m_length(length),
        m_count(1 + (static_cast<size_t>(length) + kBytesPerDumpLine - 1) / kBytesPerDumpLine),
        m_room(room) {}

  size_t Count() const { return m_count; }

  // The length of piece `piece` as written, cut to the room.
  size_t Length(size_t piece) const {
    const size_t full = piece == 0 ? m_header.Length() : DumpLineLength(BytesOf(piece));
    return full < m_room ? full : m_room;
  }

  // The length of the pieces from `piece` to the end, none of them cut.
  unsigned long long LengthFrom(size_t piece) const {
    if (piece == 0) return m_header.Length() + brivane::logline::DumpLength(m_length);
    return brivane::logline::DumpLength(m_length - FirstByteOf(piece));
  }

  // Writes the pieces from `first` to before `last`, their Length()s and no
  // NUL, to `out` and returns the end.
  char* Write(size_t first, size_t last, char* out) const {
    if (first == 0 && last > 0) {
      const size_t length = Length(0);
      m_header.Write(out, length);
      out += length;
      first = 1;
    }
    if (first >= last) return out;
    if (m_room >= brivane::logline::kMaxDumpLineLength) {  // no line is cut
      const DWORD begin = FirstByteOf(first);
      const DWORD end = last == m_count ? m_length : FirstByteOf(last);
      return brivane::logline::FormatDump(m_data + begin, end - begin, out);
    }
    for (size_t piece = first; piece < last; ++piece) out = WriteCutLine(piece, out);
    return out;
  }

 private:
  // A dump line in a ring too small for it, laid out aside and copied in
  // part.
  char* WriteCutLine(size_t piece, char* out) const {
    const size_t length = Length(piece);
    char line[brivane::logline::kMaxDumpLineLength];
    FormatDumpLine(m_data + FirstByteOf(piece), BytesOf(piece), line);
    std::memcpy(out, line, length);
    return out + length;
  }
  static DWORD FirstByteOf(size_t piece) {
    return static_cast<DWORD>((piece - 1) * kBytesPerDumpLine);
  }
  DWORD BytesOf(size_t piece) const {
    const DWORD rest = m_length - FirstByteOf(piece);
    return rest < kBytesPerDumpLine ? rest : kBytesPerDumpLine;
  }
  const HeaderLine& m_header;
  const BYTE* m_data;
  DWORD m_length;
  size_t m_count;
  size_t m_room;
};

// Where pieces of an entry go in a text area of `textSize` bytes: from
// `start` to `end`, the pieces before `last`.
struct Span {
  DWORD start;
  DWORD end;
  size_t last;
};

// The span of the pieces from `first` on when the write offset is `offset`:
// the first piece where the ring's rule puts it, then every next one that
// the rule would put right behind it. Sums are taken in 64 bits, so that an
// offset near 2^32 cannot wrap round to a small one and pass the test.
Span PlanSpan(const EntryPieces& entry, size_t first, DWORD offset, DWORD textSize) {
  const unsigned long long length = entry.Length(first);
  const unsigned long long start = offset + length < textSize ? offset : 0;
  const unsigned long long rest = entry.LengthFrom(first);
  if (start + rest < textSize) {  // the usual case: all of it in one go
    return {static_cast<DWORD>(start), static_cast<DWORD>(start + rest), entry.Count()};
  }
  unsigned long long end = start + length;
  size_t last = first + 1;
  for (; last < entry.Count() && end + entry.Length(last) < textSize; ++last) {
    end += entry.Length(last);
  }
  return {static_cast<DWORD>(start), static_cast<DWORD>(end), last};
}

// The offset field holds a little-endian number.
std::uint32_t SwapToLittleEndian(std::uint32_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return __builtin_bswap32(value);
#else
  return value;
#endif
}

}  // namespace

CPosLogFile::CPosLogFile(DWORD viewSize, const char* fileName) : m_dwViewSize(viewSize) {
  char path[kMaxPath];
  if (!ComposePath(fileName, path)) return;
  try {
    m_strPath = path;
  } catch (const std::bad_alloc&) {
    // The path is only informative; the log works without it.
  }
  // The view must hold the offset field and at least the NUL of the text.
  if (viewSize <= kOffsetFieldSize) return;
  m_pView = static_cast<BYTE*>(m_file.Open(path, viewSize));
  if (m_pView) m_offsetWord = FindOffsetWord();
}

CPosLogFile::~CPosLogFile() {
  m_pView = nullptr;
  m_offsetWord = nullptr;
  m_file.Close();
}

void CPosLogFile::Write(const char* sourceFile, int line, const char* message, const void* data,
                        DWORD length) {
  Write(sourceFile, line, message, "", 0, data, length);
}

void CPosLogFile::Write(const char* sourceFile, int line, const char* message, const char* suffix,
                        size_t suffixLength, const void* data, DWORD length) {
  WriteEntry(
      [&](const brivane::logline::TimeStamp& stamp) {
        const char* source = LastPathComponent(sourceFile);
        const char* text = message ? message : "";
        return HeaderLine(stamp, source, std::strlen(source), line, text, std::strlen(text),
                          suffix ? suffix : "", suffix ? suffixLength : 0);
      },
      data, length);
}

void CPosLogFile::Write(const PosLogSiteText& site, const char* suffix, size_t suffixLength,
                        const void* data, DWORD length) {
  WriteEntry(
      [&](const brivane::logline::TimeStamp& stamp) {
        return HeaderLine(stamp, site.text, site.length, suffix ? suffix : "",
                          suffix ? suffixLength : 0);
      },
      data, length);
}

template <class MakeHeader>
void CPosLogFile::WriteEntry(MakeHeader makeHeader, const void* data, DWORD length) {
  if (!m_pView) return;
  try {
    brivane::platform::MutexLock guard(m_lock);
    const HeaderLine header = makeHeader(StampNow());
    // A NULL data pointer is never read, whatever the length.
    AppendEntry(header, static_cast<const BYTE*>(data), data ? length : 0);
  } catch (const std::exception&) {
    // Only taking the lock can fail; that entry is lost, later ones are not.
  }
}

const brivane::logline::TimeStamp& CPosLogFile::StampNow() {
  const std::int64_t now = brivane::platform::WallClockMillis();
  if (now != m_stampMillis) {
    m_stamp = brivane::logline::FormatTimeStamp(brivane::platform::LocalTimeOf(now));
    m_stampMillis = now;
  }
  return m_stamp;
}

// Other processes of the same executable write to the file too, and our
// lock does not order them: each span is claimed with one compare-and-swap
// of the offset, so that no two writers are ever given the same bytes. An
// entry that fits before the text area's end takes one span; one that does
// not takes one per stretch of pieces that the ring's rule lays side by
// side, so that only an entry that meets the end can have another process's
// text between its pieces.
void CPosLogFile::AppendEntry(const HeaderLine& header, const BYTE* data, DWORD length) {
  const DWORD textSize = TextSize();
  // Nearly every entry fits before the end in one piece: one claim, then the
  // header and the dump straight in.
  const DWORD first = LoadOffset();
  const unsigned long long whole = header.Length() + brivane::logline::DumpLength(length);
  if (first + whole < textSize && Claim(first, static_cast<DWORD>(first + whole))) {
    char* out = reinterpret_cast<char*>(m_pView) + first;
    header.Write(out, header.Length());
    if (length > 0) brivane::logline::FormatDump(data, length, out + header.Length());
    return;
  }
  AppendPieces(header, data, length);
}

// Out of line, so that the common path stays short.
BRIVANE_OUT_OF_LINE void CPosLogFile::AppendPieces(const HeaderLine& header, const BYTE* data,
                                                   DWORD length) {
  const DWORD textSize = TextSize();
  const EntryPieces entry(header, data, length, textSize - 1);
  int lostRaces = 0;
  for (size_t next = 0; next < entry.Count();) {
    const DWORD offset = LoadOffset();
    const Span span = PlanSpan(entry, next, offset, textSize);
    if (!Claim(offset, span.end)) {
      if (++lostRaces == kMaxLostRaces) return;
      continue;
    }
    lostRaces = 0;
    entry.Write(next, span.last, reinterpret_cast<char*>(m_pView) + span.start);
    next = span.last;
  }
}

// The NUL is the one byte that two writers share: the one whose span ends
// on it and the one who claims next, whose text starts on it. So it goes in
// before the claim: whoever claims next has seen the claim, and so the NUL,
// before writing a byte. When the claim fails, the NUL may lie in the text
// of the writer who claimed first, and what it displaced goes back, unless
// the byte has been written again since or ends the newest text (text never
// holds a NUL, so a NUL there is someone's end).
bool CPosLogFile::Claim(DWORD offset, DWORD end) {
  const int displaced = SwapTextByte(end, 0, nullptr);
  if (displaced < 0) return false;
  if (ExchangeOffset(offset, end)) return true;
  if (displaced != 0 && LoadOffset() != end) {
    const BYTE nul = 0;
    SwapTextByte(end, static_cast<BYTE>(displaced), &nul);
  }
  return false;
}

int CPosLogFile::SwapTextByte(DWORD position, BYTE value, const BYTE* expected) {
  if (!m_offsetWord) {  // only our lock orders the writers
    const BYTE held = m_pView[position];
    if (!expected || held == *expected) m_pView[position] = value;
    return held;
  }
  // The text area's size is a multiple of 4 here, so the word lies in it.
  auto* word = reinterpret_cast<volatile std::uint32_t*>(m_pView + (position & ~DWORD{3}));
  const unsigned shift = 8 * (position & 3);  // in the little-endian view of the word
  for (int attempt = 0; attempt < kMaxLostRaces; ++attempt) {
    const std::uint32_t before = brivane::platform::LoadSharedWord(word);
    const std::uint32_t bytes = SwapToLittleEndian(before);
    const BYTE held = static_cast<BYTE>(bytes >> shift);
    if (expected && held != *expected) return held;
    const std::uint32_t after = (bytes & ~(0xFFu << shift)) | std::uint32_t{value} << shift;
    if (brivane::platform::CompareExchangeSharedWord(word, before, SwapToLittleEndian(after))) {
      return held;
    }
  }
  return -1;
}

// The field is one aligned word whenever the view's size is a multiple of 4,
// as the library's own log is: then it is read and swapped atomically. In any
// other view only our lock orders the writers.
volatile std::uint32_t* CPosLogFile::FindOffsetWord() const {
  BYTE* field = m_pView + TextSize();
  if (reinterpret_cast<std::uintptr_t>(field) % alignof(std::uint32_t) != 0) return nullptr;
  return reinterpret_cast<volatile std::uint32_t*>(field);
}

DWORD CPosLogFile::LoadOffset() const {
  if (volatile std::uint32_t* word = m_offsetWord) {
    return SwapToLittleEndian(brivane::platform::LoadSharedWord(word));
  }
  std::uint32_t value;
  std::memcpy(&value, m_pView + TextSize(), sizeof value);
  return SwapToLittleEndian(value);
}

bool CPosLogFile::ExchangeOffset(DWORD expected, DWORD desired) {
  if (volatile std::uint32_t* word = m_offsetWord) {
    return brivane::platform::CompareExchangeSharedWord(word, SwapToLittleEndian(expected),
                                                        SwapToLittleEndian(desired));
  }
  const std::uint32_t value = SwapToLittleEndian(desired);
  std::memcpy(m_pView + TextSize(), &value, sizeof value);
  return true;
}

CString PosLogGetPath() { return g_PosLog.IsOpen() ? g_PosLog.GetPath() : CString(); }
