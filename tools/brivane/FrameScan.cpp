#include "FrameScan.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace brivane_cli {
namespace {

const size_t kNone = static_cast<size_t>(-1);

// Polynomial hashes modulo the Mersenne prime 2^61 - 1 with bases drawn once
// per process, so that no fixed input can force two tags to collide. Two of
// them side by side make a chance collision negligible.
const uint64_t kPrime = (uint64_t(1) << 61) - 1;

uint64_t Reduce(uint64_t x) {
  x = (x & kPrime) + (x >> 61);
  return x >= kPrime ? x - kPrime : x;
}

// a * b mod 2^61 - 1 for a, b < 2^61, in 64-bit arithmetic only.
uint64_t MulMod(uint64_t a, uint64_t b) {
  const uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFFu;
  const uint64_t b1 = b >> 32, b0 = b & 0xFFFFFFFFu;
  const uint64_t mid = a1 * b0 + a0 * b1;  // < 2^62
  const uint64_t low = a0 * b0;
  // a1 * b1 < 2^58 has weight 2^64 = 2^3; mid has weight 2^32.
  uint64_t sum = Reduce((a1 * b1) << 3);
  sum = Reduce(sum + (mid >> 29));
  sum = Reduce(sum + ((mid & ((uint64_t(1) << 29) - 1)) << 32));
  sum = Reduce(sum + (low >> 61));
  return Reduce(sum + (low & kPrime));
}

uint64_t RandomBase(std::random_device& device) {
  const uint64_t seed = (uint64_t(device()) << 32) ^ device();
  return seed % (kPrime - 256) + 256;
}

// The nearest opening seen so far for each tag, by the tag's two hashes
// (the length is folded into the second): open addressing, linear probing,
// sized once for every opening, so that it never grows.
class NearestOpening {
 public:
  explicit NearestOpening(size_t openings) {
    size_t capacity = 16;
    while (capacity < 2 * openings) capacity *= 2;
    m_slots.assign(capacity, Slot{0, 0, kNone});
  }
  // The opening last recorded for the tag, or kNone; records `pos` for it.
  size_t Exchange(uint64_t first, uint64_t second, size_t pos) {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = static_cast<size_t>(first ^ (second >> 7)) & mask;; i = (i + 1) & mask) {
      Slot& slot = m_slots[i];
      if (slot.pos == kNone) {
        slot = Slot{first, second, pos};
        return kNone;
      }
      if (slot.first == first && slot.second == second) {
        const size_t previous = slot.pos;
        slot.pos = pos;
        return previous;
      }
    }
  }

 private:
  struct Slot {
    uint64_t first;
    uint64_t second;
    size_t pos;
  };
  std::vector<Slot> m_slots;
};

struct HashBases {
  uint64_t first;
  uint64_t second;
};

const HashBases& Bases() {
  static const HashBases bases = [] {
    std::random_device device;
    const uint64_t first = RandomBase(device);
    return HashBases{first, RandomBase(device)};
  }();
  return bases;
}

}  // namespace

// One pass from the end: a tag runs from its "[" to the first "]" after it,
// so every "[" before one "]" ends at that "]" and their hashes grow byte by
// byte from it. The map remembers, for each tag, the nearest opening seen so
// far, which is the copy that the factory's forward search would meet first.
FrameScan::FrameScan(const char* text, size_t length)
    : m_text(text), m_length(length), m_codes(length, static_cast<uint8_t>(Opening::kNone)) {
  const HashBases& bases = Bases();
  NearestOpening nearest(static_cast<size_t>(std::count(text, text + length, '[')));
  uint64_t first = 0, second = 0;
  size_t cellEnd = kNone;        // the first "]" at or after the current byte
  size_t hashAfterCell = kNone;  // the first "#" after that "]"
  size_t nearestHash = kNone;    // the first "#" after the current byte
  for (size_t i = length; i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ']') {
      cellEnd = i;
      hashAfterCell = nearestHash;
      first = second = c;
    } else if (cellEnd != kNone) {
      first = Reduce(MulMod(first, bases.first) + c);
      second = Reduce(MulMod(second, bases.second) + c);
    }
    if (c == '#') nearestHash = i;
    if (c != '[') continue;
    Opening code;
    if (cellEnd == kNone) {
      code = Opening::kNoEnd;
    } else {
      const size_t tagLength = cellEnd - i + 1;
      const size_t copy = nearest.Exchange(first, second ^ (tagLength * 0x9E3779B97F4A7C15ull), i);
      if (copy == kNone) {
        code = Opening::kNoClose;
      } else {
        code = hashAfterCell < copy ? Opening::kFrame : Opening::kNoHash;
      }
    }
    m_codes[i] = static_cast<uint8_t>(code);
  }
}

bool FrameScan::NextFrame(size_t from, size_t& open) const {
  if (from >= m_length) return false;
  const void* hit =
      std::memchr(m_codes.data() + from, static_cast<int>(Opening::kFrame), m_length - from);
  if (!hit) return false;
  open = static_cast<size_t>(static_cast<const uint8_t*>(hit) - m_codes.data());
  return true;
}

size_t FrameScan::FrameEnd(size_t open) const {
  const std::string tag = TagAt(open);
  const char* close = std::strstr(m_text + open + tag.size(), tag.c_str());
  return static_cast<size_t>(close - m_text) + tag.size();
}

std::string FrameScan::TagAt(size_t open) const {
  const void* end = std::memchr(m_text + open, ']', m_length - open);
  const size_t stop =
      end ? static_cast<size_t>(static_cast<const char*>(end) - m_text) + 1 : m_length;
  return std::string(m_text + open, stop - open);
}

}  // namespace brivane_cli
