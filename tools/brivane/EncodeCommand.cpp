// SPDX-License-Identifier: MIT
#include <brivane/Brivane.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "Commands.h"
#include "Describe.h"
#include "Text.h"

namespace brivane_cli {
namespace {

const char kHelp[] =
    "Usage: brivane encode [--output FILE] CLASS [KEY=VALUE]...\n"
    "Build one command of CLASS (a class name, a tag with or without its\n"
    "brackets, or a class type number, any case) through the class's typed\n"
    "putters, so that every value is checked by its field's type, and print\n"
    "its protocol text ended by CR LF. An item number in the key, as in\n"
    "ProductOutput3=4x6, goes to the indexed putter. Values are UTF-8 and are\n"
    "stored in code page 932. On a terminal the text is shown in UTF-8;\n"
    "redirected, it is the exact protocol bytes.\n"
    "\n"
    "  -o, --output FILE  write the text to FILE with SaveFile (a NUL byte\n"
    "                     follows it) instead of printing it\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit status: 0 on success, 1 for an unknown class or key or a value that\n"
    "its field rejects, 2 for a usage error or a file that cannot be written.\n";

// An ASCII case-insensitive comparison; differing lengths fail at once, so "Key" matches "KEY" but
// not "KEY1".
bool EqualNoCase(const char* a, const std::string& b) {
  if (std::strlen(a) != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Whether `key` names an indexed field of `schema` without its item number.
const CPosFieldInfo* IndexedWithoutNumber(const CPosCommandSchema& schema, const std::string& key) {
  // Called only after FindField has failed, to tell a bare indexed key such as ProductOutput apart
  // from a key the class lacks.
  for (int i = 0; i < schema.nFieldCount; ++i)
    if (schema.pFields[i].bIndexed && EqualNoCase(schema.pFields[i].pszKey, key))
      return &schema.pFields[i];
  return nullptr;
}

// Stores one KEY=VALUE through the field's putter; false with `error` set
// when the key or the value is refused.
bool Put(CPosCommandBase& command, const CPosCommandSchema& schema, const std::string& key,
         const std::string& value, std::string& error) {
  std::string text;
  // The value is converted before the key is looked up, so a value that cannot be converted is
  // reported even for an unknown key.
  if (!Utf8ToCp932(value, text)) {
    error = "the value is not UTF-8 text that code page 932 can hold";
    return false;
  }
  int index = 0;
  // `index` starts at 0, and FindField may set it from the item number in the key; the putter
  // receives it.
  const CPosFieldInfo* field = schema.FindField(key.c_str(), index);
  if (!field) {
    if (const CPosFieldInfo* indexed = IndexedWithoutNumber(schema, key)) {
      error = std::string(indexed->pszKey) + " is indexed: give an item number, as in " +
              indexed->pszKey + "1";
    } else {
      error = std::string(schema.pszClass) + " has no field " + ShowUtf8(key) +
              "; 'brivane schema " + schema.pszClass + "' lists its fields";
    }
    return false;
  }
  try {
    // The putter checks the value against the field's type and throws when it refuses it; the
    // command is filled in place.
    field->pfnPut(command, index, text.c_str());
    return true;
  } catch (const CTypeChangeException& e) {
    // Text fields refuse only what would break the frame.
    error = e.m_strType == "CString"
                ? "expected text without \"#\" and without the tag " + std::string(schema.pszTag)
                : "expected " + ShowCp932(Expected(*field->pType));
  } catch (const CTagFindException&) {
    // A text that the field's table does not list; Expected words what the field takes.
    error = "expected " + ShowCp932(Expected(*field->pType));
  }
  return false;
}

}  // namespace

int RunEncode(const std::vector<std::string>& argv, Output& out, std::FILE* err) {
  int status = kExitOk;
  Args args;
  if (!ParseCommandLine({"encode", kHelp, {{"output", 'o', true}}}, argv, out, err, args, status))
    return status;
  // The first operand is the class; every later one must be a KEY=VALUE pair.
  if (args.operands.empty()) return UsageError(err, "encode", "no class given");
  const CPosCommandSchema* schema = FindClass(args.operands.front());
  if (!schema) {
    Write(err, "brivane encode: no command class '" + ShowUtf8(args.operands.front()) +
                   "'; 'brivane schema' lists them\n");
    return kExitProblems;
  }
  // The factory makes an empty command of the schema's class type; a null result is reported as
  // out of memory.
  CPosCommandPtr<> command(PosCommandCreate(schema->nType));
  if (!command) {
    Write(err, "brivane encode: out of memory\n");
    return kExitFailure;
  }
  std::string error;
  for (size_t i = 1; i < args.operands.size(); ++i) {
    const std::string& pair = args.operands[i];
    const size_t eq = pair.find('=');
    // A pair without "=" or with an empty key is a usage error (exit 2). The value may be empty,
    // and only the first "=" splits, so "A=b=c" stores "b=c" under A.
    if (eq == std::string::npos || eq == 0)
      return UsageError(err, "encode", "expected KEY=VALUE, not '" + ShowUtf8(pair) + "'");
    if (!Put(*command, *schema, pair.substr(0, eq), pair.substr(eq + 1), error)) {
      Write(err, "brivane encode: " + ShowUtf8(pair) + ": " + error + "\n");
      // The first refused pair ends the command with exit 1, and nothing is written.
      return kExitProblems;
    }
  }
  if (args.Has("output")) {
    const std::string path = args.Value("output");
    // Cleared so that a failure which sets no errno is reported without a stale reason.
    errno = 0;
    // A result of 0 or less is taken as failure.
    if (command->SaveFile(path.c_str()) <= 0) {
      const std::string reason =
          errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
      Write(err, "brivane encode: cannot write " + ShowUtf8(path) + reason + "\n");
      return kExitFailure;
    }
    return kExitOk;
  }
  // The first call, with no buffer, gives the size of the text with its NUL; the second fills a
  // string of exactly that size.
  std::string text(static_cast<size_t>(command->SaveMem(nullptr, 0)), '\0');
  command->SaveMem(&text[0], static_cast<unsigned>(text.size()));
  text.pop_back();  // the NUL
  if (out.IsTerminal()) {
    // Shown, not sent: code page 932 becomes UTF-8 and CR LF a new line.
    out.Write(ShowCp932(text.substr(0, text.size() - 2)) + "\n");
  } else {
    // Redirected output gets the exact protocol bytes, CR LF included.
    out.Write(text);
  }
  return kExitOk;
}

}  // namespace brivane_cli
