// SPDX-License-Identifier: MIT
#include <brivane/Brivane.h>

#include <algorithm>
#include <cstdio>

#include "Commands.h"
#include "Describe.h"
#include "Json.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// Shown by ParseCommandLine for -h or --help; the forms of CLASS it lists are the ones FindClass
// resolves.
const char kHelp[] =
    "Usage: brivane schema [--json] [CLASS]\n"
    "Without CLASS, list the command classes with their tags, class types and\n"
    "numbers of fields. With CLASS (a class name, a tag with or without its\n"
    "brackets, or a class type number, any case), list its fields: key,\n"
    "whether indexed (its keys carry an item number, as ProductOutput1),\n"
    "value type, and range or allowed texts. All of it is the library's own\n"
    "field schema.\n"
    "\n"
    "  --json      write one JSON document (its shape is in README.md);\n"
    "              without CLASS it holds every class with its fields\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit status: 0 on success, 1 for an unknown class, 2 for a usage error.\n";

// Pads with trailing spaces and never cuts: a text already as wide as `width` comes back whole, so
// an overlong name shifts the later columns of its row. For example, PadRight("ab", 4) gives "ab
// ".
std::string PadRight(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Pads with leading spaces, so numbers line up on their right edge. For example, PadLeft("7", 4)
// gives "   7".
std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The widths 4 + 2, 28, 29 and 6 match the columns of the header. Class type numbers are taken as
// the indices 0 to kPosCommandClassCount - 1, and each index is cast to tagClassType to fetch its
// schema.
std::string ListClasses() {
  std::string out = "Type  Class                       Tag                          Fields\n";
  for (int i = 0; i < kPosCommandClassCount; ++i) {
    const CPosCommandSchema& schema = *PosCommandGetSchema(static_cast<tagClassType>(i));
    out += PadLeft(std::to_string(i), 4) + "  " + PadRight(schema.pszClass, 28) +
           PadRight(schema.pszTag, 29) + PadLeft(std::to_string(schema.nFieldCount), 6) + "\n";
  }
  return out;
}

// Marks an indexed key with "<n>" for the item number its real keys carry, so an indexed key
// ProductOutput is listed as "ProductOutput<n>".
std::string KeyText(const CPosFieldInfo& field) {
  return std::string(field.pszKey) + (field.bIndexed ? "<n>" : "");
}

std::string ListFields(const CPosCommandSchema& schema) {
  // Two passes: this one measures the widest key and type name, and the next writes rows padded to
  // those widths. The starting values are the lengths of the header words "Key" and "Type", so the
  // header still fits when every entry is shorter.
  size_t keyWidth = 3, typeWidth = 4;
  for (int i = 0; i < schema.nFieldCount; ++i) {
    keyWidth = std::max(keyWidth, KeyText(schema.pFields[i]).size());
    typeWidth = std::max(typeWidth, Str(schema.pFields[i].pType->GetTypeName()).size());
  }
  std::string out = std::string(schema.pszClass) + " " + schema.pszTag + " type " +
                    std::to_string(static_cast<int>(schema.nType)) + ", " +
                    std::to_string(schema.nFieldCount) + " fields\n\n";
  // Each column gets two spaces beyond its widest entry. "Indexed  " is nine characters, the same
  // as "yes      " and "no       ", so the Type column starts at one place in every row.
  out +=
      PadRight("Key", keyWidth + 2) + "Indexed  " + PadRight("Type", typeWidth + 2) + "Allowed\n";
  std::string notes;
  for (int i = 0; i < schema.nFieldCount; ++i) {
    const CPosFieldInfo& field = schema.pFields[i];
    out += PadRight(KeyText(field), keyWidth + 2) + (field.bIndexed ? "yes      " : "no       ") +
           PadRight(Str(field.pType->GetTypeName()), typeWidth + 2) +
           ShowCp932(Allowed(*field.pType)) + "\n";
    // Where the accessor name differs from the key, a note is added telling which Get and Put pair
    // reads it. Notes are gathered apart so that they print after the whole table.
    if (std::string(field.pszName) != field.pszKey)
      notes += "Get" + std::string(field.pszName) + " and Put" + field.pszName +
               " read and write " + field.pszKey + ".\n";
  }
  if (!notes.empty()) out += "\n" + notes;
  return out;
}

// Writes one object per field. A type with no minimum or maximum text gets JSON null there rather
// than an empty string.
void JsonField(JsonWriter& json, const CPosFieldInfo& field) {
  const CPosValueType& type = *field.pType;
  json.BeginObject();
  json.Member("name", field.pszName);
  json.Member("key", field.pszKey);
  json.Member("indexed", field.bIndexed != 0);
  json.Member("kind", KindName(type.nKind));
  json.Member("type", Str(type.GetTypeName()));
  const std::string min = Str(type.GetMinText()), max = Str(type.GetMaxText());
  json.Key("min");
  if (min.empty())
    json.Null();
  else
    json.String(min);
  json.Key("max");
  if (max.empty())
    json.Null();
  else
    json.String(max);
  // The "enum" member appears only for types with an enum table. Entries whose text is null are
  // left out of "texts", and the others are converted from code page 932 to UTF-8 for JSON.
  if (const CPosEnumTable* table = type.GetEnumTable()) {
    json.Key("enum");
    json.BeginObject();
    json.Member("class", table->pszClass);
    json.Member("tag", table->pszTag);
    json.Key("texts");
    json.BeginArray();
    for (int i = 0; i < table->nCount; ++i)
      if (table->pEntries[i].pszText) json.String(Cp932ToUtf8(table->pEntries[i].pszText));
    json.EndArray();
    json.Member("catchAll", table->HasCatchAll() != 0);
    json.EndObject();
  }
  json.EndObject();
}

// Writes one class object with its fields in schema order.
void JsonClass(JsonWriter& json, const CPosCommandSchema& schema) {
  json.BeginObject();
  json.Member("class", schema.pszClass);
  json.Member("tag", schema.pszTag);
  json.Member("type", static_cast<int>(schema.nType));
  json.Key("fields");
  json.BeginArray();
  for (int i = 0; i < schema.nFieldCount; ++i) JsonField(json, schema.pFields[i]);
  json.EndArray();
  json.EndObject();
}

}  // namespace

