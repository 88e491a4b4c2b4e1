// SPDX-License-Identifier: MIT
#include "Describe.h"

namespace brivane_cli {

std::string DescribeFailure(const CTypeChangeException& e) {
  std::string text = "\"" + Str(e.m_strData) + "\" is not a " + Str(e.m_strType);
  // The range is added when either bound is set; with a minimum of 1 and an empty maximum the text
  // ends in " in 1..".
  if (!e.m_strMin.IsEmpty() || !e.m_strMax.IsEmpty())
    text += " in " + Str(e.m_strMin) + ".." + Str(e.m_strMax);
  return text;
}

std::string DescribeFailure(const CTagFindException& e) {
  std::string text = "\"" + Str(e.m_strData) + "\" is not a " + Str(e.m_strClass);
  if (const CPosEnumTable* table = CPosEnumTable::Find(e.m_strClass))
    text += " (" + AllowedTexts(*table, ", ") + ")";
  return text;
}

std::string AllowedTexts(const CPosEnumTable& table, const char* separator) {
  std::string text;
  for (int i = 0; i < table.nCount; ++i) {
    if (i > 0) text += separator;
    const char* entry = table.pEntries[i].pszText;
    // A null text marks the table's catch-all entry.
    text += entry ? entry : "any other text";
  }
  return text;
}

const char* KindName(tagPosValueKind kind) {
  switch (kind) {
    case pvkText: return "text";
    case pvkShort: return "short";
    case pvkDword: return "dword";
    case pvkULongLong: return "ulonglong";
    case pvkDecimal: return "decimal";
    case pvkDate: return "date";
    case pvkTime: return "time";
    case pvkEnum: return "enum";
  }
  // Each listed case returns, so only a value outside the listed kinds gets here.
  return "unknown";
}

namespace {

std::string Range(const CPosValueType& type) {
  return Str(type.GetMinText()) + ".." + Str(type.GetMaxText());
}

}  // namespace

std::string Expected(const CPosValueType& type) {
  switch (type.nKind) {
    case pvkText: return "text";
    case pvkShort:
    case pvkDword:
    case pvkULongLong: return "a whole number in " + Range(type);
    case pvkDecimal: return "a number in " + Range(type);
    case pvkDate: return "a date MM/DD/YYYY in " + Range(type);
    case pvkTime: return "a time hh:mm:ss";
    case pvkEnum: return "one of " + AllowedTexts(*type.GetEnumTable(), ", ");
  }
  // As in KindName, only a kind outside the listed cases gets here, and it yields an empty text.
  return std::string();
}

std::string Allowed(const CPosValueType& type) {
  switch (type.nKind) {
    case pvkText: return "any text";
    case pvkDate: return Range(type) + " (MM/DD/YYYY)";
    case pvkTime: return "00:00:00..23:59:59 (hh:mm:ss)";
    case pvkEnum: return AllowedTexts(*type.GetEnumTable(), " | ");
    // pvkShort, pvkDword, pvkULongLong and pvkDecimal all show their bare range.
    default: return Range(type);
  }
}

const CPosCommandSchema* FindClass(const std::string& name) {
  // One to three digits are taken as a class type number, so "12" looks up type 12 and "1234" goes
  // to the name search; the length cap also keeps std::stoi within int.
  if (!name.empty() && name.size() <= 3 &&
      name.find_first_not_of("0123456789") == std::string::npos)
    return PosCommandGetSchema(static_cast<tagClassType>(std::stoi(name)));
  // Anything else, a class name or a tag, goes to the library's name search.
  return PosCommandFindSchema(name.c_str());
}

}  // namespace brivane_cli
