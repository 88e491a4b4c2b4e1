#include <brivane/PosDateTime.h>

#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <cstring>

bool CPosClockLayout::Read(const char* text, SYSTEMTIME& record) const {
  if (std::strlen(text) != static_cast<size_t>(nLength)) return false;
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

CString CPosClockLayout::Format(const SYSTEMTIME& record) const {
  CString text;
  text.Format(pszFormat, record.*pFields[0], record.*pFields[1], record.*pFields[2]);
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
