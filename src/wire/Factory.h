// SPDX-License-Identifier: MIT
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

// Where a frame's tags lie, counted from its opening "[", and how many
// bytes of text there are from it on (kUnbounded: up to a NUL).
struct FrameShape {
  size_t openEnd;   // the opening tag's "]"
  size_t close;     // the closing tag's "["
  size_t closeEnd;  // the closing tag's "]"
  size_t textLeft;

  // One past the last byte of the parameter body: the body starts after the
  // first "#" behind the opening tag and keeps the length between the tags
  // less one, so a "#" that stands late makes it run on past the closing
  // tag. Requires the frame's bytes at `frame`.
  size_t BodyEnd(const char* frame) const;
};

// Makes the command of the frame at `frame`, as the factory does once its
// search has found the frame: looks the tag up, creates the command, reads
// its parameter body (cut at the end of the text or a NUL) and logs what
// PosCommandCreate logs. On kCreated
// `command` is a new command the caller owns, else NULL. Throws only
// std::bad_alloc.
ParseStatus MakeCommand(const char* frame, const FrameShape& shape, CPosCommandBase*& command);

// PosCommandCreate on the text that ends at `length` bytes or at its first
// NUL, whichever comes first (`text[length]` is never read). Requires `text`
// non-NULL. On kCreated `command` is a new command the caller owns and
// `offset` is one past the closing tag; otherwise `command` is NULL and
// `offset` unchanged. Logs exactly what PosCommandCreate logs. Never throws.
ParseStatus ParseCommand(const char* text, size_t length, size_t& offset,
                         CPosCommandBase*& command);

}  // namespace brivane

#endif  // BRIVANE_WIRE_FACTORY_H
