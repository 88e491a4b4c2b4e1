// SPDX-License-Identifier: MIT
#include "wire/FrameScanner.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace brivane {
namespace {

// Hashes of tags: polynomials modulo the Mersenne prime 2^61 - 1 with a base
// drawn once per process, so that no fixed input can force collisions. A
// tag is hashed from its "]" backwards, so that the hashes of all the tags
// of one cell come out of one pass.
const uint64_t kPrime = (uint64_t(1) << 61) - 1;

// a * b mod 2^61 - 1 for a, b < 2^61.
#if defined(__SIZEOF_INT128__)
uint64_t MulMod(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  const uint64_t low = static_cast<uint64_t>(product) & kPrime;
  const uint64_t high = static_cast<uint64_t>(product >> 61);
  const uint64_t sum = low + high;
  return sum >= kPrime ? sum - kPrime : sum;
}
#else
uint64_t Reduce(uint64_t x) {
  x = (x & kPrime) + (x >> 61);
  x = (x & kPrime) + (x >> 61);
  return x >= kPrime ? x - kPrime : x;
}

// In 64-bit arithmetic only.
uint64_t MulMod(uint64_t a, uint64_t b) {
  const uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFFu;
  const uint64_t b1 = b >> 32, b0 = b & 0xFFFFFFFFu;
  const uint64_t high = a1 * b1;           // weight 2^64 = 2^3 (mod p)
  const uint64_t mid = a1 * b0 + a0 * b1;  // weight 2^32
  const uint64_t low = a0 * b0;
  const uint64_t sum = (high << 3) + (mid >> 29) + ((mid & ((uint64_t(1) << 29) - 1)) << 32) +
                       (low >> 61) + (low & kPrime);
  return Reduce(sum);
}
#endif

// One more byte in front of a tag hashed from its end.
uint64_t HashStep(uint64_t hash, uint64_t base, unsigned char byte) {
  const uint64_t sum = MulMod(hash, base) + byte;
  return sum >= kPrime ? sum - kPrime : sum;
}

uint64_t RandomBase() {
  static const uint64_t base = [] {
    std::random_device device;
    const uint64_t seed = (uint64_t(device()) << 32) ^ device();
    return seed % (kPrime - (uint64_t(1) << 20)) + (uint64_t(1) << 20);
  }();
  return base;
}

// The print a record is filed under: its shortest waiting tag's hash and
// length folded to 32 bits.
uint32_t Print(uint64_t hash, uint64_t length) {
  const uint64_t mixed = (hash ^ (length * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<uint32_t>(mixed >> 32);
}

const size_t kFirstSlots = 16;
// Cells up to this size are looked through byte by byte.
const uint64_t kSmallCell = 48;
// What a new pass keeps of the last one's memory.
const size_t kKeptSlots = 1024;
const size_t kKeptFates = 16 * 1024;
// Positions are kept relative to the pass's start in 32 bits.
const uint64_t kMostRelative = 0xFFFFFFF0u;
const unsigned char kFateBits[] = {0, 1, 2, 3};  // pending, frame, no hash, too long

// The last `c` in the `n` bytes at `p`, or NULL.
const char* LastOf(const char* p, uint64_t n, char c) {
  for (const char* q = p + n; q != p;)
    if (*--q == c) return q;
  return nullptr;
}

const char* FirstOf(const char* p, uint64_t n, char c) {
  return static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(n)));
}

// The first `needle` of `length` bytes in the `n` bytes at `p`, or NULL.
const char* Search(const char* p, uint64_t n, const char* needle, uint64_t length) {
  const char* const end = p + n;
  for (const char* at = p; static_cast<uint64_t>(end - at) >= length; ++at) {
    at = FirstOf(at, static_cast<uint64_t>(end - at) - length + 1, needle[0]);
    if (!at) return nullptr;
    if (std::memcmp(at, needle, static_cast<size_t>(length)) == 0) return at;
  }
  return nullptr;
}

}  // namespace

// One cell taken in: the bytes after a "]" up to and with the next "]".
struct FrameScanner::Cell {
  uint64_t start;       // its first byte, at or after the pass's start
  uint64_t end;         // its "]"
  uint64_t firstOpen;   // its first "["
  uint64_t firstHash;   // its first "#", or kNone
  uint64_t hashBefore;  // the last "#" before it, or kNone
};

FrameScanner::FrameScanner(uint64_t maxFrame, size_t budget)
    : m_maxFrame(maxFrame), m_budget(budget), m_hashBase(RandomBase()) {}

void FrameScanner::Reset(uint64_t start) {
  StartPass(start);
  m_walk = start;
  m_atOpening = false;
  m_firstOpening = kNone;
  m_firstFate = Fate::kPending;
  m_framedOpen = m_framedClose = kNone;
}

