#include <brivane/PosDateTime.h>

#include <brivane/PosExceptions.h>
#include <brivane/PosNumeric.h>

#include <cstring>

namespace {

const SYSTEMTIME kZeroRecord = {0, 0, 0, 0, 0, 0, 0, 0};

// The number at `text + offset` as atoi reads it, kept in 16 bits the way the
// record stores it (so a negative number becomes a large one).
WORD FieldAt(const char* text, int offset) {
  return static_cast<WORD>(brivane::numeric::ReadAtoi32(text + offset));
}

// Three numbers at offsets 0, 3 and 6, separated by `separator` at 2 and 5.
struct Triple {
  WORD first, second, third;
  bool separated;
};

Triple ReadTriple(const char* text, char separator) {
  Triple t;
  t.first = FieldAt(text, 0);
  t.second = FieldAt(text, 3);
  t.third = FieldAt(text, 6);
  t.separated = text[2] == separator && text[5] == separator;
  return t;
}

}  // namespace

// --- CPosDateData ----------------------------------------------------------

CPosDateData::CPosDateData() : m_Value(kZeroRecord) {}
CPosDateData::CPosDateData(const SYSTEMTIME& value) : m_Value(value) { m_bEmpty = 0; }
CPosDateData::CPosDateData(const char* text) : m_Value(kZeroRecord) { Convert(text); }
CPosDateData::CPosDateData(const CPosDateData& other) = default;
CPosDateData& CPosDateData::operator=(const CPosDateData& other) = default;
CPosDateData::~CPosDateData() = default;

SYSTEMTIME CPosDateData::operator=(const SYSTEMTIME& value) {
  m_Value = value;
  m_bEmpty = 0;
  return m_Value;
}

SYSTEMTIME CPosDateData::operator=(const char* text) { return Convert(text); }

CPosDateData::operator SYSTEMTIME() const { return m_Value; }

CPosDateData::operator CString() const {
  CString text;
  if (!m_bEmpty) text.Format("%02d/%02d/%04d", m_Value.wMonth, m_Value.wDay, m_Value.wYear);
  return text;
}

CString CPosDateData::GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

void CPosDateData::SetSaveData(const char* text) { m_strSaveData = text; }

SYSTEMTIME CPosDateData::Convert(const char* text) {
  Empty();
  if (!text) text = "";
  const size_t length = std::strlen(text);
  if (length == 0) {
    m_Value = kZeroRecord;
    return m_Value;
  }
  if (length == 10) {
    const Triple date = ReadTriple(text, '/');
    // Every comparison is on the 16-bit field, as the record holds it.
    if (date.separated && date.first >= 1 && date.first <= 12 && date.second >= 1 &&
        date.second <= 31 && date.third >= 1601 && date.third <= 3000) {
      m_Value.wMonth = date.first;
      m_Value.wDay = date.second;
      m_Value.wYear = date.third;
      m_bEmpty = 0;
      return m_Value;
    }
  }
  throw CTypeChangeException(text, "CPosDateData", CString(), "01/01/1601", "12/31/3000");
}

// --- CPosTimeData ----------------------------------------------------------

CPosTimeData::CPosTimeData() : m_Value(kZeroRecord) {}
CPosTimeData::CPosTimeData(const SYSTEMTIME& value) : m_Value(value) { m_bEmpty = 0; }
CPosTimeData::CPosTimeData(const char* text) : m_Value(kZeroRecord) { Convert(text); }
CPosTimeData::CPosTimeData(const CPosTimeData& other) = default;
CPosTimeData& CPosTimeData::operator=(const CPosTimeData& other) = default;
CPosTimeData::~CPosTimeData() = default;

SYSTEMTIME CPosTimeData::operator=(const SYSTEMTIME& value) {
  m_Value = value;
  m_bEmpty = 0;
  return m_Value;
}

SYSTEMTIME CPosTimeData::operator=(const char* text) { return Convert(text); }

CPosTimeData::operator SYSTEMTIME() const { return m_Value; }

CPosTimeData::operator CString() const {
  CString text;
  if (!m_bEmpty) text.Format("%02d:%02d:%02d", m_Value.wHour, m_Value.wMinute, m_Value.wSecond);
  return text;
}

CString CPosTimeData::GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

void CPosTimeData::SetSaveData(const char* text) { m_strSaveData = text; }

SYSTEMTIME CPosTimeData::Convert(const char* text) {
  Empty();
  if (!text) text = "";
  const size_t length = std::strlen(text);
  if (length == 0) {
    m_Value = kZeroRecord;
    return m_Value;
  }
  if (length == 8) {
    const Triple time = ReadTriple(text, ':');
    if (time.separated && time.first <= 23 && time.second <= 59 && time.third <= 59) {
      m_Value.wHour = time.first;
      m_Value.wMinute = time.second;
      m_Value.wSecond = time.third;
      m_bEmpty = 0;
      return m_Value;
    }
  }
  throw CTypeChangeException(text, "CPosTimeData", CString(), CString(), CString());
}
