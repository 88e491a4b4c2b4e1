// The factory inside the library: what PosCommandCreate does, with the
// reason when it makes no command, on text of a given length.
#ifndef BRIVANE_WIRE_FACTORY_H
#define BRIVANE_WIRE_FACTORY_H

#include <brivane/PosCommandBase.h>

#include <cstddef>

namespace brivane {

// Lets the factory fill a new command from a parameter body.
struct FactoryAccess {
  static int LoadMem(CPosCommandBase& command, const char* body, int length) {
    return command.LoadMem(body, length);
  }
};

// What one search for the next command came to.
enum class ParseStatus {
  kCreated,       // a command; the offset moved past its closing tag
  kNoFrame,       // no complete frame from the offset on
  kNoOpeningEnd,  // the search ended at a "[" with no "]" after it
  kUnknownTag,    // the next frame's tag names no class
  kNotCreated,    // the class gave no command (the shared heap is full)
  kLoadFailed,    // the command could not read its parameters
  kNoMemory,      // memory ran out on the way
};

// PosCommandCreate on the text that ends at `length` bytes or at its first
// NUL, whichever comes first (`text[length]` is never read). Requires `text`
// non-NULL. On kCreated `command` is a new command the caller owns and
// `offset` is one past the closing tag; otherwise `command` is NULL and
// `offset` unchanged. Logs exactly what PosCommandCreate logs. Never throws.
ParseStatus ParseCommand(const char* text, size_t length, size_t& offset,
                         CPosCommandBase*& command);

}  // namespace brivane

#endif  // BRIVANE_WIRE_FACTORY_H