void FrameScanner::StartPass(uint64_t start) {
  // What is known of "]" holds only from where the old pass had looked.
  if (start < m_scan) m_closeScan = start;
  m_start = m_scan = start;
  m_lastHash = m_cut = kNone;
  // A small table is kept for the next pass; a large one goes.
  if (m_slots.size() > kKeptSlots) {
    std::vector<uint64_t>().swap(m_slots);
  } else if (m_used > 0) {
    std::fill(m_slots.begin(), m_slots.end(), 0);
  }
  m_used = 0;
  if (m_fates.capacity() > kKeptFates) std::vector<uint8_t>().swap(m_fates);
  m_fates.clear();
  m_fatesBase = start;
}

// Forgets the fates of openings the walk has passed, once they are many.
void FrameScanner::TrimFates() {
  if (m_walk < m_fatesBase) return;
  const uint64_t passed = (m_walk - m_fatesBase) / 4;
  if (passed < kKeptFates || passed < m_fates.size() / 2) return;
  const size_t drop = passed < m_fates.size() ? static_cast<size_t>(passed) : m_fates.size();
  m_fates.erase(m_fates.begin(), m_fates.begin() + static_cast<std::ptrdiff_t>(drop));
  m_fatesBase += 4 * uint64_t(drop);
}

void FrameScanner::WalkFrom(uint64_t from) {
  m_walk = from;
  TrimFates();
  m_atOpening = false;
  m_firstOpening = kNone;
  m_firstFate = Fate::kPending;
}

uint64_t FrameScanner::Keep() const {
  uint64_t keep = m_walk < m_scan ? m_walk : m_scan;
  if (m_used > 0) {
    uint64_t records = DeadBelow(m_scan);
    if (records < m_start) records = m_start;
    if (records < keep) keep = records;
  }
  return keep;
}

uint64_t FrameScanner::DeadBelow(uint64_t end) const {
  return m_maxFrame != 0 && end >= m_maxFrame ? end - m_maxFrame + 1 : 0;
}

FrameScanner::Step FrameScanner::Next(const TextView& text, FramePosition& frame) {
  for (;;) {
    if (!m_atOpening) {
      const uint64_t from = m_walk > text.base ? m_walk : text.base;
      const char* open =
          from < text.End() ? FirstOf(text.At(from), text.End() - from, '[') : nullptr;
      if (!open) {
        m_walk = text.End();
        // What the pass holds concerns openings the walk has left behind.
        if (m_walk > m_scan) StartPass(m_walk);
        TrimFates();
        return text.finished ? Step::kNoOpening : Step::kNeedMore;
      }
      m_walk = text.base + static_cast<uint64_t>(open - text.data);
      m_atOpening = true;
    }
    const Fate fate = Decide(text, m_walk);
    if (fate == Fate::kPending) return Step::kNeedMore;
    if (m_firstOpening == kNone) {
      m_firstOpening = m_walk;
      m_firstFate = fate;
    }
    if (fate == Fate::kFrame) return TakeFrame(text, m_walk, frame);
    if (fate == Fate::kNoEnd) {
      frame = FramePosition{m_walk, kNone, kNone, kNone};
      return Step::kNoOpeningEnd;
    }
    m_walk += 1;
    m_atOpening = false;
  }
}

FrameScanner::Step FrameScanner::TakeFrame(const TextView& text, uint64_t open,
                                           FramePosition& frame) {
  const char* openEnd = FirstOf(text.At(open), text.End() - open, ']');
  const uint64_t end = text.base + static_cast<uint64_t>(openEnd - text.data);
  const uint64_t length = end - open + 1;
  uint64_t close = m_framedClose;
  if (m_framedOpen != open) {
    const char* copy = Search(openEnd + 1, text.End() - end - 1, text.At(open), length);
    close = text.base + static_cast<uint64_t>(copy - text.data);
  }
  frame = FramePosition{open, end, close, close + length - 1};
  return Step::kFrame;
}

// What `open` comes to, taking in cells until the bytes decide it.
Fate FrameScanner::Decide(const TextView& text, uint64_t open) {
  for (;;) {
    // Openings in cells that the pass did not record start a pass of their
    // own, and so do openings past every cell taken in: what the pass holds
    // then concerns only openings the walk has left behind.
    if (open > m_scan || open >= m_cut || open - m_start >= kMostRelative) StartPass(open);
    if (open < m_scan) {
      const Fate fate = FateOf(open);
      if (fate != Fate::kPending) return fate;
    }
    // Every cell that could settle it within the maximum frame is in.
    if (m_maxFrame != 0 && m_scan >= open + m_maxFrame) return Fate::kTooLong;
    if (TakeCell(text)) continue;
    const bool tooLong = m_maxFrame != 0 && text.End() >= open + m_maxFrame;
    if (tooLong) return Fate::kTooLong;
    if (!text.finished) return Fate::kPending;
    return open >= m_scan ? Fate::kNoEnd : Fate::kNoClose;
  }
}

