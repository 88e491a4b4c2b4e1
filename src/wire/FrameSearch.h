// The search for the next command frame in received text.
//
// A frame is an opening tag "[...]" (up to the first "]" after the "["), the
// nearest later copy of the same bytes (the closing tag), and at least one
// "#" strictly between them. An opening whose nearest copy has no "#" before
// it, or that has no copy at all, is given up, and the search goes on from
// the byte after its "[".
//
// Work stays linear in the bytes examined for every input: the direct search
// runs while it pays, and openings that would rescan the same text again and
// again are settled through an index of the tags built as the scan goes.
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

// Searches the NUL-terminated `text` from byte `start` on; fills `frame` when
// one is found. Throws only std::bad_alloc.
FrameStatus FindFrame(const char* text, size_t start, Frame& frame);

}  // namespace brivane

#endif  // BRIVANE_WIRE_FRAMESEARCH_H
