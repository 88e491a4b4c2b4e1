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

int FormatHeader(char* out, size_t size, const SYSTEMTIME& time, const char* source, int line,
                 const char* message) {
  return std::snprintf(out, size, "%02d %02d:%02d:%02d.%03d[%s][%4d] %s\r\n", time.wDay,
                       time.wHour, time.wMinute, time.wSecond, time.wMilliseconds, source, line,
                       message);
}

// What isprint accepts in the "C" locale, whatever locale the host has set.
bool IsPrintable(BYTE byte) { return byte >= 0x20 && byte <= 0x7E; }

// Formats one dump line of `count` (1 to 16) bytes into `line`
// (kMaxDumpLine + 1 bytes) and returns its length.
size_t FormatDumpLine(const BYTE* bytes, DWORD count, char* line) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  char hex[kBytesPerDumpLine * 3 + 1];
  char characters[kBytesPerDumpLine + 1];
  for (DWORD i = 0; i < count; ++i) {
    hex[i * 3] = kHexDigits[bytes[i] >> 4];
    hex[i * 3 + 1] = kHexDigits[bytes[i] & 0x0F];
    hex[i * 3 + 2] = ' ';
    characters[i] = IsPrintable(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
  }
  hex[count * 3] = '\0';
  characters[count] = '\0';
  const int length = std::snprintf(line, kMaxDumpLine + 1, "\t%-49s %s\r\n", hex, characters);
  return length > 0 ? static_cast<size_t>(length) : 0;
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

void CPosLogFile::Append(const char* piece, size_t length) {
  char* place = Reserve(&length);
  std::memcpy(place, piece, length);
  place[length] = '\0';
}

void CPosLogFile::AppendHeader(const char* sourceFile, int line, const char* message) {
  const SYSTEMTIME now = brivane::platform::LocalTimeNow();
  const char* source = LastPathComponent(sourceFile);
  const char* text = message ? message : "";
  const int fullLength = FormatHeader(nullptr, 0, now, source, line, text);
  if (fullLength < 0) return;
  size_t length = static_cast<size_t>(fullLength);
  // Formatting straight into the view needs no buffer, whatever the length of
  // the message; the size bound cuts a line that the text area cannot hold.
  char* place = Reserve(&length);
  FormatHeader(place, length + 1, now, source, line, text);
}

void CPosLogFile::AppendDump(const BYTE* data, DWORD length) {
  char line[kMaxDumpLine + 1];
  while (length > 0) {
    const DWORD count = length < kBytesPerDumpLine ? length : kBytesPerDumpLine;
    Append(line, FormatDumpLine(data, count, line));
    data += count;
    length -= count;
  }
}
