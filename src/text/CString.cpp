// SPDX-License-Identifier: MIT
#include <brivane/CString.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "text/Cp932.h"

namespace {

// The set the argumentless Trim, TrimLeft and TrimRight strip: space, tab, CR, LF, vertical tab
// and form feed.
const char kWhiteSpace[] = " \t\r\n\v\f";

}  // namespace

// A null pointer makes an empty string rather than being read.
CString::CString(const char* text) : m_str(text ? text : "") {}

// Takes exactly `length` bytes, NULs included; a null text or a length of 0 or less gives an empty
// string.
CString::CString(const char* text, int length)
    : m_str(text && length > 0 ? text : "", text && length > 0 ? static_cast<size_t>(length) : 0) {}

CString& CString::operator=(const char* text) {
  m_str.assign(text ? text : "");
  return *this;
}

CString& CString::operator+=(const CString& other) {
  m_str += other.m_str;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) m_str += text;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str.push_back(ch);
  return *this;
}

int CString::Compare(const char* text) const {
  return std::strcmp(m_str.c_str(), text ? text : "");
}

int CString::CompareNoCase(const char* text) const {
  return brivane::platform::MbsICmp(m_str.c_str(), text ? text : "");
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Clamps rather than fails. For example, "abcdef".Mid(4, 10) cuts count to 6 - 4 = 2 and gives
// "ef", and a `first` at or past the end gives an empty string.
CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (first >= GetLength() || count <= 0) return CString();
  if (count > GetLength() - first) count = GetLength() - first;
  return CString(m_str.data() + first, count);
}

CString CString::Left(int count) const { return Mid(0, count); }

// A count longer than the string takes the whole string, so "abc".Right(10) is Mid(0, 3).
CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count > GetLength()) count = GetLength();
  return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  // A start at or past the end finds nothing, even on an empty string.
  if (start >= GetLength()) return -1;
  size_t pos = m_str.find(ch, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* text, int start) const {
  // Unlike the character search, a start equal to the length is allowed, so an empty `text` is
  // found at the length.
  if (!text || start < 0 || start > GetLength()) return -1;
  size_t pos = m_str.find(text, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Strips the right end first, then the left; the result is the same either way.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

CString& CString::TrimLeft(const char* set) {
  if (!set) return *this;
  size_t pos = m_str.find_first_not_of(set);
  // A string made only of characters from the set is emptied, since no position is found.
  m_str.erase(0, pos == std::string::npos ? m_str.size() : pos);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  if (!set) return *this;
  size_t pos = m_str.find_last_not_of(set);
  m_str.erase(pos == std::string::npos ? 0 : pos + 1);
  return *this;
}

CString& CString::TrimLeft(char ch) {
  // Makes a one-character, NUL-ended set; a NUL `ch` makes an empty set, so nothing is stripped.
  const char set[2] = {ch, 0};
  return TrimLeft(set);
}

CString& CString::TrimRight(char ch) {
  const char set[2] = {ch, 0};
  return TrimRight(set);
}

CString& CString::MakeUpper() {
  for (char& c : m_str)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_str)
    c = static_cast<char>(brivane::platform::FoldAscii(static_cast<unsigned char>(c)));
  return *this;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // Measures on a copy of the argument list, because vsnprintf uses it up and the list is needed
  // again for the real write.
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed < 0) {
    va_end(args);
    m_str.clear();
    return;
  }
  // One byte more for the NUL that vsnprintf writes; the resize below drops it.
  std::string out(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(&out[0], out.size(), format, args);
  va_end(args);
  out.resize(static_cast<size_t>(needed));
  m_str.swap(out);
}

char* CString::GetBuffer(int minLength) {
  // Only grows, filling new bytes with NUL; a smaller `minLength` keeps the current length.
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
  return &m_str[0];
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means measure up to the first NUL; the clamp lets this only shrink the
  // string, never grow it.
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_str.c_str()));
  if (newLength > GetLength()) newLength = GetLength();
  m_str.resize(static_cast<size_t>(newLength));
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  // Starts empty and appends `a` first, so the character comes before `b`.
  CString r;
  r += a;
  r += b;
  return r;
}
