// SPDX-License-Identifier: MIT
// The one frame search engine: finds command frames in received text in a
// single forward pass, whether the text is whole or arrives in pieces.
//
// A frame is an opening tag "[...]" (up to the first "]" after the "["), the
// nearest later copy of the same bytes (the closing tag), and at least one
// "#" strictly between them. An opening whose nearest copy has no "#" before
// it, or that has no copy, is given up. Walking from a position, the first
// opening that starts a frame is the next command.
//
// The bytes after one "]" up to the next form a cell; the tags of the
// openings of one cell are suffixes of one another, and a copy of a tag ends
// a later cell with the same suffix. The engine keeps, for every cell that
// still has openings waiting for their copy, one record keyed by the
// shortest of those tags. A later cell finds the records it settles through
// the hashes of its own tags and settles them by comparing the two cells
// from their ends. Work is linear in the text, and besides the text the
// engine holds only the records and the fates of the openings (two bits a
// byte). When the records would pass the memory budget, later cells are no
// longer recorded, and the search starts over at the first of them when the
// walk reaches it.
//
// Positions are offsets in the whole stream: the text given to each call
// starts at the position of its first byte, `TextView::base`.
#ifndef BRIVANE_WIRE_FRAMESCANNER_H
#define BRIVANE_WIRE_FRAMESCANNER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brivane {

// A frame by stream positions: the opening tag [open, openEnd] and the
// closing tag [close, closeEnd].
struct FramePosition {
  uint64_t open;
  uint64_t openEnd;
  uint64_t close;
  uint64_t closeEnd;
};

// What the search makes of one opening "[".
enum class Fate : uint8_t {
  kPending,  // not decided by the bytes seen so far
  kFrame,    // its nearest copy follows with a "#" before it
  kNoHash,   // its nearest copy follows with no "#" before it
  kTooLong,  // not decided within the maximum frame from it
  kNoClose,  // its tag never comes again
  kNoEnd,    // no "]" follows it
};

// The bytes the engine searches: `length` bytes at `data`, the first of them
// at stream position `base`; `finished` when no byte will follow.
struct TextView {
  const char* data;
  uint64_t base;
  uint64_t length;
  bool finished;

  uint64_t End() const { return base + length; }
  const char* At(uint64_t position) const { return data + (position - base); }
};

class FrameScanner {
 public:
  static const uint64_t kNone = ~uint64_t(0);

  // What one step of the walk came to.
  enum class Step {
    kFrame,         // the next frame
    kNoOpening,     // the text ended with no further frame
    kNoOpeningEnd,  // the walk reached a "[" with no "]" after it
    kNeedMore,      // the bytes so far do not decide; call again with more
  };

  // An opening not decided within `maxFrame` bytes from its "[" is given up
  // as too long (0: no bound). The records and fates may take `budget`
  // bytes. Never throws.
  FrameScanner(uint64_t maxFrame, size_t budget);

  // Starts over on a text whose bytes from `start` on are searched, and
  // walks from there. Keeps nothing of the old text.
  void Reset(uint64_t start);
  // Moves the walk on to `from`, at or after where it stands.
  void WalkFrom(uint64_t from);

  // The first frame of the walk: the first opening at or after the walk's
  // position that starts one. `text` must hold every byte from Keep() on,
  // unchanged since the engine first saw it. The walk stays at the frame's
  // opening until WalkFrom moves it. Throws only std::bad_alloc; the engine
  // is then unusable until Reset.
  Step Next(const TextView& text, FramePosition& frame);

  // The first opening the walk met since it last moved (kNone if none yet),
  // and what it came to.
  uint64_t FirstOpening() const { return m_firstOpening; }
  // Where the walk stands: the opening it waits on, or where it looks for one.
  uint64_t WalkPosition() const { return m_walk; }
  // Whether the walk waits on the opening at WalkPosition() (else it looks
  // for one).
  bool AtOpening() const { return m_atOpening; }
  Fate FirstFate() const { return m_firstFate; }

  // The lowest position the engine may still read: bytes before it may be
  // dropped from the text given to Next.
  uint64_t Keep() const;

 private:
  struct Cell;
  Fate Decide(const TextView& text, uint64_t open);
  Fate FateOf(uint64_t open) const;
  void SetFate(uint64_t open, Fate fate);
  bool TakeCell(const TextView& text);
  void SettleCell(const TextView& text, const Cell& cell);
  uint64_t Lookup(const TextView& text, const Cell& cell, uint64_t open, uint64_t hash);
  void SettleRange(const TextView& text, const Cell& cell, uint64_t holderEnd, uint64_t shortest,
                   uint64_t longest);
  void Rekey(const TextView& text, uint64_t holderEnd, uint64_t below, uint64_t lowest);
  bool Insert(uint32_t print, uint64_t open, bool counted);
  void Erase(size_t slot);
  bool Grow();
  void StartPass(uint64_t start);
  void TrimFates();
  uint64_t DeadBelow(uint64_t end) const;
  Step TakeFrame(const TextView& text, uint64_t open, FramePosition& frame);

  const uint64_t m_maxFrame;
  const size_t m_budget;
  const uint64_t m_hashBase;

  // The pass: openings from m_start on, cells before m_scan taken in.
  uint64_t m_start = 0;
  uint64_t m_scan = 0;
  uint64_t m_closeScan = 0;     // no "]" from m_scan up to here
  uint64_t m_lastHash = kNone;  // the last "#" before m_scan, from m_start on
  uint64_t m_cut = kNone;       // cells that start from here on are not recorded

  // Records: open addressing; a slot holds a 32-bit print of the key and the
  // record's shortest waiting opening, relative to m_start, plus one.
  std::vector<uint64_t> m_slots;
  size_t m_used = 0;
  // Two bits per byte from m_fatesBase: the fates that later cells settled.
  std::vector<uint8_t> m_fates;
  uint64_t m_fatesBase = 0;

  // The walk.
  uint64_t m_walk = 0;  // the opening under consideration, or where to look
  bool m_atOpening = false;
  uint64_t m_firstOpening = kNone;
  Fate m_firstFate = Fate::kPending;
  // The copy of the last opening settled as a frame, to spare a search.
  uint64_t m_framedOpen = kNone, m_framedClose = kNone;
};

}  // namespace brivane

#endif  // BRIVANE_WIRE_FRAMESCANNER_H
