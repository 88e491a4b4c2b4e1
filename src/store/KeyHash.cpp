// SPDX-License-Identifier: MIT
#include "store/KeyHash.h"

#include <random>

#include "text/Cp932.h"

namespace brivane {
namespace {

struct SipKey {
  uint64_t k0, k1;
};

// Drawn on the first call and kept for the life of the process, so one key hashes alike within a
// run but differently between runs; each half joins two draws of the device.
const SipKey& ProcessKey() {
  static const SipKey key = [] {
    std::random_device device;
    SipKey k;
    k.k0 = (uint64_t(device()) << 32) ^ device();
    k.k1 = (uint64_t(device()) << 32) ^ device();
    return k;
  }();
  return key;
}

inline uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

class SipHash13 {
 public:
  explicit SipHash13(const SipKey& key)
      : v0(key.k0 ^ 0x736f6d6570736575ull),
        v1(key.k1 ^ 0x646f72616e646f6dull),
        v2(key.k0 ^ 0x6c7967656e657261ull),
        v3(key.k1 ^ 0x7465646279746573ull) {}

  // Packs bytes little-endian into a 64-bit word and compresses it after every eighth byte; for
  // example, after "ab" the word is 0x6261.
  void Add(unsigned char byte) {
    m_word |= uint64_t(byte) << (8 * (m_count & 7));
    if ((++m_count & 7) == 0) {
      Compress(m_word);
      m_word = 0;
    }
  }

  // The last word holds the 0 to 7 leftover bytes, with the low byte of the total count in its top
  // byte. Three final rounds follow the single round per word.
  uint64_t Finish() {
    Compress(m_word | (uint64_t(m_count & 0xFF) << 56));
    v2 ^= 0xFF;
    Round();
    Round();
    Round();
    return v0 ^ v1 ^ v2 ^ v3;
  }

 private:
  void Round() {
    v0 += v1, v1 = Rotl(v1, 13), v1 ^= v0, v0 = Rotl(v0, 32);
    v2 += v3, v3 = Rotl(v3, 16), v3 ^= v2;
    v0 += v3, v3 = Rotl(v3, 21), v3 ^= v0;
    v2 += v1, v1 = Rotl(v1, 17), v1 ^= v2, v2 = Rotl(v2, 32);
  }
  void Compress(uint64_t m) {
    v3 ^= m;
    Round();
    v0 ^= m;
  }

  uint64_t v0, v1, v2, v3;
  uint64_t m_word = 0;
  uint64_t m_count = 0;
};

}  // namespace

uint64_t FoldedKeyHash(const char* key) {
  SipHash13 hash(ProcessKey());
  // The folded bytes are hashed, not the raw key, so keys differing only in case give one hash.
  platform::ForEachFoldedByte(key, [&hash](unsigned char byte) { hash.Add(byte); });
  return hash.Finish();
}

}  // namespace brivane
