// SPDX-License-Identifier: MIT
// The field schema: every command class's fields with their wire keys and
// value types, derived from the same field lists as the accessors, so that
// tools can list, read and write fields generically.
#ifndef BRIVANE_FIELDSCHEMA_H
#define BRIVANE_FIELDSCHEMA_H

#include <brivane/CString.h>
#include <brivane/ClassType.h>
#include <brivane/Export.h>
#include <brivane/PosCommandBase.h>
#include <brivane/PosEnum.h>
#include <brivane/WinTypes.h>

#include <vector>

// What kind of value a field holds.
enum tagPosValueKind {
  pvkText,       // CString, free text
  pvkShort,      // CPosShort<MIN, MAX, WIDTH>
  pvkDword,      // CPosDword<MIN, MAX, WIDTH>
  pvkULongLong,  // CPosULongLong<MIN, MAX, WIDTH>
  pvkDecimal,    // CPosDecimal<MIN, MAX, INTWIDTH, PLACES, PADZERO>
  pvkDate,       // CPosDateData, "MM/DD/YYYY"
  pvkTime,       // CPosTimeData, "hh:mm:ss"
  pvkEnum,       // one of the enumeration classes
};

// A field's value type, with its range and layout.
struct BRIVANE_API CPosValueType {
  tagPosValueKind nKind;
  // Bounds of the numeric kinds; signed kinds keep their two's complement.
  ULONGLONG nMin;
  ULONGLONG nMax;
  int nWidth;                              // least digits (whole numbers) or INTWIDTH (decimals)
  int nPlaces;                             // decimals only
  int nPadZero;                            // decimals only
  const CPosEnumTable& (*pfnEnumTable)();  // enumerations only, else NULL

  // The C++ type as written, e.g. "CPosDword<1, 999999, 6>" or "CPosYesNo".
  CString GetTypeName() const;
  // The bounds in the type's own unpadded text form ("1", "0.00",
  // "01/01/1601"); "" where the type has none.
  CString GetMinText() const;
  CString GetMaxText() const;
  // The enumeration's table, or NULL for other kinds.
  const CPosEnumTable* GetEnumTable() const { return pfnEnumTable ? &pfnEnumTable() : nullptr; }
};

// One field of a command class.
struct BRIVANE_API CPosFieldInfo {
  const char* pszName;  // accessor name after Get/Put, e.g. "PCPOrderNumber"
  const char* pszKey;   // wire key, e.g. "VU+OrderNumber"; items add an index
  BOOL bIndexed;
  const CPosValueType* pType;
  // Reads the field through the class's typed getter (`index` for items)
  // and gives its text form in `text`; returns nonzero when the value is
  // empty. Throws what the getter throws. `command` must be of the class.
  int (*pfnGet)(CPosCommandBase& command, int index, CString& text);
  // Converts `text` by the field's type and stores it through the typed
  // putter. Throws CTypeChangeException or CTagFindException, with the key
  // filled in, when the type rejects the text or the putter refuses the value
  // (PosCommandClass.h); the command is then unchanged.
  void (*pfnPut)(CPosCommandBase& command, int index, const char* text);
  // The highest index stored for an indexed field (its GetMaxNum accessor),
  // the peer's number and no bound to loop to; NULL for a plain field.
  int (*pfnCount)(CPosCommandBase& command);
  // The indexes of the items stored for an indexed field, ascending (its
  // GetIndexes accessor, PosCommandClass.h); NULL for a plain field. Throws
  // std::bad_alloc only.
  std::vector<int> (*pfnIndexes)(CPosCommandBase& command);

  // The wire key of item `index` (the plain key for a plain field).
  CString GetKey(int index) const;
};

// One command class.
struct BRIVANE_API CPosCommandSchema {
  const char* pszClass;  // e.g. "CQuitProcess"
  const char* pszTag;    // e.g. "[QuitProcess]"
  tagClassType nType;
  const CPosFieldInfo* pFields;  // in the order of the protocol's tables
  int nFieldCount;

  // The field that a stored key belongs to, compared without regard to case:
  // a plain field's key, or an indexed field's key followed by a decimal
  // index (stored in `index`). NULL when the class has no such field.
  const CPosFieldInfo* FindField(const char* key, int& index) const;
};

// The schema of class `type`, or NULL for a value outside the registry.
BRIVANE_API const CPosCommandSchema* PosCommandGetSchema(tagClassType type);
// The schema of the class named by its class name ("CQuitProcess"), its tag
// with or without brackets ("[QuitProcess]", "quitprocess"), any case; NULL
// when none matches.
BRIVANE_API const CPosCommandSchema* PosCommandFindSchema(const char* name);

#endif  // BRIVANE_FIELDSCHEMA_H
