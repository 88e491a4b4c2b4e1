// SPDX-License-Identifier: MIT
// CString: the library's 8-bit multibyte string (code page 932 text).
//
// The familiar subset of the class framework's string. Positions and lengths
// are in bytes. Case folding touches single-byte ASCII letters only, and the
// no-case comparisons treat a code page 932 double-byte character as a unit.
// Operations throw std::bad_alloc when memory runs out and nothing else.
#ifndef BRIVANE_CSTRING_H
#define BRIVANE_CSTRING_H

#include <brivane/Export.h>
#include <brivane/WinTypes.h>

#include <string>

class BRIVANE_API CString {
 public:
  CString() = default;
  // NULL gives the empty string.
  CString(const char* text);  // NOLINT: implicit like the framework's string
  // Exactly `length` bytes from `text` (NULs included); NULL or length <= 0
  // gives the empty string.
  CString(const char* text, int length);
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* text);
  // Becomes exactly `length` bytes from `text`, as CString(text, length)
  // would, reusing its own storage. Returns *this.
  CString& Assign(const char* text, int length) {
    const bool some = text && length > 0;
    m_str.assign(some ? text : "", some ? static_cast<size_t>(length) : 0);
    return *this;
  }
  ~CString() = default;

  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }

  // A NUL-terminated view, valid until the string is next changed.
  operator LPCTSTR() const { return m_str.c_str(); }  // NOLINT
  const char* c_str() const { return m_str.c_str(); }

  // The byte at `index`; requires 0 <= index < GetLength().
  char GetAt(int index) const { return m_str[static_cast<size_t>(index)]; }
  char operator[](int index) const { return GetAt(index); }

  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);

  // Byte-wise comparison: <0, 0 or >0.
  int Compare(const char* text) const;
  // Comparison with ASCII letters folded, double-byte characters as units.
  int CompareNoCase(const char* text) const;

  // Substrings; out-of-range positions and counts are clamped.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  // Byte position of the first match at or after `start`, or -1.
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;

  // Trimming: without a set, ASCII white space; with one, any byte of it.
  CString& Trim();
  CString& Trim(const char* set);
  CString& Trim(char ch);
  CString& TrimLeft();
  CString& TrimLeft(const char* set);
  CString& TrimLeft(char ch);
  CString& TrimRight();
  CString& TrimRight(const char* set);
  CString& TrimRight(char ch);

  CString& MakeUpper();
  CString& MakeLower();

  // printf-style formatting of any length; replaces the content.
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  // Raw write access to at least `minLength` bytes plus a NUL; finish with
  // ReleaseBuffer(length), or ReleaseBuffer() to cut at the first NUL.
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_str;
};

BRIVANE_API CString operator+(const CString& a, const CString& b);
BRIVANE_API CString operator+(const CString& a, const char* b);
BRIVANE_API CString operator+(const char* a, const CString& b);
BRIVANE_API CString operator+(const CString& a, char b);
BRIVANE_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }

#endif  // BRIVANE_CSTRING_H
