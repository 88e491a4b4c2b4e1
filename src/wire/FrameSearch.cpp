#include "wire/FrameSearch.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace brivane {
namespace {

const size_t kNone = static_cast<size_t>(-1);
const uint32_t kNoOpen = 0xFFFFFFFFu;
const uint64_t kEmptySlot = ~uint64_t(0);

// ---------------------------------------------------------------------------
// Hashes of tags: polynomials modulo the Mersenne prime 2^61 - 1 with a base
// drawn once per process, so that no fixed input can force collisions.

const uint64_t kPrime = (uint64_t(1) << 61) - 1;

uint64_t Reduce(uint64_t x) {
  x = (x & kPrime) + (x >> 61);
  x = (x & kPrime) + (x >> 61);
  return x >= kPrime ? x - kPrime : x;
}

// a * b mod 2^61 - 1 for a, b < 2^61, in 64-bit arithmetic only.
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

uint64_t HashBase() {
  static const uint64_t base = [] {
    std::random_device device;
    uint64_t seed = (uint64_t(device()) << 32) ^ device();
    return (seed % (kPrime - (uint64_t(1) << 20))) + (uint64_t(1) << 20);
  }();
  return base;
}

// ---------------------------------------------------------------------------
// The index. Every "[" is an opening; its tag (unit) runs to the first "]"
// after it, so all the "[" before one "]" (one cell) share that "]" and
// their tags are suffixes of one another. The tags are hashed cell by cell,
// from the "]" backwards, and each opening is chained to the next opening
// with the same hash and length: that is its nearest possible closing tag.

// 16 bytes, as there may be one for every byte of a hostile text. The
// hash is kept to 32 bits: openings whose tags differ but share it and the
// length are chained together, and SameTag tells them apart.
struct Open {
  uint32_t pos;   // relative to the index's base
  uint32_t end;   // its "]", or kNoOpen while unknown
  uint32_t hash;  // hash of the tag, once its "]" is known
  uint32_t next;  // next opening with the same hash and length, or kNoOpen
};

class TagIndex {
 public:
  TagIndex(const char* text, size_t base)
      : m_text(text), m_base(base), m_base_hash(HashBase()), m_slots(1024, kEmptySlot) {}

  FrameStatus Run(Frame& frame);

 private:
  size_t Abs(uint32_t rel) const { return m_base + rel; }
  unsigned char At(uint32_t rel) const { return static_cast<unsigned char>(m_text[m_base + rel]); }
  uint32_t Length(const Open& o) const { return o.end - o.pos + 1; }

  bool Step();
  void CloseCell(uint32_t end);
  void ChainClosed();
  uint64_t Key(const Open& o) const;
  uint64_t SlotOf(uint32_t index) const;
  void Chain(uint32_t index);
  void Grow();
  void Prefetch(uint32_t index) const;
  bool SameTag(uint32_t a, uint32_t b);
  bool HashBetween(size_t after, size_t before);

