#include "Walk.h"

#include <brivane/FieldSchema.h>
#include <brivane/PosCommandCreate.h>

#include <cstring>

#include "FrameScan.h"

namespace brivane_cli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

FirstOpening FirstOpeningOf(Opening opening) {
  switch (opening) {
    case Opening::kNoEnd: return FirstOpening::kNoEnd;
    case Opening::kNoClose: return FirstOpening::kNoClose;
    case Opening::kNoHash: return FirstOpening::kNoHash;
    default: return FirstOpening::kNone;
  }
}

class Walker {
 public:
  Walker(const char* text, size_t length, WalkHandler& handler)
      : m_text(text), m_length(length), m_scan(text, length), m_handler(handler) {}

  // The factory is asked only at the openings the scan settled as frames,
  // so that it finds each at once and the walk stays linear.
  void Run() {
    size_t from = 0;
    size_t open = 0;
    while (m_scan.NextFrame(from, open)) {
      Gap(from, open);
      from = Frame(open);
    }
    Gap(from, m_length);
  }

 private:
  // The frame at `open` as a command or as a skipped stretch; returns where
  // the walk goes on.
  size_t Frame(size_t open) {
    int end = 0;
    CPosCommandPtr<> command(PosCommandCreate(m_text + open, end));
    if (command && end > 0) {
      m_handler.OnCommand(*command, open, static_cast<size_t>(end));
      return open + static_cast<size_t>(end);
    }
    const size_t stop = m_scan.FrameEnd(open);
    SkippedStretch skipped{open, stop - open, SkipKind::kUnknownTag, m_scan.TagAt(open),
                           FirstOpening::kNone};
    if (PosCommandFindSchema(skipped.tag.c_str())) skipped.kind = SkipKind::kNotCreated;
    m_handler.OnSkipped(skipped);
    return stop;
  }

  // Text between frames: blanks separate commands; anything else is noise.
  void Gap(size_t from, size_t to) {
    while (from < to && IsBlank(m_text[from])) ++from;
    while (to > from && IsBlank(m_text[to - 1])) --to;
    if (from == to) return;
    SkippedStretch skipped{from, to - from, SkipKind::kNoFrame, std::string(), FirstOpening::kNone};
    if (const void* bracket = std::memchr(m_text + from, '[', to - from)) {
      const size_t pos = static_cast<size_t>(static_cast<const char*>(bracket) - m_text);
      skipped.tag = m_scan.TagAt(pos);
      skipped.opening = FirstOpeningOf(m_scan.At(pos));
    }
    m_handler.OnSkipped(skipped);
  }

  const char* m_text;
  size_t m_length;
  FrameScan m_scan;
  WalkHandler& m_handler;
};

}  // namespace

void WalkText(const char* text, size_t length, WalkHandler& handler) {
  Walker(text, length, handler).Run();
}

}  // namespace brivane_cli
