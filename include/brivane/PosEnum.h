// SPDX-License-Identifier: MIT
// The machinery shared by the enumerated field values (the classes are in
// PosEnumTypes.h).
//
// Each enumeration class pairs its enumerators with texts in one constant
// table. A text converts to the first entry whose text equals it without
// regard to case (code page 932 rules); an entry without text is the
// catch-all: it matches any text, stands last, and writes back whatever text
// it was given. An enumerator converts back to its canonical text.
#ifndef BRIVANE_POSENUM_H
#define BRIVANE_POSENUM_H

#include <brivane/CString.h>
#include <brivane/Export.h>
#include <brivane/PosBaseData.h>
#include <brivane/PosExceptions.h>

#include <cstddef>
#include <cstring>

// One enumerator and its canonical text; pszText is NULL for the catch-all.
struct CPosEnumEntry {
  int nValue;
  const char* pszText;
};

// The constant table of one enumeration class, for conversions and for tools
// that list the allowed texts. Entries run from value 0 upward in steps of 1.
struct BRIVANE_API CPosEnumTable {
  const char* pszClass;  // e.g. "CPosYesNo"
  const char* pszTag;    // its enumeration type, e.g. "tagYesNo"
  const CPosEnumEntry* pEntries;
  int nCount;

  // The value of the first entry that matches `text` (NULL reads as "").
  // Throws CTagFindException (class, tag, empty key, the text) when none does.
  int ValueOf(const char* text) const;
  // ValueOf(text) for a text whose `length` is known: requires text[length]
  // to be its first NUL. Saves measuring the text again.
  int ValueOf(const char* text, size_t length) const;
  // The canonical text of `value`: NULL for the catch-all and for a value that
  // has no entry. The text is a constant of the library.
  const char* TextOf(int value) const;
  // Nonzero when the table ends in a catch-all entry.
  int HasCatchAll() const;

  // The tables of all enumeration classes, in declaration order, for tools.
  static int GetCount();
  // The index-th table, or NULL when index is out of range.
  static const CPosEnumTable* GetAt(int index);
  // The table of the class named `className` (exact spelling), or NULL.
  static const CPosEnumTable* Find(const char* className);
};

// The value, text and failure behaviour common to all enumeration classes.
// A value built from an enumerator is not checked; a command's putter
// refuses one outside the table, an empty one, and a catch-all whose save
// data would read back as a table entry (PosCommandClass.h).
// `List` supplies the enumeration type (List::EnumType, which names its
// enumerators) and the table (List::GetTable()); deriving from List puts its
// enumerators in the scope of the class, e.g. CPosYesNo::Yes.
template <class List>
class CPosEnum : public CPosBaseData, public List {
 public:
  typedef typename List::EnumType EnumType;

  // Empty value, no save data.
  CPosEnum() : m_Value(EnumType()) {}
  // Holds `value`; not empty, no save data.
  CPosEnum(EnumType value) : m_Value(value) { m_bEmpty = 0; }  // NOLINT
  // Converts `text` (see operator=(const char*)); may throw CTagFindException.
  CPosEnum(const char* text) : m_Value(EnumType()) { Convert(text); }  // NOLINT
  CPosEnum(const CPosEnum&) = default;
  CPosEnum& operator=(const CPosEnum&) = default;
  ~CPosEnum() override = default;

  // Holds `value`, not empty; the save data stays as it was. Returns value.
  EnumType operator=(EnumType value) {
    m_Value = value;
    m_bEmpty = 0;
    return m_Value;
  }
  // Finds `text` in the table, without regard to case, and keeps it as save
  // data exactly as received. A text that matches nothing in a table without
  // catch-all throws CTagFindException and leaves the value empty. NULL reads
  // as "". Returns the enumerator.
  EnumType operator=(const char* text) { return Convert(text); }
  // operator=(text) for a text whose `length` (below 2^31) is known:
  // requires text[length] to be its first NUL. Saves measuring the text again.
  EnumType Convert(const char* text, size_t length) {
    Empty();
    m_Value = static_cast<EnumType>(List::GetTable().ValueOf(text, length));
    m_strSaveData.Assign(text, static_cast<int>(length));
    m_bEmpty = 0;
    return m_Value;
  }

  // The enumerator; throws CGetNullData (the class name) when empty.
  operator EnumType() const {
    if (m_bEmpty) throw CGetNullData(List::GetTable().pszClass);
    return m_Value;
  }

  // The canonical text of the enumerator, or the save data for the catch-all
  // and for a value outside the table; "" when empty.
  operator CString() const {
    if (m_bEmpty) return CString();
    const char* text = List::GetTable().TextOf(m_Value);
    return text ? CString(text) : m_strSaveData;
  }

  // The text last converted or set, exactly as received; "" when empty.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }
  // Keeps `text` (NULL: "") as save data; touches neither value nor state.
  void SetSaveData(const char* text) { m_strSaveData = text; }

  // The exception that refuses `text`: CTagFindException with the class
  // name, the enumeration type's name, an empty key and the text.
  static CTagFindException Rejection(const CString& text) {
    const CPosEnumTable& table = List::GetTable();
    return CTagFindException(table.pszClass, table.pszTag, CString(), text);
  }

  EnumType m_Value;
  CString m_strSaveData;

 private:
  EnumType Convert(const char* text) {
    if (!text) text = "";
    return Convert(text, std::strlen(text));
  }
};

#endif  // BRIVANE_POSENUM_H