  const char* m_text;
  size_t m_base;
  uint64_t m_base_hash;
  uint32_t m_scan = 0;  // next byte to take in, relative to the base
  bool m_atEnd = false;
  std::vector<Open> m_opens;
  uint32_t m_firstPending = 0;    // first opening whose "]" is not known yet
  uint32_t m_chained = 0;         // openings before this one are chained
  std::vector<uint64_t> m_slots;  // open addressing: key -> latest opening
  size_t m_used = 0;
  // Two openings whose tags end at these "]" were found equal up to this
  // length; shorter tags of the same two cells are suffixes, so equal too.
  uint32_t m_sameEndA = kNoOpen, m_sameEndB = kNoOpen, m_sameLength = 0;
  // The first "#" after the last asked position, and how far it was looked.
  size_t m_nextHash = kNone;
  size_t m_hashScan = 0;
};

// Takes in the next stretch of text; false once the text's NUL is reached.
bool TagIndex::Step() {
  if (m_atEnd) return false;
  const uint32_t limit = 0xFFFFFFF0u;
  for (int n = 0; n < 4096; ++n, ++m_scan) {
    const char ch = m_text[m_base + m_scan];
    if (ch == '\0' || m_scan >= limit) {
      m_atEnd = true;
      ChainClosed();
      return false;
    }
    if (ch == '[') {
      m_opens.push_back(Open{m_scan, kNoOpen, 0, kNoOpen});
    } else if (ch == ']') {
      CloseCell(m_scan);
    }
  }
  ChainClosed();
  return true;
}

void TagIndex::CloseCell(uint32_t end) {
  const uint32_t count = static_cast<uint32_t>(m_opens.size());
  if (m_firstPending == count) return;
  uint64_t hash = 0;
  uint32_t k = count;
  for (uint32_t i = end;; --i) {
    hash = Reduce(MulMod(hash, m_base_hash) + At(i));
    if (m_opens[k - 1].pos == i) {
      m_opens[k - 1].hash = static_cast<uint32_t>(hash ^ (hash >> 32));
      m_opens[k - 1].end = end;
      if (--k == m_firstPending) break;
    }
  }
  m_firstPending = count;
}

// Chains the openings whose "]" the last stretch found, all in one pass, so
// that their slots can be fetched ahead across cells of one opening each.
void TagIndex::ChainClosed() {
  const uint32_t count = m_firstPending;
  if (m_chained == count) return;
  const uint32_t kAhead = 64;
  for (uint32_t index = m_chained; index < count && index < m_chained + kAhead; ++index)
    Prefetch(index);
  for (uint32_t index = m_chained; index < count; ++index) {
    if (index + kAhead < count) Prefetch(index + kAhead);
    Chain(index);
  }
  m_chained = count;
}

// A slot holds the low 32 bits of a tag's hash beside the latest opening
// with that hash and length, so that most probes never touch the openings.
uint64_t TagIndex::SlotOf(uint32_t index) const {
  return (uint64_t(static_cast<uint32_t>(Key(m_opens[index]))) << 32) | index;
}

uint64_t TagIndex::Key(const Open& o) const {
  return (uint64_t(o.hash) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(Length(o)) * 0xC2B2AE3D27D4EB4Full);
}

void TagIndex::Chain(uint32_t index) {
  const Open& o = m_opens[index];
  const uint64_t key = Key(o);
  const uint32_t tag = static_cast<uint32_t>(key);
  const size_t mask = m_slots.size() - 1;
  for (size_t slot = tag & mask;; slot = (slot + 1) & mask) {
    uint64_t& entry = m_slots[slot];
    if (entry == kEmptySlot) {
      // A new tag: grow first when that would pass half load (most openings
      // of a second copy of a text find their tag there already, so the
      // table grows with the distinct tags, not with the openings).
      if (2 * (m_used + 1) > m_slots.size()) {
        Grow();
        Chain(index);
        return;
      }
      entry = SlotOf(index);
      ++m_used;
      return;
    }
    if (static_cast<uint32_t>(entry >> 32) != tag) continue;
    Open& prior = m_opens[static_cast<uint32_t>(entry)];
    if (prior.hash == o.hash && Length(prior) == Length(o)) {
      prior.next = index;
      entry = SlotOf(index);
      return;
    }
  }
}

// Doubles the table, placing every chain head anew.
void TagIndex::Grow() {
  std::vector<uint64_t> old(m_slots.size() * 2, kEmptySlot);
  old.swap(m_slots);
  const size_t mask = m_slots.size() - 1;
  for (uint64_t entry : old) {
    if (entry == kEmptySlot) continue;
    size_t slot = (entry >> 32) & mask;
    while (m_slots[slot] != kEmptySlot) slot = (slot + 1) & mask;
    m_slots[slot] = entry;
  }
}

void TagIndex::Prefetch(uint32_t index) const {
#if defined(__GNUC__)
  const size_t mask = m_slots.size() - 1;
  __builtin_prefetch(&m_slots[static_cast<uint32_t>(Key(m_opens[index])) & mask]);
#else
  (void)index;
#endif
}

bool TagIndex::SameTag(uint32_t a, uint32_t b) {
  const Open& x = m_opens[a];
  const Open& y = m_opens[b];
  const uint32_t length = Length(x);
  if (x.end == m_sameEndA && y.end == m_sameEndB && length <= m_sameLength) return true;
  if (std::memcmp(m_text + Abs(x.pos), m_text + Abs(y.pos), length) != 0) return false;
  m_sameEndA = x.end;
  m_sameEndB = y.end;
  m_sameLength = length;
  return true;
}

// Whether a "#" stands strictly between `after` and `before`; `after` never
// decreases from one call to the next, so each byte is looked at once.
bool TagIndex::HashBetween(size_t after, size_t before) {
  if (m_nextHash != kNone && m_nextHash <= after) m_nextHash = kNone;
  if (m_nextHash == kNone) {
    if (m_hashScan <= after) m_hashScan = after + 1;
    if (m_hashScan < before) {
      const void* hit = std::memchr(m_text + m_hashScan, '#', before - m_hashScan);
      if (hit) {
        m_nextHash = static_cast<size_t>(static_cast<const char*>(hit) - m_text);
        m_hashScan = m_nextHash + 1;
      } else {
        m_hashScan = before;
      }
    }
  }
  return m_nextHash != kNone && m_nextHash < before;
}

FrameStatus TagIndex::Run(Frame& frame) {
  for (uint32_t index = 0;; ++index) {
    while (index >= m_opens.size())
      if (!Step() && index >= m_opens.size()) return kFrameNoOpening;
    while (m_opens[index].end == kNoOpen)
      if (!Step() && m_opens[index].end == kNoOpen) return kFrameNoOpeningEnd;
    uint32_t candidate = index;
    for (;;) {
      while (m_opens[candidate].next == kNoOpen && Step()) {
      }
      candidate = m_opens[candidate].next;
      if (candidate == kNoOpen || SameTag(index, candidate)) break;
    }
    if (candidate == kNoOpen) continue;
    const Open& o = m_opens[index];
    const Open& c = m_opens[candidate];
    if (HashBetween(Abs(o.end), Abs(c.pos))) {
      frame = Frame{Abs(o.pos), Abs(o.end), Abs(c.pos), Abs(c.end)};
      return kFrameFound;
    }
  }
}

}  // namespace

