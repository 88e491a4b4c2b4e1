// SPDX-License-Identifier: MIT
// The search for the next command frame in received text.
//
// A frame is an opening tag "[...]" (up to the first "]" after the "["), the
// nearest later copy of the same bytes (the closing tag), and at least one
// "#" strictly between them. An opening whose nearest copy has no "#" before
// it, or that has no copy at all, is given up, and the search goes on from
// the byte after its "[".
//
// The search looks for each opening's copy directly while that pays, and
// hands over to the frame engine (FrameScanner.h) when openings would
// rescan the same text again and again, so that its work stays linear in
// the text and its memory below two bytes a byte.
#ifndef BRIVANE_WIRE_FRAMESEARCH_H
#define BRIVANE_WIRE_FRAMESEARCH_H

#include <cstddef>

namespace brivane {

enum FrameStatus {
  kFrameFound,
  kFrameNoOpening,     // no "[" left, or no opening with a closing tag
  kFrameNoOpeningEnd,  // a "[" with no "]" after it
};

struct Frame {
  size_t open;      // the opening "["
  size_t openEnd;   // the opening "]"
  size_t close;     // the closing tag's "["
  size_t closeEnd;  // the closing tag's "]"
};

// A text that ends at its NUL only.
const size_t kUnbounded = static_cast<size_t>(-1);

// Searches the text from byte `start` on; fills `frame` when one is found.
// The text ends at its first NUL, or at `length` bytes when that comes first
// (kUnbounded: at its NUL only); no byte past its end is read. Throws only
// std::bad_alloc.
FrameStatus FindFrame(const char* text, size_t start, size_t length, Frame& frame);
// The same on a NUL-terminated text.
FrameStatus FindFrame(const char* text, size_t start, Frame& frame);

}  // namespace brivane

#endif  // BRIVANE_WIRE_FRAMESEARCH_H
