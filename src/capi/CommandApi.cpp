// SPDX-License-Identifier: MIT
// The C interface's commands: parsing, making, releasing and writing.
#include <brivane/FieldSchema.h>
#include <brivane/PosCommandCreate.h>
#include <brivane/brivane_c.h>

#include <climits>
#include <string>

#include "capi/Errors.h"
#include "capi/Handles.h"
#include "wire/Factory.h"

namespace brivane {
namespace capi {
namespace {

// Maps the factory's answer onto a C status and record. A missing frame and an unclosed opening
// end both mean the text ran out before a frame was whole, so both give BRV_INCOMPLETE, naming the
// offset the parse began from. kNotCreated and kNoMemory both count as memory failures. kCreated
// is no failure, so it only breaks out of the switch.
brv_status ParseFailure(ParseStatus status, size_t offset) {
  switch (status) {
    case ParseStatus::kNoFrame:
    case ParseStatus::kNoOpeningEnd:
      return Fail(BRV_INCOMPLETE,
                  "no complete command frame from offset " + std::to_string(offset) + " on");
    case ParseStatus::kUnknownTag:
      return Fail(BRV_UNKNOWN_TAG, "the next frame's tag names no command class");
    case ParseStatus::kLoadFailed:
      return Fail(BRV_LOAD_FAILED, "the command could not read its parameters");
    case ParseStatus::kNotCreated:
    case ParseStatus::kNoMemory: return Fail(BRV_NO_MEMORY, "out of memory");
    case ParseStatus::kCreated: break;
  }
  return Fail(BRV_INTERNAL, "the factory gave an unknown answer");
}

// The whole text of `command` into the caller's buffer; only a buffer that
// can take some of it makes the command write (and log) its text.
brv_status Write(CPosCommandBase& command, char* buf, size_t size, size_t* needed) {
  // SaveMem with no buffer and size 0 returns the room the text needs, counting its NUL, since
  // CopyOut below is given total - 1 as the length. For example, text "ABC" gives total 4: a
  // 4-byte buffer takes the direct path, and a 2-byte one gets "A", *needed 4 and
  // BRV_BUFFER_TOO_SMALL.
  const size_t total = static_cast<size_t>(command.SaveMem(nullptr, 0));
  if (size >= total) {
    if (needed) *needed = total;
    // The buffer holds the whole text, so the command writes straight into it with no temporary
    // copy.
    command.SaveMem(buf, static_cast<unsigned>(total));
    return BRV_OK;
  }
  // A sizing query (size 0) renders nothing and only reports the room needed.
  if (size == 0) return CopyOut("", total - 1, buf, size, needed);
  // A buffer that is too small still gets the text's start. The whole text is rendered into a
  // temporary, because SaveMem is always given the full size, and CopyOut then cuts it as snprintf
  // does.
  std::string text(total, '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(total));
  return CopyOut(text.data(), total - 1, buf, size, needed);
}

}  // namespace
}  // namespace capi
}  // namespace brivane

using namespace brivane::capi;  // the helpers of Errors.h and Handles.h

brv_status brv_parse(const char* text, size_t length, size_t* offset, brv_command** out) {
  // *out is cleared before any check, so it is NULL on every failure, including the NULL-argument
  // ones.
  if (out) *out = nullptr;
  return Guard([&] {
    const brv_status given =
        Require("brv_parse", {{"text", text}, {"offset", offset}, {"out", out}});
    if (given != BRV_OK) return given;
    // An offset equal to length passes, so an exhausted text gets the factory's answer rather than
    // BRV_BAD_ARGUMENT.
    if (*offset > length)
      return Fail(BRV_BAD_ARGUMENT, "brv_parse: offset " + std::to_string(*offset) +
                                        " lies beyond the text's " + std::to_string(length) +
                                        " bytes");
    CPosCommandBase* command = nullptr;
    const brivane::ParseStatus status = brivane::ParseCommand(text, length, *offset, command);
    if (status != brivane::ParseStatus::kCreated)
      return brivane::capi::ParseFailure(status, *offset);
    *out = Wrap(command);
    return BRV_OK;
  });
}

brv_status brv_command_new(int class_type, brv_command** out) {
  if (out) *out = nullptr;
  return Guard([&] {
    if (!out) return FailNull("brv_command_new", "out");
    const tagClassType type = static_cast<tagClassType>(class_type);
    // The type is checked against the schema table first, so an unknown type gives BRV_NO_CLASS.
    // After that, a NULL from PosCommandCreate can only be reported as a memory failure.
    if (!PosCommandGetSchema(type))
      return Fail(BRV_NO_CLASS, "no command class has the type " + std::to_string(class_type));
    CPosCommandBase* command = PosCommandCreate(type);
    if (!command) return Fail(BRV_NO_MEMORY, "out of memory for a new command");
    *out = Wrap(command);
    return BRV_OK;
  });
}

brv_status brv_class_find(const char* name, int* class_type) {
  return Guard([&] {
    const brv_status given =
        Require("brv_class_find", {{"name", name}, {"class_type", class_type}});
    if (given != BRV_OK) return given;
    const CPosCommandSchema* schema = PosCommandFindSchema(name);
    // On failure *class_type is left as the caller had it.
    if (!schema) return Fail(BRV_NO_CLASS, "no command class is named by that text");
    *class_type = schema->nType;
    return BRV_OK;
  });
}

// The handle is the command's own address, so this hands the command itself to the library's
// deleter. It runs without Guard and leaves the error record alone.
void brv_command_free(brv_command* command) { PosCommandDelete(Unwrap(command)); }

int brv_command_class_type(const brv_command* command) {
  // These accessors return -1 or NULL for a NULL handle, set no record and do not reset one.
  return command ? Unwrap(command)->GetClassType() : -1;
}

const char* brv_command_tag(const brv_command* command) {
  return command ? Unwrap(command)->GetTagKey() : nullptr;
}

brv_status brv_command_write(brv_command* command, char* buf, size_t size, size_t* needed) {
  // FillGuard leaves "" in the buffer and 0 in *needed on any failure other than
  // BRV_BUFFER_TOO_SMALL. The command is checked before the buffer.
  return brivane::capi::FillGuard(buf, size, needed, [&] {
    if (!command) return FailNull("brv_command_write", "command");
    const brv_status checked = brivane::capi::CheckBuffer("brv_command_write", buf, size);
    if (checked != BRV_OK) return checked;
    return brivane::capi::Write(*Unwrap(command), buf, size, needed);
  });
}

brv_status brv_command_save_file(brv_command* command, const char* path) {
  return Guard([&] {
    const brv_status given =
        Require("brv_command_save_file", {{"command", command}, {"path", path}});
    if (given != BRV_OK) return given;
    // SaveFile's count: negative when the file cannot be created, 0 when the text could not be
    // made, positive on success.
    const int written = Unwrap(command)->SaveFile(path);
    if (written < 0) return Fail(BRV_IO, "the file cannot be created");
    if (written == 0) return Fail(BRV_NO_MEMORY, "out of memory for the command's text");
    return BRV_OK;
  });
}
