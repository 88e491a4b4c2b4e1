// CPosDateData and CPosTimeData: a date ("MM/DD/YYYY") or a time
// ("HH:MM:SS") field, held in a SYSTEMTIME record.
//
// A date uses wYear, wMonth and wDay of the record, a time wHour, wMinute and
// wSecond; the other fields are carried along untouched, so one record can
// pass through a date and a time value in turn. Values set from a SYSTEMTIME
// are never checked; only text is.
#ifndef BRIVANE_POSDATETIME_H
#define BRIVANE_POSDATETIME_H

#include <brivane/CString.h>
#include <brivane/Export.h>
#include <brivane/PosBaseData.h>
#include <brivane/WinTypes.h>

class BRIVANE_API CPosDateData : public CPosBaseData {
 public:
  // Empty value with an all-zero record.
  CPosDateData();
  // Holds `value` (all eight fields, unchecked); not empty.
  CPosDateData(const SYSTEMTIME& value);  // NOLINT
  // Converts `text` (see operator=(const char*)); may throw.
  CPosDateData(const char* text);  // NOLINT
  CPosDateData(const CPosDateData& other);
  CPosDateData& operator=(const CPosDateData& other);
  ~CPosDateData() override;

  // Holds `value` (all eight fields, unchecked); not empty. Returns it.
  SYSTEMTIME operator=(const SYSTEMTIME& value);
  // Reads a "MM/DD/YYYY" text (exactly 10 characters, each number as atoi
  // reads it, 01/01/1601 to 12/31/3000, any day 1 to 31) into wMonth, wDay
  // and wYear, leaving the other fields. "" or NULL zeroes the record and
  // leaves the value empty. Any other text throws CTypeChangeException
  // ("CPosDateData", range "01/01/1601" to "12/31/3000") and leaves the value
  // empty with its record unchanged. Returns the record.
  SYSTEMTIME operator=(const char* text);

  // The record, whether the value is empty or not.
  operator SYSTEMTIME() const;
  // "MM/DD/YYYY" from the record; "" when empty.
  operator CString() const;

  // The text last given to SetSaveData; "" when empty. Conversion from text
  // does not set it.
  CString GetSaveData() const;
  // Keeps `text` (NULL: "") as save data; touches neither value nor state.
  void SetSaveData(const char* text);

  SYSTEMTIME m_Value;
  CString m_strSaveData;

 private:
  SYSTEMTIME Convert(const char* text);
};

class BRIVANE_API CPosTimeData : public CPosBaseData {
 public:
  // Empty value with an all-zero record.
  CPosTimeData();
  // Holds `value` (all eight fields, unchecked); not empty.
  CPosTimeData(const SYSTEMTIME& value);  // NOLINT
  // Converts `text` (see operator=(const char*)); may throw.
  CPosTimeData(const char* text);  // NOLINT
  CPosTimeData(const CPosTimeData& other);
  CPosTimeData& operator=(const CPosTimeData& other);
  ~CPosTimeData() override;

  // Holds `value` (all eight fields, unchecked); not empty. Returns it.
  SYSTEMTIME operator=(const SYSTEMTIME& value);
  // Reads a "HH:MM:SS" text (exactly 8 characters, each number as atoi
  // reads it, 00:00:00 to 23:59:59) into wHour, wMinute and wSecond, leaving
  // the other fields. "" or NULL zeroes the record and leaves the value
  // empty. Any other text throws CTypeChangeException ("CPosTimeData", no
  // range) and leaves the value empty with its record unchanged. Returns the
  // record.
  SYSTEMTIME operator=(const char* text);

  // The record, whether the value is empty or not.
  operator SYSTEMTIME() const;
  // "HH:MM:SS" from the record; "" when empty.
  operator CString() const;

  // The text last given to SetSaveData; "" when empty. Conversion from text
  // does not set it.
  CString GetSaveData() const;
  // Keeps `text` (NULL: "") as save data; touches neither value nor state.
  void SetSaveData(const char* text);

  SYSTEMTIME m_Value;
  CString m_strSaveData;

 private:
  SYSTEMTIME Convert(const char* text);
};

#endif  // BRIVANE_POSDATETIME_H
