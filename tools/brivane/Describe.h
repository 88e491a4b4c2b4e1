// SPDX-License-Identifier: MIT
// Words for the library's field failures and value types, shared by the
// subcommands. All texts are code page 932 bytes, as the library's are.
#ifndef BRIVANE_CLI_DESCRIBE_H
#define BRIVANE_CLI_DESCRIBE_H

#include <brivane/FieldSchema.h>
#include <brivane/PosExceptions.h>

#include <string>

namespace brivane_cli {

inline std::string Str(const CString& text) {
  return std::string(text.c_str(), static_cast<size_t>(text.GetLength()));
}

// `"0" is not a DWORD in 1..999999`; the range is left out when it is empty.
std::string DescribeFailure(const CTypeChangeException& e);
// `"Maybe" is not a CPosYesNo (No, Yes)`.
std::string DescribeFailure(const CTagFindException& e);

// The allowed texts joined by `separator`, with "any other text" last where
// the table has a catch-all entry.
std::string AllowedTexts(const CPosEnumTable& table, const char* separator);

// The kind as one lower-case word: "text", "short", "dword", "ulonglong",
// "decimal", "date", "time" or "enum".
const char* KindName(tagPosValueKind kind);

// What a value of `type` must look like, for error messages:
// "a whole number in 1..999999", "a date MM/DD/YYYY in 01/01/1601..12/31/3000",
// "one of No, Yes", ...
std::string Expected(const CPosValueType& type);

// The range or the allowed texts of `type` for the schema listing.
std::string Allowed(const CPosValueType& type);

// The class named by a class name, a tag with or without brackets, or a
// class type number, any case; NULL when none is.
const CPosCommandSchema* FindClass(const std::string& name);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_DESCRIBE_H
