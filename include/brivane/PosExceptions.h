// SPDX-License-Identifier: MIT
// The four exceptions that report a bad field. Plain records of strings,
// thrown by value, with no common base.
#ifndef BRIVANE_POSEXCEPTIONS_H
#define BRIVANE_POSEXCEPTIONS_H

#include <brivane/CString.h>
#include <brivane/Export.h>

// A text does not convert into the field's type or lies outside its range.
class BRIVANE_API CTypeChangeException {
 public:
  CTypeChangeException() = default;
  CTypeChangeException(const CString& data, const CString& type, const CString& key,
                       const CString& min, const CString& max)
      : m_strData(data), m_strType(type), m_strKey(key), m_strMin(min), m_strMax(max) {}

  CString m_strData;  // the offending text, exactly as received
  CString m_strType;  // "short", "DWORD", "ULONGLONG", "DecimalData", ...
  CString m_strKey;   // the parameter key; empty when a value type throws
  CString m_strMin;   // smallest accepted value in the type's text form
  CString m_strMax;   // largest accepted value in the type's text form
};

// A text names no member of an enumeration.
class BRIVANE_API CTagFindException {
 public:
  CTagFindException() = default;
  CTagFindException(const CString& cls, const CString& tag, const CString& key, const CString& data)
      : m_strClass(cls), m_strTag(tag), m_strKey(key), m_strData(data) {}

  CString m_strClass;  // the enumeration class, e.g. "CPosYesNo"
  CString m_strTag;    // its enumeration type, e.g. "tagYesNo"
  CString m_strKey;    // the parameter key; empty when the value type throws
  CString m_strData;   // the offending text, exactly as received
};

// A parameter key that a command does not hold.
class BRIVANE_API CPosFindException {
 public:
  CPosFindException() = default;
  CPosFindException(const CString& key, const CString& function, const CString& file, int line)
      : m_strKey(key), m_strFunction(function), m_strFile(file), m_nLine(line) {}

  CString m_strKey;       // the key that was looked for
  CString m_strFunction;  // "CParamStringArray::GetData"
  CString m_strFile;      // source file of the throwing statement
  int m_nLine = 0;        // its line
};

// The typed value of an empty field was asked for.
class BRIVANE_API CGetNullData {
 public:
  CGetNullData() = default;
  explicit CGetNullData(const CString& cls) : m_strClass(cls) {}

  CString m_strClass;  // the class of the empty value, e.g. "CPosYesNo"
};

#endif  // BRIVANE_POSEXCEPTIONS_H
