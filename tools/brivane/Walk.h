// How the decoder finds commands in text: one NUL-free stretch walked into
// the commands that PosCommandCreate makes and the stretches that yield
// none. Nothing else in the decoder knows how frames are found, so the walk
// can change without touching the reading model or the renderers.
#ifndef BRIVANE_CLI_WALK_H
#define BRIVANE_CLI_WALK_H

#include <brivane/PosCommandBase.h>

#include <cstddef>
#include <string>

namespace brivane_cli {

// Why a stretch of text yields no command.
enum class SkipKind {
  kNoFrame,     // text between frames that is not blank
  kUnknownTag,  // a frame whose tag names no class
  kNotCreated,  // a frame of a known class that the factory made nothing of
};

// What the factory made of the first "[" of a kNoFrame stretch.
enum class FirstOpening {
  kNone,     // the stretch holds no "["
  kNoEnd,    // no "]" follows it
  kNoClose,  // its tag never appears again
  kNoHash,   // the next copy of its tag has no "#" before it
};

struct SkippedStretch {
  size_t offset;  // from the start of the walked text
  size_t length;
  SkipKind kind;
  // The frame's tag with its brackets; for kNoFrame the tag at the first "["
  // (the rest of the text when no "]" follows), or "" when there is none.
  std::string tag;
  FirstOpening opening;  // kNone but for kNoFrame
};

// What the walk reports to, in text order.
class WalkHandler {
 public:
  // A command made of the `length` bytes at `offset`; the walk owns it, and
  // it lives until the call returns.
  virtual void OnCommand(CPosCommandBase& command, size_t offset, size_t length) = 0;
  virtual void OnSkipped(const SkippedStretch& skipped) = 0;

 protected:
  ~WalkHandler() = default;
};

// Walks the `length` bytes at `text`, which hold no NUL and are followed by
// one, as a host calling PosCommandCreate from the end of each command does,
// but goes on past a frame that yields no command. Blanks between frames are
// passed over. Work and memory grow linearly with the text. Throws
// std::bad_alloc, and whatever `handler` throws.
void WalkText(const char* text, size_t length, WalkHandler& handler);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_WALK_H
