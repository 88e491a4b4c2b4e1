// SPDX-License-Identifier: MIT
// Splitting a parameter body into its segments in one pass: each "#" ends a
// segment, its first "=" ends the key, and a NUL ends the key or value text
// it stands in. The pass looks for the three bytes at once, 16 bytes at a
// time where the compiler targets SSE2 and byte by byte elsewhere; both ways
// give the same segments.
#ifndef BRIVANE_STORE_BODYSCAN_H
#define BRIVANE_STORE_BODYSCAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(BRIVANE_SCALAR_SCAN)
#define BRIVANE_SSE2_SCAN 1
#include <emmintrin.h>
#endif

namespace brivane {
namespace store {

// A segment that holds an "=", untrimmed, as offsets in its body: its key
// text is [key, keyEnd) and its value text [value, valueEnd).
struct RawSegment {
  uint32_t key;
  uint32_t keyEnd;    // the first NUL of the key, or the "="
  uint32_t value;     // the byte after the "="
  uint32_t valueEnd;  // the first NUL of the value, or the "#"
};

// No segment ends here: the offsets of a body never reach it.
const uint32_t kNone = UINT32_MAX;

inline bool IsDelimiter(char c) { return c == '#' || c == '=' || c == '\0'; }

// Follows the delimiters of one body in order and hands every segment that
// holds an "=" to the sink, a callable taking a RawSegment and returning
// false to stop the pass.
template <class Sink>
class SegmentSplitter {
 public:
  SegmentSplitter(const char* body, Sink& sink) : m_body(body), m_sink(sink) {}

  // The byte at offset `at` is "#", "=" or NUL; returns false when the sink
  // asked to stop.
  bool Delimiter(size_t at) {
    const uint32_t offset = static_cast<uint32_t>(at);
    const char c = m_body[at];
    if (c == '#') return EndSegment(offset);
    if (c == '=') {
      if (m_equals == kNone) m_equals = offset;
    } else if (m_equals == kNone) {
      if (m_keyEnd == kNone) m_keyEnd = offset;
    } else if (m_valueEnd == kNone) {
      m_valueEnd = offset;
    }
    return true;
  }

 private:
  bool EndSegment(uint32_t hash) {
    bool go = true;
    if (m_equals != kNone) {
      go = m_sink(RawSegment{m_start, m_keyEnd < m_equals ? m_keyEnd : m_equals, m_equals + 1,
                             m_valueEnd < hash ? m_valueEnd : hash});
    }
    m_start = hash + 1;
    m_equals = m_keyEnd = m_valueEnd = kNone;
    return go;
  }

  const char* m_body;
  uint32_t m_start = 0;
  uint32_t m_equals = kNone;
  uint32_t m_keyEnd = kNone;  // set only before the "="
  uint32_t m_valueEnd = kNone;
  Sink& m_sink;
};

// The pass byte by byte over `length` bytes of `body`; bytes after the last
// "#" make no segment.
template <class Sink>
void ScanSegmentsScalar(const char* body, size_t length, Sink&& sink) {
  SegmentSplitter<Sink> splitter(body, sink);
  for (size_t i = 0; i < length; ++i)
    if (IsDelimiter(body[i]) && !splitter.Delimiter(i)) return;
}

#if defined(BRIVANE_SSE2_SCAN)
// 16 bytes from `at`, of which `length` lie in the body; the rest read as NUL.
inline __m128i LoadBlock(const char* at, size_t length) {
  if (length >= 16) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  char tail[16] = {};
  std::memcpy(tail, at, length);
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
}

// The offsets of "#", "=" and NUL among 16 bytes, as bits.
inline unsigned DelimiterBits(__m128i bytes) {
  const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('#')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('='))),
                                     _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}

// The same pass 16 bytes at a time. The last partial block is read from a
// copy, so that nothing past the body is touched.
template <class Sink>
void ScanSegmentsSse2(const char* body, size_t length, Sink&& sink) {
  SegmentSplitter<Sink> splitter(body, sink);
  for (size_t i = 0; i < length; i += 16) {
    unsigned bits = DelimiterBits(LoadBlock(body + i, length - i));
    if (length - i < 16) bits &= (1u << (length - i)) - 1;
    for (; bits; bits &= bits - 1)
      if (!splitter.Delimiter(i + static_cast<unsigned>(__builtin_ctz(bits)))) return;
  }
}
#endif

// How many "#" the `length` bytes of `body` hold, counting no further than
// `most`.
inline size_t CountHashesScalar(const char* body, size_t length, size_t most) {
  size_t count = 0;
  for (size_t i = 0; i < length && count < most; ++i) count += body[i] == '#';
  return count;
}

#if defined(BRIVANE_SSE2_SCAN)
// The same 16 bytes at a time: each lane counts its "#" for up to 255
// blocks, then the lanes are summed.
inline size_t CountHashesSse2(const char* body, size_t length, size_t most) {
  const __m128i hash = _mm_set1_epi8('#');
  size_t count = 0;
  for (size_t i = 0; i < length && count < most;) {
    __m128i lanes = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && i < length; ++blocks, i += 16)
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(LoadBlock(body + i, length - i), hash));
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  return count < most ? count : most;
}
#endif

// The pass and the count the build targets best.
template <class Sink>
void ScanSegments(const char* body, size_t length, Sink&& sink) {
#if defined(BRIVANE_SSE2_SCAN)
  ScanSegmentsSse2(body, length, sink);
#else
  ScanSegmentsScalar(body, length, sink);
#endif
}

inline size_t CountHashes(const char* body, size_t length, size_t most) {
#if defined(BRIVANE_SSE2_SCAN)
  return CountHashesSse2(body, length, most);
#else
  return CountHashesScalar(body, length, most);
#endif
}

}  // namespace store
}  // namespace brivane

#endif  // BRIVANE_STORE_BODYSCAN_H
