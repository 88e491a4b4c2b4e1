#include "log/PosLogFile.h"

#include <brivane/PosLog.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "log/LogLine.h"
#include "platform/System.h"

namespace {

using brivane::logline::DumpLength;
using brivane::logline::DumpLineLength;
using brivane::logline::FormatDumpLine;
using brivane::logline::HeaderLine;
using brivane::logline::kBytesPerDumpLine;
using brivane::logline::kMaxDumpLineLength;
using brivane::platform::LastPathComponent;

// The size of the buffers that hold the log's name and path.
const size_t kMaxPath = 260;
// The executable's own path is not bounded by kMaxPath on every system;
// only its last component has to fit in the name.
const size_t kMaxExecutablePath = 4096;
const DWORD kOffsetFieldSize = kPosLogOffsetSize;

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
  Write(sourceFile, line, message, "", 0, data, length);
}

void CPosLogFile::Write(const char* sourceFile, int line, const char* message, const char* suffix,
                        size_t suffixLength, const void* data, DWORD length) {
  if (!m_pView) return;
  try {
    brivane::platform::MutexLock guard(m_lock);
    AppendHeader(sourceFile, line, message, suffix, suffixLength);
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

void CPosLogFile::AppendHeader(const char* sourceFile, int line, const char* message,
                               const char* suffix, size_t suffixLength) {
  const HeaderLine header(brivane::platform::LocalTimeNow(), LastPathComponent(sourceFile), line,
                          message, suffix, suffixLength);
  // Reserve cuts a line that the text area cannot hold.
  size_t length = header.Length();
  char* place = Reserve(&length);
  header.Write(place, length);
  place[length] = '\0';
}

void CPosLogFile::AppendDump(const BYTE* data, DWORD length) {
  if (length == 0) return;
  const DWORD textSize = m_dwViewSize - kOffsetFieldSize;
  const DWORD offset = LoadOffset();
  const unsigned long long end = offset + DumpLength(length);
  // Where every line fits behind the one before it, line by line would give
  // these very bytes; one reservation saves a stored offset per line.
  if (end >= textSize) return AppendDumpLineByLine(data, length);
  StoreOffset(static_cast<DWORD>(end));
  char* out = reinterpret_cast<char*>(m_pView + offset);
  for (DWORD count; length > 0; data += count, length -= count) {
    count = length < kBytesPerDumpLine ? length : kBytesPerDumpLine;
    out = FormatDumpLine(data, count, out);
  }
  *out = '\0';
}

void CPosLogFile::AppendDumpLineByLine(const BYTE* data, DWORD length) {
  char line[kMaxDumpLineLength];
  while (length > 0) {
    const DWORD count = length < kBytesPerDumpLine ? length : kBytesPerDumpLine;
    const size_t full = DumpLineLength(count);
    size_t size = full;
    char* place = Reserve(&size);
    // A tiny ring cuts the line; it is laid out aside and copied in part.
    FormatDumpLine(data, count, size == full ? place : line);
    if (size != full) std::memcpy(place, line, size);
    place[size] = '\0';
    data += count;
    length -= count;
  }
}

CString PosLogGetPath() { return g_PosLog.IsOpen() ? g_PosLog.GetPath() : CString(); }
