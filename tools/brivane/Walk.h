// SPDX-License-Identifier: MIT
// How the decoder finds commands in text: the library's stream reader,
// walked into the commands it makes and the stretches that yield none.
// Nothing else in the decoder knows how frames are found.
#ifndef BRIVANE_CLI_WALK_H
#define BRIVANE_CLI_WALK_H

#include <brivane/PosCommandReader.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace brivane_cli {

// Why a stretch of text yields no command.
enum class SkipKind {
  kNoFrame,     // text between frames that is not blank
  kUnknownTag,  // a frame whose tag names no class
  kNotCreated,  // a frame of a known class that the factory made nothing of
  kTooLong,     // its first "[" was not decided within the maximum frame
};

// What became of the first "[" of a stretch without a frame.
enum class FirstOpening {
  kNone,     // the stretch holds no "["
  kNoEnd,    // no "]" follows it
  kNoClose,  // its tag never appears again
  kNoHash,   // the next copy of its tag has no "#" before it
  kTooLong,  // not decided within the maximum frame
};

struct SkippedStretch {
  uint64_t offset;  // from the start of the stream
  uint64_t length;
  SkipKind kind;
  // The frame's tag with its brackets; without a frame, the tag at the first
  // "[" (as much as follows it when no "]" does), or "" when there is none.
  // At most kPosReaderExcerpt bytes.
  std::string tag;
  FirstOpening opening;  // kNone but for kNoFrame and kTooLong
  std::string excerpt;   // the stretch's first bytes, at most kPosReaderExcerpt
};

// What the walk reports to, in text order.
class WalkHandler {
 public:
  // A command made of the `length` bytes at `offset`; the walk owns it, and
  // it lives until the call returns.
  virtual void OnCommand(CPosCommandBase& command, uint64_t offset, uint64_t length) = 0;
  virtual void OnSkipped(const SkippedStretch& skipped) = 0;

 protected:
  ~WalkHandler() = default;
};

// A stream walked as it arrives: each piece fed reports what it decides, as
// a host calling PosCommandCreate from the end of each command would find
// it, but going on past a frame that yields no command. A NUL ends a text.
// Blanks between frames are passed over. Work is linear in the stream, and
// it holds no more than the maximum frame and the last piece.
class StreamWalk {
 public:
  explicit StreamWalk(WalkHandler& handler) : m_handler(handler) {}

  // Takes the next bytes and reports what they decide. Throws
  // std::bad_alloc, and whatever the handler throws.
  void Feed(const char* data, size_t length);
  // Ends the stream and reports the rest.
  void Finish();

 private:
  void Report();

  CPosCommandReader m_reader;
  WalkHandler& m_handler;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_WALK_H
