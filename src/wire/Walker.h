// SPDX-License-Identifier: MIT
// The walk through one text that `brivane decode`, the stream reader and
// the C interface's scan share: from where the last item ended, the next
// command, or the next stretch that yields none.
#ifndef BRIVANE_WIRE_WALKER_H
#define BRIVANE_WIRE_WALKER_H

#include <brivane/PosCommandReader.h>

#include <cstdint>

#include "wire/FrameScanner.h"

namespace brivane {

class Walker {
 public:
  // What Next found.
  enum class Step { kItem, kNeedMore, kEnd };

  // See FrameScanner for both arguments.
  Walker(uint64_t maxFrame, size_t budget);

  // Starts a text whose first byte is at `start`.
  void Reset(uint64_t start);

  // The next item of the text into `item` (its command the caller's).
  // `text` must hold every byte from Keep() on, unchanged. kEnd once the
  // text is finished and every item taken. Throws only std::bad_alloc; the
  // walker is then unusable until Reset.
  Step Next(const TextView& text, CPosReaderItem& item);

  // The bytes that may decide something new while the walk waits.
  enum class Deciders {
    kBrackets,        // "[", "]" and NUL
    kClosingBracket,  // "]" and NUL: the walk waits on an opening's copy
    kNul,             // NUL: a frame waits for the rest of its body
  };

  // After Next gave kNeedMore: bytes other than Waiting()'s decide nothing
  // new until the text reaches this position, so the caller may put off
  // calling Next until then or until one of those bytes comes.
  uint64_t QuietUntil() const;
  // After Next gave kNeedMore: the bytes that may decide something before
  // QuietUntil().
  Deciders Waiting() const;

  // The lowest position the walker may still read.
  uint64_t Keep() const;
  // Before the owner drops the bytes below `below` (at most Keep()), the
  // walker takes what it needs of them.
  void WillDrop(const TextView& text, uint64_t below);

 private:
  bool TakeGap(const TextView& text, uint64_t to, CPosReaderItem& item);
  bool TakeFrame(const TextView& text, const FramePosition& frame, CPosReaderItem& item);
  void SkipFrame(const TextView& text, const FramePosition& frame, tagPosSkipReason reason,
                 CPosReaderItem& item);
  void Passed(const FramePosition& frame);
  void NoteFirstOpening(const TextView& text, uint64_t frameOpen);
  void Glean(const TextView& text, uint64_t from, uint64_t to);
  void StartGap(uint64_t from);

  FrameScanner m_scanner;
  uint64_t m_maxFrame;
  bool m_done = false;
  bool m_frameWaiting = false;
  FramePosition m_frame{};
  uint64_t m_frameBodyEnd = 0;  // the waiting frame's body needs the bytes up to here

  // The stretch since the last item: where it starts, what of it was seen
  // (gleaned) before its bytes went, and its first "[".
  uint64_t m_gapFrom = 0;
  uint64_t m_gleaned = 0;    // bytes below this were gleaned
  uint64_t m_firstByte = 0;  // its first byte other than a blank, or kNone
  uint64_t m_lastByte = 0;   // one past its last byte other than a blank seen
  CString m_excerpt;         // its first bytes from m_firstByte on
  bool m_firstNoted = false;
  tagPosOpeningFate m_firstFate = pofNone;
  CString m_firstTag;
};

}  // namespace brivane

#endif  // BRIVANE_WIRE_WALKER_H
