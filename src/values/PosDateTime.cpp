// SPDX-License-Identifier: MIT
#include <brivane/PosDateTime.h>
#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <cstring>

#include "values/ClockText.h"

bool CPosClockLayout::Read(const char* text, SYSTEMTIME& record) const {
  return Read(text, std::strlen(text), record);
}

bool CPosClockLayout::Read(const char* text, size_t length, SYSTEMTIME& record) const {
  if (length != static_cast<size_t>(nLength)) return false;
  if (text[2] != cSeparator || text[5] != cSeparator) return false;
  WORD numbers[3];
  for (int i = 0; i < 3; ++i) {
    // Kept in 16 bits the way the record stores it, so a negative number
    // becomes a large one before the comparison.
    numbers[i] = static_cast<WORD>(brivane::numeric::ReadAtoi32(text + 3 * i));
    if (numbers[i] < nLow[i] || numbers[i] > nHigh[i]) return false;
  }
  for (int i = 0; i < 3; ++i) record.*pFields[i] = numbers[i];
  return true;
}

namespace {

// Lays out `format` with the three numbers when it is made of "%0<width>d"
// conversions (width 1 to 9) and plain characters only, as printf would;
// false, with `out` partly written, for any other format. Every field of
// every command written goes through here, so printf is kept out of it.
bool LayOutNumbers(const char* format, const WORD (&numbers)[3], char (&out)[32], int& length) {
  int next = 0;
  length = 0;
  for (const char* f = format; *f; ++f) {
    if (length > 22) return false;  // room for one more number
    if (*f != '%') {
      out[length++] = *f;
      continue;
    }
    if (f[1] != '0' || f[2] < '1' || f[2] > '9' || f[3] != 'd' || next == 3) return false;
    const int width = f[2] - '0';
    unsigned value = numbers[next++];
    char digits[8];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) out[length++] = '0';
    while (count > 0) out[length++] = digits[--count];
    f += 3;
  }
  return next == 3;
}

// Lays out the three fields of `record` as Format does, into `out` (no NUL),
// and sets `length`; false when the format is not one that LayOutNumbers
// lays out.
bool LayOut(const CPosClockLayout& layout, const SYSTEMTIME& record, char (&out)[32], int& length) {
  const WORD numbers[3] = {record.*layout.pFields[0], record.*layout.pFields[1],
                           record.*layout.pFields[2]};
  return LayOutNumbers(layout.pszFormat, numbers, out, length);
}

}  // namespace

brivane::clock::FixedWidthText::FixedWidthText(const CPosClockLayout& layout)
    : m_layout(layout), m_widths{0, 0, 0} {
  const int last = layout.nLength - 6;
  const char s = layout.cSeparator;
  if (last < 1 || last > 9 || (s >= '0' && s <= '9') || s == '\0' || s == '%' || s == '#' ||
      s == '[')
    return;
  const char format[] = {
      '%', '0', '2', 'd', s, '%', '0', '2', 'd', s, '%', '0', static_cast<char>('0' + last),
      'd', '\0'};
  if (std::strcmp(layout.pszFormat, format) != 0) return;
  m_widths[0] = m_widths[1] = 2;
  m_widths[2] = last;
}

int brivane::clock::FixedWidthText::Write(const SYSTEMTIME& record, char (&out)[16]) const {
  static const unsigned kPowers[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
  if (m_widths[0] == 0) return 0;
  int at = 0;
  for (int i = 0; i < 3; ++i) {
    unsigned number = record.*m_layout.pFields[i];
    if (number < m_layout.nLow[i] || number > m_layout.nHigh[i] || number >= kPowers[m_widths[i]])
      return 0;
    for (int digit = m_widths[i] - 1; digit >= 0; --digit, number /= 10)
      out[at + digit] = static_cast<char>('0' + number % 10);
    at += m_widths[i];
    out[at++] = i < 2 ? m_layout.cSeparator : '\0';
  }
  return at - 1;
}

CString CPosClockLayout::Format(const SYSTEMTIME& record) const {
  char laidOut[32];
  int length = 0;
  if (LayOut(*this, record, laidOut, length)) return CString(laidOut, length);
  const WORD numbers[3] = {record.*pFields[0], record.*pFields[1], record.*pFields[2]};
  CString text;
  text.Format(pszFormat, numbers[0], numbers[1], numbers[2]);
  return text;
}

CTypeChangeException CPosClockLayout::Rejection(const CString& text) const {
  return CTypeChangeException(text, pszType, CString(), pszMin, pszMax);
}

namespace {

// The date's and the time's layouts, in that order: length, separator, the
// fields in text order, their bounds, the format, the exception's texts.
// clang-format off
const CPosClockLayout kLayouts[] = {
    {10, '/', {&SYSTEMTIME::wMonth, &SYSTEMTIME::wDay, &SYSTEMTIME::wYear},
     {1, 1, 1601}, {12, 31, 3000}, "%02d/%02d/%04d", "CPosDateData", "01/01/1601", "12/31/3000"},
    {8, ':', {&SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond},
     {0, 0, 0}, {23, 59, 59}, "%02d:%02d:%02d", "CPosTimeData", "", ""},
};
// clang-format on

}  // namespace

CPosDateData::~CPosDateData() = default;
const CPosClockLayout& CPosDateData::Layout() { return kLayouts[0]; }

CPosTimeData::~CPosTimeData() = default;
const CPosClockLayout& CPosTimeData::Layout() { return kLayouts[1]; }
