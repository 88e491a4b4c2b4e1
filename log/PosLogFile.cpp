#include "log/PosLogFile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "platform/System.h"

namespace {

using brivane::platform::LastPathComponent;

// The size of the buffers that hold the log's name and path.
const size_t kMaxPath = 260;
// The executable's own path is not bounded by kMaxPath on every system;
// only its last component has to fit in the name.
const size_t kMaxExecutablePath = 4096;
const DWORD kOffsetFieldSize = 4;
const DWORD kBytesPerDumpLine = 16;
// A tab, the hex column padded to 49, a blank, 16 characters, CR LF.
const size_t kMaxDumpLine = 69;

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

// Appends the decimal digits of `value`, at least `width` of them, to `out`
// and returns the new end.
char* PutDigits(char* out, unsigned value, int width) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (; width > n; --width) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

// The header line "%02d %02d:%02d:%02d.%03d[%s][%4d] %s\r\n", laid out by
// hand: every entry starts with one, so it is kept off the printf machinery.
class Header {
 public:
  Header(const SYSTEMTIME& time, const char* source, int line, const char* message)
      : m_source(source), m_message(message) {
    char* p = m_time;
    p = PutDigits(p, time.wDay, 2);
    *p++ = ' ';
    p = PutDigits(p, time.wHour, 2);
    *p++ = ':';
    p = PutDigits(p, time.wMinute, 2);
    *p++ = ':';
    p = PutDigits(p, time.wSecond, 2);
    *p++ = '.';
    p = PutDigits(p, time.wMilliseconds, 3);
    *p++ = '[';
    m_timeLength = static_cast<size_t>(p - m_time);
    // "][%4d] ": right-aligned in at least four columns, signed.
    char digits[16];
    char* d = PutDigits(digits, line < 0 ? 0u - static_cast<unsigned>(line) : static_cast<unsigned>(line), 1);
    const size_t count = static_cast<size_t>(d - digits) + (line < 0 ? 1 : 0);
    char* q = m_line;
    *q++ = ']';
    *q++ = '[';
    for (size_t i = count; i < 4; ++i) *q++ = ' ';
    if (line < 0) *q++ = '-';
    std::memcpy(q, digits, static_cast<size_t>(d - digits));
    q += d - digits;
    *q++ = ']';
    *q++ = ' ';
    m_lineLength = static_cast<size_t>(q - m_line);
    m_sourceLength = std::strlen(source);
    m_messageLength = std::strlen(message);
  }

  size_t Length() const { return m_timeLength + m_sourceLength + m_lineLength + m_messageLength + 2; }

  // Writes the first `length` bytes of the line to `out`.
  void Write(char* out, size_t length) const {
    Piece(out, length, m_time, m_timeLength);
    Piece(out, length, m_source, m_sourceLength);
    Piece(out, length, m_line, m_lineLength);
    Piece(out, length, m_message, m_messageLength);
    Piece(out, length, "\r\n", 2);
  }

 private:
  static void Piece(char*& out, size_t& room, const char* text, size_t length) {
    const size_t n = length < room ? length : room;
    std::memcpy(out, text, n);
    out += n;
    room -= n;
  }

  char m_time[24];
  size_t m_timeLength;
  const char* m_source;
  size_t m_sourceLength;
  char m_line[24];
  size_t m_lineLength;
  const char* m_message;
  size_t m_messageLength;
};

// Formats one dump line of `count` (1 to 16) bytes into `line`
// (kMaxDumpLine + 1 bytes) and returns its length: "\t%-49s %s\r\n" of the
// hex column ("%02X " per byte) and the character column, written by hand
// because it runs for every 16 bytes of every command logged.
// "XX " for every byte value, packed in four bytes so that each is laid
// down with one store (the fourth byte is overwritten by the next), and the
// character each byte shows as.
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

// Formats one dump line of `count` (1 to 16) bytes into `line`
// (kMaxDumpLine + 1 bytes) and returns its length: "\t%-49s %s\r\n" of the
// hex column ("%02X " per byte) and the character column (what isprint
// accepts in the "C" locale, else "."), laid out by hand because it runs for
// every 16 bytes of every command logged.
size_t FormatDumpLine(const BYTE* bytes, DWORD count, char* line) {
  const size_t kHexColumn = 49;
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
  end[2] = '\0';
  return static_cast<size_t>(end + 2 - line);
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
}

CPosLogFile::~CPosLogFile() {
  m_pView = nullptr;
  m_file.Close();
}

void CPosLogFile::Write(const char* sourceFile, int line, const char* message, const void* data,
                        DWORD length) {
  if (!m_pView) return;
  try {
    brivane::platform::MutexLock guard(m_lock);
    AppendHeader(sourceFile, line, message);
    if (data) AppendDump(static_cast<const BYTE*>(data), length);
  } catch (const std::exception&) {
    // Only taking the lock can fail; that entry is lost, later ones are not.
  }
}

// Other processes of the same executable write the field too, without our
// lock: each byte is read and written exactly once (volatile), so the bounds
// test in Reserve and the copy that follows use the same offset.
DWORD CPosLogFile::LoadOffset() const {
  const volatile BYTE* field = m_pView + (m_dwViewSize - kOffsetFieldSize);
  return static_cast<DWORD>(field[0]) | static_cast<DWORD>(field[1]) << 8 |
         static_cast<DWORD>(field[2]) << 16 | static_cast<DWORD>(field[3]) << 24;
}

void CPosLogFile::StoreOffset(DWORD offset) {
  volatile BYTE* field = m_pView + (m_dwViewSize - kOffsetFieldSize);
  field[0] = static_cast<BYTE>(offset);
  field[1] = static_cast<BYTE>(offset >> 8);
  field[2] = static_cast<BYTE>(offset >> 16);
  field[3] = static_cast<BYTE>(offset >> 24);
}

char* CPosLogFile::Reserve(size_t* length) {
  const DWORD textSize = m_dwViewSize - kOffsetFieldSize;
  if (*length > textSize - 1) *length = textSize - 1;
  const DWORD offset = LoadOffset();
  // The sum is taken in 64 bits: a stored offset near 2^32 must not wrap
  // around to a small value and pass the test.
  const unsigned long long end = static_cast<unsigned long long>(offset) + *length;
  const DWORD start = end < textSize ? offset : 0;
  StoreOffset(static_cast<DWORD>(start + *length));
  return reinterpret_cast<char*>(m_pView + start);
}

void CPosLogFile::AppendHeader(const char* sourceFile, int line, const char* message) {
  const Header header(brivane::platform::LocalTimeNow(), LastPathComponent(sourceFile), line,
                      message ? message : "");
  // Reserve cuts a line that the text area cannot hold.
  size_t length = header.Length();
  char* place = Reserve(&length);
  header.Write(place, length);
  place[length] = '\0';
}

void CPosLogFile::AppendDump(const BYTE* data, DWORD length) {
  char line[kMaxDumpLine + 1];
  while (length > 0) {
    const DWORD count = length < kBytesPerDumpLine ? length : kBytesPerDumpLine;
    size_t size = kMaxDumpLine - (kBytesPerDumpLine - count);
    char* place = Reserve(&size);
    if (size == kMaxDumpLine - (kBytesPerDumpLine - count)) {
      FormatDumpLine(data, count, place);  // its NUL lands at the new offset
    } else {
      FormatDumpLine(data, count, line);  // a tiny ring cut the line
      std::memcpy(place, line, size);
      place[size] = '\0';
    }
    data += count;
    length -= count;
  }
}
