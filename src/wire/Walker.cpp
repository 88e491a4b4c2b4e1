// SPDX-License-Identifier: MIT
#include "wire/Walker.h"

#include <cstring>

#include "wire/Factory.h"

namespace brivane {
namespace {

const uint64_t kNone = FrameScanner::kNone;

// Blanks separate commands; a stretch of nothing else is no item.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

tagPosOpeningFate OpeningFate(Fate fate) {
  switch (fate) {
    case Fate::kNoEnd: return pofNoEnd;
    case Fate::kNoClose: return pofNoClose;
    case Fate::kNoHash: return pofNoHash;
    case Fate::kTooLong: return pofTooLong;
    default: return pofNone;
  }
}

uint64_t Min(uint64_t a, uint64_t b) { return a < b ? a : b; }

CString Bytes(const TextView& text, uint64_t from, uint64_t count) {
  return CString(text.At(from), static_cast<int>(count));
}

}  // namespace

Walker::Walker(uint64_t maxFrame, size_t budget)
    : m_scanner(maxFrame, budget), m_maxFrame(maxFrame) {}

void Walker::Reset(uint64_t start) {
  m_scanner.Reset(start);
  m_done = m_frameWaiting = false;
  StartGap(start);
}

void Walker::StartGap(uint64_t from) {
  m_gapFrom = m_gleaned = from;
  m_firstByte = kNone;
  m_lastByte = from;
  m_excerpt.Empty();
  m_firstNoted = false;
  m_firstFate = pofNone;
  m_firstTag.Empty();
}

uint64_t Walker::Keep() const { return m_scanner.Keep(); }

// The opening the walk waits on is decided by a "]" (its copy's, or its
// own) or is given up once the maximum frame from it has passed; a waiting
// frame's late body needs its bytes.
uint64_t Walker::QuietUntil() const {
  uint64_t until = m_maxFrame != 0 ? m_scanner.WalkPosition() + m_maxFrame : kNone;
  if (m_frameWaiting && m_frameBodyEnd < until) until = m_frameBodyEnd;
  return until;
}

// A walk that waits on an opening is not moved by a "[" before its copy;
// a waiting frame, only by its body's bytes arriving or a NUL ending the
// text.
Walker::Deciders Walker::Waiting() const {
  if (m_frameWaiting) return Deciders::kNul;
  return m_scanner.AtOpening() ? Deciders::kClosingBracket : Deciders::kBrackets;
}

void Walker::WillDrop(const TextView& text, uint64_t below) {
  if (below > m_gleaned) Glean(text, m_gleaned, below);
}

// Takes note of the bytes [from, to) of the stretch: its first and last
// bytes other than blanks, and its first bytes.
void Walker::Glean(const TextView& text, uint64_t from, uint64_t to) {
  if (from < m_gapFrom) from = m_gapFrom;
  if (from >= to) return;
  if (m_firstByte == kNone) {
    while (from < to && IsBlank(*text.At(from))) ++from;
    if (from < to) m_firstByte = from;
  }
  if (m_firstByte != kNone) {
    const uint64_t excerptEnd = m_firstByte + kPosReaderExcerpt;
    const uint64_t copyFrom =
        from > m_firstByte + m_excerpt.GetLength() ? from : m_firstByte + m_excerpt.GetLength();
    if (copyFrom < excerptEnd && copyFrom < to)
      m_excerpt += Bytes(text, copyFrom, Min(to, excerptEnd) - copyFrom);
    for (uint64_t pos = to; pos > from; --pos) {
      if (!IsBlank(*text.At(pos - 1))) {
        if (pos > m_lastByte) m_lastByte = pos;
        break;
      }
    }
  }
  m_gleaned = to;
}

// Notes what became of the first "[" of the stretch, with its tag, while
// its bytes are still held. `frameOpen` is the frame that ends the stretch.
void Walker::NoteFirstOpening(const TextView& text, uint64_t frameOpen) {
  const uint64_t open = m_scanner.FirstOpening();
  if (m_firstNoted || open == kNone) return;
  m_firstNoted = true;
  if (open == frameOpen) return;  // the stretch has no "[" of its own
  m_firstFate = OpeningFate(m_scanner.FirstFate());
  // The tag up to its "]", at most as many bytes as are sure to be there
  // whatever pieces the text came in.
  uint64_t most = Min(kPosReaderExcerpt, text.End() - open);
  if (m_maxFrame != 0) most = Min(most, m_maxFrame);
  const void* close = std::memchr(text.At(open), ']', static_cast<size_t>(most));
  if (close) most = static_cast<uint64_t>(static_cast<const char*>(close) - text.At(open)) + 1;
  m_firstTag = Bytes(text, open, most);
}

bool Walker::TakeGap(const TextView& text, uint64_t to, CPosReaderItem& item) {
  Glean(text, m_gleaned, to);
  if (m_firstByte == kNone) return false;
  item = CPosReaderItem{
      FALSE,
      m_firstByte,
      m_lastByte,
      nullptr,
      m_firstFate == pofTooLong ? psrTooLong : psrNoFrame,
      m_firstFate,
      m_firstTag,
      m_excerpt.Left(static_cast<int>(Min(m_lastByte - m_firstByte, kPosReaderExcerpt)))};
  return true;
}

bool Walker::TakeFrame(const TextView& text, const FramePosition& frame, CPosReaderItem& item) {
  const FrameShape shape{static_cast<size_t>(frame.openEnd - frame.open),
                         static_cast<size_t>(frame.close - frame.open),
                         static_cast<size_t>(frame.closeEnd - frame.open),
                         static_cast<size_t>(text.End() - frame.open)};
  // A "#" that stands late runs the body on past the closing tag: its bytes
  // must be there, within the maximum frame.
  const uint64_t bodyEnd = frame.open + shape.BodyEnd(text.At(frame.open));
  const bool overruns = bodyEnd > frame.closeEnd + 1;
  if (overruns && m_maxFrame != 0 && bodyEnd - frame.open > m_maxFrame) {
    SkipFrame(text, frame, psrTooLong, item);
    return true;
  }
  if (overruns && bodyEnd > text.End() && !text.finished) {
    m_frameBodyEnd = bodyEnd;
    return false;
  }
  CPosCommandBase* command = nullptr;
  const ParseStatus status = MakeCommand(text.At(frame.open), shape, command);
  if (command) {
    item =
        CPosReaderItem{TRUE, frame.open, frame.closeEnd + 1, command, psrNoFrame, pofNone, {}, {}};
    Passed(frame);
  } else {
    SkipFrame(text, frame, status == ParseStatus::kUnknownTag ? psrUnknownTag : psrNotCreated,
              item);
  }
  return true;
}

void Walker::SkipFrame(const TextView& text, const FramePosition& frame, tagPosSkipReason reason,
                       CPosReaderItem& item) {
  const uint64_t end = frame.closeEnd + 1;
  item = CPosReaderItem{
      FALSE,
      frame.open,
      end,
      nullptr,
      reason,
      pofNone,
      Bytes(text, frame.open, Min(frame.openEnd - frame.open + 1, kPosReaderExcerpt)),
      Bytes(text, frame.open, Min(end - frame.open, kPosReaderExcerpt))};
  Passed(frame);
}

// The walk goes on after the frame.
void Walker::Passed(const FramePosition& frame) {
  m_scanner.WalkFrom(frame.closeEnd + 1);
  StartGap(frame.closeEnd + 1);
}

Walker::Step Walker::Next(const TextView& text, CPosReaderItem& item) {
  if (m_frameWaiting) {
    if (!TakeFrame(text, m_frame, item)) return Step::kNeedMore;
    m_frameWaiting = false;
    return Step::kItem;
  }
  if (m_done) return Step::kEnd;
  FramePosition frame{};
  const FrameScanner::Step step = m_scanner.Next(text, frame);
  NoteFirstOpening(text, step == FrameScanner::Step::kFrame ? frame.open : kNone);
  switch (step) {
    case FrameScanner::Step::kNeedMore: return Step::kNeedMore;
    case FrameScanner::Step::kFrame:
      m_frame = frame;
      m_frameWaiting = true;
      if (TakeGap(text, frame.open, item)) return Step::kItem;
      return Next(text, item);
    default:  // no frame follows in this text
      m_done = true;
      return TakeGap(text, text.End(), item) ? Step::kItem : Step::kEnd;
  }
}

}  // namespace brivane
