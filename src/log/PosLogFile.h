// SPDX-License-Identifier: MIT
// CPosLogFile: the per-process diagnostic log, a memory-mapped ring of text.
//
// The file "Brivane(<executable name>).Log" in the "TEMP" directory holds a
// text area and, in its last 4 bytes, the little-endian offset of the NUL
// that ends the newest text. Each Write appends a time-stamped header line
// and an optional hex dump. When the file cannot be opened or mapped the log
// is off for the object's life and every Write returns at once.
#ifndef BRIVANE_LOG_POSLOGFILE_H
#define BRIVANE_LOG_POSLOGFILE_H

#include <brivane/CString.h>
#include <brivane/PosLog.h>
#include <brivane/WinTypes.h>

#include <cstddef>
#include <cstdint>

#include "log/LogLine.h"
#include "platform/MappedFile.h"
#include "platform/Mutex.h"

// The part of an entry's header line between its time stamp and its
// suffix, "<source>][<line>] <message>" (the line as "%4d"), for Write.
struct PosLogSiteText {
  const char* text;
  size_t length;
};

// That text laid out once, at compile time, for a place that writes
// entries; N bounds its length.
template <size_t N>
struct PosLogSite {
  char text[N];
  size_t length;
  // A view of a site that outlives it: never of a temporary.
  constexpr operator PosLogSiteText() const& { return PosLogSiteText{text, length}; }  // NOLINT
  operator PosLogSiteText() const&& = delete;                                          // NOLINT
};

// The site of `source` (a file name without directory), `line` and
// `message`, string literals or constant arrays without inner NULs.
template <size_t S, size_t M>
constexpr PosLogSite<S + M + 16> MakePosLogSite(const char (&source)[S], int line,
                                                const char (&message)[M]) {
  PosLogSite<S + M + 16> site{};
  size_t n = 0;
  for (size_t i = 0; i + 1 < S; ++i) site.text[n++] = source[i];
  site.text[n++] = ']';
  site.text[n++] = '[';
  n = static_cast<size_t>(brivane::logline::PutLineNumber(site.text + n, line) - site.text);
  site.text[n++] = ']';
  site.text[n++] = ' ';
  for (size_t i = 0; i + 1 < M; ++i) site.text[n++] = message[i];
  site.length = n;
  return site;
}

class CPosLogFile {
 public:
  // Opens or creates the log file and maps `viewSize` bytes of it. A NULL
  // `fileName` means the default name; a given one is joined to "TEMP" in
  // its place. Never throws and never reports a failure.
  CPosLogFile(DWORD viewSize, const char* fileName);
  virtual ~CPosLogFile();
  CPosLogFile(const CPosLogFile&) = delete;
  CPosLogFile& operator=(const CPosLogFile&) = delete;

  // Appends one entry: the header line for `sourceFile` (reduced to its last
  // path component), `line` and `message`, then a hex dump of `length` bytes
  // at `data`. NULL texts are written as empty text. Thread-safe; never
  // throws.
  void Write(const char* sourceFile, int line, const char* message, const void* data = nullptr,
             DWORD length = 0);
  // As above, with the `suffixLength` bytes at `suffix` (no NUL needed)
  // following the message, so that callers need not build the text.
  void Write(const char* sourceFile, int line, const char* message, const char* suffix,
             size_t suffixLength, const void* data, DWORD length);

  // As above, for an entry of `site` (see MakePosLogSite).
  void Write(const PosLogSiteText& site, const char* suffix, size_t suffixLength, const void* data,
             DWORD length);

  // True while the log is usable.
  bool IsOpen() const { return m_pView != nullptr; }
  // The full path composed by the constructor ("" when TEMP was unusable).
  const CString& GetPath() const { return m_strPath; }

 private:
  // The size of the text area, in front of the offset field.
  DWORD TextSize() const { return m_dwViewSize - kPosLogOffsetSize; }
  // The offset field as an aligned word, or NULL when it is not aligned.
  volatile std::uint32_t* FindOffsetWord() const;
  // The write offset kept in the offset field, little-endian.
  DWORD LoadOffset() const;
  // Stores `desired` as the write offset if the field still holds
  // `expected`; false when another process has changed it since.
  bool ExchangeOffset(DWORD expected, DWORD desired);
  // Sets text byte `position` to `value` if it holds `*expected` (whatever
  // it holds when `expected` is NULL), leaving the other bytes of its word
  // as other processes write them. Returns the byte it held, or -1 when
  // others kept changing the word.
  int SwapTextByte(DWORD position, BYTE value, const BYTE* expected);
  // Claims the text up to `end` and puts its NUL there, if the write offset
  // still holds `offset`; false when another process claimed first.
  bool Claim(DWORD offset, DWORD end);
  // Appends the entry of the header line that `makeHeader` makes from the
  // time stamp, and the dump of `length` bytes at `data`, under the lock.
  template <class MakeHeader>
  void WriteEntry(MakeHeader makeHeader, const void* data, DWORD length);
  // The time stamp of now; requires m_lock.
  const brivane::logline::TimeStamp& StampNow();
  // Writes the entry of `header` and the dump of `length` bytes at `data`
  // where the ring's rule puts their pieces.
  void AppendEntry(const brivane::logline::HeaderLine& header, const BYTE* data, DWORD length);
  // AppendEntry's way for an entry that meets the ring's end or lost a race.
  void AppendPieces(const brivane::logline::HeaderLine& header, const BYTE* data, DWORD length);

  brivane::platform::MappedFile m_file;
  BYTE* m_pView = nullptr;
  volatile std::uint32_t* m_offsetWord = nullptr;  // FindOffsetWord(), once
  DWORD m_dwViewSize;
  CString m_strPath;
  brivane::platform::Mutex m_lock;
  // The time stamp of the clock's last reading, guarded by m_lock: the
  // entries of one millisecond format theirs once.
  std::int64_t m_stampMillis = -1;
  brivane::logline::TimeStamp m_stamp = {};
};

// The library's one log, constructed after the shared heap and destroyed
// before it.
extern CPosLogFile g_PosLog;

#endif  // BRIVANE_LOG_POSLOGFILE_H
