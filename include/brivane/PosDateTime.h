// SPDX-License-Identifier: MIT
// CPosDateData and CPosTimeData: a date ("MM/DD/YYYY") or a time
// ("HH:MM:SS") field, held in a SYSTEMTIME record.
//
// A date uses wYear, wMonth and wDay of the record, a time wHour, wMinute and
// wSecond; the other fields are carried along untouched, so one record can
// pass through a date and a time value in turn. Values set from a SYSTEMTIME
// are not checked when they are built; a command's putter refuses one whose
// text its getter would reject (PosCommandClass.h).
#ifndef BRIVANE_POSDATETIME_H
#define BRIVANE_POSDATETIME_H

#include <brivane/CString.h>
#include <brivane/Export.h>
#include <brivane/PosBaseData.h>
#include <brivane/PosExceptions.h>
#include <brivane/WinTypes.h>

#include <cstddef>
#include <cstring>

// How a date or a time lays out its three numbers: the text is exactly
// nLength characters, a number at offsets 0, 3 and 6 (each read as atoi
// reads it, stored as 16 bits) and cSeparator at 2 and 5.
struct BRIVANE_API CPosClockLayout {
  int nLength;
  char cSeparator;
  WORD SYSTEMTIME::*pFields[3];  // where the three numbers go, in text order
  WORD nLow[3];                  // inclusive bounds of each, unsigned
  WORD nHigh[3];
  const char* pszFormat;  // printf format of the three numbers
  const char* pszType;    // the type name exceptions report
  const char* pszMin;     // the range texts exceptions report ("" for none)
  const char* pszMax;

  // Reads a non-empty `text` into the three fields of `record`; false, with
  // the record untouched, when the text does not follow the layout or a
  // number lies outside its bounds. Never throws.
  bool Read(const char* text, SYSTEMTIME& record) const;
  // Read for a text of `length` bytes whose first NUL is text[length].
  bool Read(const char* text, size_t length, SYSTEMTIME& record) const;
  // The text of the three fields of `record` by pszFormat. Never throws.
  CString Format(const SYSTEMTIME& record) const;
  // The exception that refuses `text`: CTypeChangeException with the type
  // name, an empty key and the range texts.
  CTypeChangeException Rejection(const CString& text) const;
};

// What CPosDateData and CPosTimeData share; `Derived` gives its layout
// through a static Layout().
template <class Derived>
class CPosClockData : public CPosBaseData {
 public:
  // Empty value with an all-zero record.
  CPosClockData() : m_Value(Zero()) {}
  // Holds `value` (all eight fields, unchecked); not empty.
  CPosClockData(const SYSTEMTIME& value) : m_Value(value) { m_bEmpty = 0; }  // NOLINT
  // Converts `text` (see operator=(const char*)); may throw.
  CPosClockData(const char* text) : m_Value(Zero()) { Convert(text); }  // NOLINT

  // Holds `value` (all eight fields, unchecked); not empty. Returns it.
  SYSTEMTIME operator=(const SYSTEMTIME& value) {
    m_Value = value;
    m_bEmpty = 0;
    return m_Value;
  }
  // Reads `text` by the layout into its three fields, leaving the other
  // fields. "" or NULL zeroes the record and leaves the value empty. Any
  // other text that does not fit throws Rejection(text) and leaves the value
  // empty with its record unchanged. Returns the record.
  SYSTEMTIME operator=(const char* text) { return Convert(text); }
  // operator=(text) for a text whose `length` is known: requires
  // text[length] to be its first NUL. Saves measuring the text again.
  SYSTEMTIME Convert(const char* text, size_t length) {
    Empty();
    if (length == 0) {
      m_Value = Zero();
      return m_Value;
    }
    if (!Derived::Layout().Read(text, length, m_Value)) throw Rejection(text);
    m_bEmpty = 0;
    return m_Value;
  }

  // The record, whether the value is empty or not.
  operator SYSTEMTIME() const { return m_Value; }
  // The text of the three fields by the layout; "" when empty.
  operator CString() const { return m_bEmpty ? CString() : Derived::Layout().Format(m_Value); }

  // The text last given to SetSaveData; "" when empty. Conversion from text
  // does not set it.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }
  // Keeps `text` (NULL: "") as save data; touches neither value nor state.
  void SetSaveData(const char* text) { m_strSaveData = text; }

  // The exception that refuses `text` (type name, empty key, range texts).
  static CTypeChangeException Rejection(const CString& text) {
    return Derived::Layout().Rejection(text);
  }

  SYSTEMTIME m_Value;
  CString m_strSaveData;

 private:
  static SYSTEMTIME Zero() { return SYSTEMTIME{0, 0, 0, 0, 0, 0, 0, 0}; }

  SYSTEMTIME Convert(const char* text) {
    if (!text) text = "";
    return Convert(text, std::strlen(text));
  }
};

// A date: wMonth, wDay and wYear as "MM/DD/YYYY", 01/01/1601 to 12/31/3000,
// any day 1 to 31; type name "CPosDateData".
class BRIVANE_API CPosDateData : public CPosClockData<CPosDateData> {
 public:
  using CPosClockData::CPosClockData;
  using CPosClockData::operator=;
  ~CPosDateData() override;
  // The date's layout, a constant of the library.
  static const CPosClockLayout& Layout();
};

// A time: wHour, wMinute and wSecond as "HH:MM:SS", 00:00:00 to 23:59:59;
// type name "CPosTimeData", no range texts.
class BRIVANE_API CPosTimeData : public CPosClockData<CPosTimeData> {
 public:
  ~CPosTimeData() override;
  using CPosClockData::operator=;
  using CPosClockData::CPosClockData;
  // The time's layout, a constant of the library.
  static const CPosClockLayout& Layout();
};

#endif  // BRIVANE_POSDATETIME_H