// When ParseCommandLine returns false it has already handled help or a usage error and set
// `status`. At most one operand is accepted. An unknown class writes only to `err` and nothing to
// `out`.
int RunSchema(const std::vector<std::string>& argv, Output& out, std::FILE* err) {
  Args args;
  int status = kExitOk;
  if (!ParseCommandLine({"schema", kHelp, {{"json", 0, false}}}, argv, out, err, args, status))
    return status;
  if (args.operands.size() > 1) return UsageError(err, "schema", "too many arguments");
  const CPosCommandSchema* one = nullptr;
  if (!args.operands.empty()) {
    one = FindClass(args.operands.front());
    if (!one) {
      Write(err, "brivane schema: no command class '" + ShowUtf8(args.operands.front()) +
                     "'; 'brivane schema' lists them\n");
      return kExitProblems;
    }
  }
  std::string text;
  if (args.Has("json")) {
    JsonWriter json(text);
    json.BeginObject();
    json.Key("classes");
    json.BeginArray();
    // Walks every class and keeps those matching the one found, by pointer identity, so "classes"
    // is always an array: every class without CLASS, exactly one with it.
    for (int i = 0; i < kPosCommandClassCount; ++i) {
      const CPosCommandSchema* schema = PosCommandGetSchema(static_cast<tagClassType>(i));
      if (!one || one == schema) JsonClass(json, *schema);
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
  } else {
    // Text mode prints either the field table of one class or the list of all classes.
    text = one ? ListFields(*one) : ListClasses();
  }
  out.Write(text);
  return kExitOk;
}

}  // namespace brivane_cli