Fate FrameScanner::FateOf(uint64_t open) const {
  if (open < m_fatesBase) return Fate::kPending;
  const uint64_t index = open - m_fatesBase;
  if (index / 4 >= m_fates.size()) return Fate::kPending;
  const unsigned bits = (m_fates[static_cast<size_t>(index / 4)] >> (2 * (index % 4))) & 3u;
  static const Fate kFates[] = {Fate::kPending, Fate::kFrame, Fate::kNoHash, Fate::kTooLong};
  return kFates[bits];
}

void FrameScanner::SetFate(uint64_t open, Fate fate) {
  if (open < m_fatesBase) return;  // the walk is past it
  const uint64_t index = open - m_fatesBase;
  const size_t byte = static_cast<size_t>(index / 4);
  if (byte >= m_fates.size()) m_fates.resize(byte + 1, 0);
  const unsigned bits = kFateBits[static_cast<int>(fate)];
  m_fates[byte] = static_cast<uint8_t>(m_fates[byte] | bits << (2 * (index % 4)));
}

// Takes in the cell that starts at m_scan; false when its "]" is not there.
bool FrameScanner::TakeCell(const TextView& text) {
  // Bytes looked at before without finding the "]" are not looked at again.
  const uint64_t from = m_closeScan > m_scan ? m_closeScan : m_scan;
  if (from >= text.End()) return false;
  const char* start = text.At(m_scan);
  const char* close = FirstOf(text.At(from), text.End() - from, ']');
  if (!close) {
    m_closeScan = text.End();
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(close - start);
  Cell cell{m_scan, m_scan + size, kNone, kNone, m_lastHash};
  const char* open = nullptr;
  const char* firstHash = nullptr;
  const char* lastHash = nullptr;
  if (size <= kSmallCell) {  // one look at each byte beats three searches
    for (const char* p = start; p != close; ++p) {
      if (*p == '[' && !open) open = p;
      if (*p == '#') {
        if (!firstHash) firstHash = p;
        lastHash = p;
      }
    }
  } else {
    open = FirstOf(start, size, '[');
    if (open) firstHash = FirstOf(start, size, '#');
    lastHash = LastOf(start, size, '#');
  }
  if (open) {
    cell.firstOpen = m_scan + static_cast<uint64_t>(open - start);
    if (firstHash) cell.firstHash = m_scan + static_cast<uint64_t>(firstHash - start);
    SettleCell(text, cell);
  }
  if (lastHash) m_lastHash = m_scan + static_cast<uint64_t>(lastHash - start);
  m_scan = cell.end + 1;
  return true;
}

// Settles the records whose tags this cell repeats, then records the cell:
// all its openings now wait for their copies.
void FrameScanner::SettleCell(const TextView& text, const Cell& cell) {
  uint64_t hash = 0, covered = 0;
  uint64_t shortest = kNone, shortestHash = 0;
  for (uint64_t pos = cell.end;; --pos) {
    const unsigned char c = static_cast<unsigned char>(*text.At(pos));
    hash = HashStep(hash, m_hashBase, c);
    if (c == '[') {
      if (shortest == kNone) shortest = pos, shortestHash = hash;
      // A tag as long as one a holder already matched has that holder.
      if (cell.end - pos + 1 > covered && m_used > 0) {
        const uint64_t common = Lookup(text, cell, pos, hash);
        if (common > covered) covered = common;
      }
    }
    if (pos == cell.firstOpen) break;
  }
  if (cell.start >= m_cut) return;
  if (!Insert(Print(shortestHash, cell.end - shortest + 1), shortest, false)) m_cut = cell.start;
}

// Finds the record whose shortest waiting tag is the tag at `open`, settles
// the openings of it that this cell repeats, and files what remains of it
// under its next tag. Returns the length this cell has in common with the
// record's cell, 0 when there is no such record.
uint64_t FrameScanner::Lookup(const TextView& text, const Cell& cell, uint64_t open,
                              uint64_t hash) {
  const uint64_t length = cell.end - open + 1;
  const uint32_t print = Print(hash, length);
  const uint64_t dead = DeadBelow(cell.end);
  const uint64_t lowest = dead > m_start ? dead : m_start;
  const size_t mask = m_slots.size() - 1;
  for (size_t slot = print & mask; m_slots[slot] != 0;) {
    const uint64_t entry = m_slots[slot];
    if (static_cast<uint32_t>(entry >> 32) != print) {
      slot = (slot + 1) & mask;
      continue;
    }
    const uint64_t holder = m_start + static_cast<uint32_t>(entry) - 1;
    if (holder < lowest) {  // none of its openings can close in time any more
      Erase(slot);
      continue;
    }
    const uint64_t holderEnd = holder + length - 1;
    uint64_t common = 0;
    if (holderEnd < cell.start && *text.At(holderEnd) == ']') {
      const char* a = text.At(holderEnd);
      const char* b = text.At(cell.end);
      const uint64_t most = holderEnd - lowest + 1 < cell.end - cell.start + 1
                                ? holderEnd - lowest + 1
                                : cell.end - cell.start + 1;
      // The first byte is the "]" of both; a "]" further back ends a cell.
      common = 1;
      while (common < most && *(a - common) == *(b - common) && *(a - common) != ']') ++common;
    }
    if (common < length) {
      slot = (slot + 1) & mask;
      continue;
    }
    Erase(slot);
    SettleRange(text, cell, holderEnd, holder, holderEnd - common + 1);
    Rekey(text, holderEnd, holderEnd - common + 1, lowest);
    return common;
  }
  return 0;
}

// The openings of the holder's cell from `shortest` back to `longest` have
// their copies in this cell: each starts a frame when a "#" stands between.
void FrameScanner::SettleRange(const TextView& text, const Cell& cell, uint64_t holderEnd,
                               uint64_t shortest, uint64_t longest) {
  const bool hashAfterHolder = cell.hashBefore != kNone && cell.hashBefore > holderEnd;
  for (uint64_t pos = shortest;; --pos) {
    if (*text.At(pos) == '[') {
      const uint64_t copy = cell.end - (holderEnd - pos);
      Fate fate = Fate::kNoHash;
      if (m_maxFrame != 0 && cell.end >= pos + m_maxFrame) {
        fate = Fate::kTooLong;
      } else if (hashAfterHolder || (cell.firstHash != kNone && cell.firstHash < copy)) {
        fate = Fate::kFrame;
        if (pos == m_walk) m_framedOpen = pos, m_framedClose = copy;
      }
      SetFate(pos, fate);
    }
    if (pos == longest) break;
  }
}

// Files the rest of a settled record under its next opening before `below`,
// if its cell has one at or after `lowest`.
void FrameScanner::Rekey(const TextView& text, uint64_t holderEnd, uint64_t below,
                         uint64_t lowest) {
  uint64_t open = kNone;
  for (uint64_t pos = below; pos > lowest;) {
    const char c = *text.At(--pos);
    if (c == ']') break;
    if (c == '[') {
      open = pos;
      break;
    }
  }
  if (open == kNone) return;
  uint64_t hash = 0;
  for (uint64_t pos = holderEnd;; --pos) {
    hash = HashStep(hash, m_hashBase, static_cast<unsigned char>(*text.At(pos)));
    if (pos == open) break;
  }
  Insert(Print(hash, holderEnd - open + 1), open, true);
}

bool FrameScanner::Insert(uint32_t print, uint64_t open, bool counted) {
  if (open - m_start >= kMostRelative) return false;
  if (!counted && 4 * (m_used + 1) > 3 * m_slots.size() && !Grow()) return false;
  const size_t mask = m_slots.size() - 1;
  size_t slot = print & mask;
  while (m_slots[slot] != 0) slot = (slot + 1) & mask;
  m_slots[slot] = uint64_t(print) << 32 | (open - m_start + 1);
  ++m_used;
  return true;
}

// Removes a slot, moving later slots of the same run back into the gap so
// that every probe still finds its record.
void FrameScanner::Erase(size_t slot) {
  const size_t mask = m_slots.size() - 1;
  size_t hole = slot;
  for (size_t next = (hole + 1) & mask; m_slots[next] != 0; next = (next + 1) & mask) {
    const size_t home = static_cast<uint32_t>(m_slots[next] >> 32) & mask;
    // The entry may move to the hole unless its home lies after the hole.
    const bool between =
        hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (!between) {
      m_slots[hole] = m_slots[next];
      hole = next;
    }
  }
  m_slots[hole] = 0;
  --m_used;
}

// Doubles the slots if the budget allows the old and the new ones at once.
// The first few are always granted, so that each pass records at least the
// cell of the opening it starts at.
bool FrameScanner::Grow() {
  const size_t size = m_slots.empty() ? kFirstSlots : 2 * m_slots.size();
  const size_t need = (size + m_slots.size()) * sizeof(uint64_t) + m_fates.capacity();
  if (!m_slots.empty() && need > m_budget) return false;
  std::vector<uint64_t> old(size, 0);
  old.swap(m_slots);
  const size_t mask = m_slots.size() - 1;
  for (const uint64_t entry : old) {
    if (entry == 0) continue;
    size_t slot = static_cast<uint32_t>(entry >> 32) & mask;
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    m_slots[slot] = entry;
  }
  return true;
}

}  // namespace brivane