FrameStatus FindFrame(const char* text, size_t start, Frame& frame) {
  // The direct search: strstr for the nearest copy of each opening tag. Its
  // work is counted against the stretch of text it has covered; when an
  // opening has no copy at all (the scan ran to the end) or the openings
  // keep rescanning the same bytes, the index takes over from the next "[".
  size_t work = 0;
  std::string tag;
  for (size_t from = start;;) {
    const char* open = std::strchr(text + from, '[');
    if (!open) return kFrameNoOpening;
    const char* openEnd = std::strchr(open + 1, ']');
    if (!openEnd) return kFrameNoOpeningEnd;
    const size_t length = static_cast<size_t>(openEnd - open) + 1;
    tag.assign(open, length);
    const char* close = std::strstr(openEnd + 1, tag.c_str());
    const size_t next = static_cast<size_t>(open - text) + 1;
    if (!close) return TagIndex(text, next).Run(frame);
    if (std::memchr(openEnd + 1, '#', static_cast<size_t>(close - openEnd) - 1)) {
      frame =
          Frame{static_cast<size_t>(open - text), static_cast<size_t>(openEnd - text),
                static_cast<size_t>(close - text), static_cast<size_t>(close - text) + length - 1};
      return kFrameFound;
    }
    work += static_cast<size_t>(close - open) + length;
    const size_t covered = static_cast<size_t>(close - text) + length - start;
    if (work > 4 * covered + 4096) return TagIndex(text, next).Run(frame);
    from = next;
  }
}

}  // namespace brivane
