// Splitting a parameter body into its segments in one pass: each "#" ends a
// segment, its first "=" ends the key, and a NUL ends the key or value text
// it stands in. The pass looks for the three bytes at once, 16 bytes at a
// time where the compiler targets SSE2 and byte by byte elsewhere; both ways
// give the same segments.
#ifndef BRIVANE_STORE_BODYSCAN_H
#define BRIVANE_STORE_BODYSCAN_H

#include <cstddef>

#if defined(__SSE2__) && !defined(BRIVANE_SCALAR_SCAN)
#define BRIVANE_SSE2_SCAN 1
#include <emmintrin.h>
#endif

namespace brivane {
namespace store {

// A segment that holds an "=", untrimmed: its key text is [key, keyEnd) and
// its value text [value, valueEnd).
struct RawSegment {
  const char* key;
  const char* keyEnd;    // the first NUL of the key, or the "="
  const char* value;     // the byte after the "="
  const char* valueEnd;  // the first NUL of the value, or the "#"
};

inline bool IsDelimiter(char c) { return c == '#' || c == '=' || c == '\0'; }

// Follows the delimiters of one body in order and hands every segment that
// holds an "=" to the sink, a callable taking a RawSegment and returning
// false to stop the pass.
template <class Sink>
class SegmentSplitter {
 public:
  SegmentSplitter(const char* body, Sink& sink) : m_start(body), m_sink(sink) {}

  // `at` holds "#", "=" or NUL; returns false when the sink asked to stop.
  bool Delimiter(const char* at) {
    if (*at == '#') return EndSegment(at);
    if (*at == '=') {
      if (!m_equals) m_equals = at;
    } else if (!m_equals) {
      if (!m_keyEnd) m_keyEnd = at;
    } else if (!m_valueEnd) {
      m_valueEnd = at;
    }
    return true;
  }

 private:
  bool EndSegment(const char* hash) {
    bool go = true;
    if (m_equals) {
      go = m_sink(RawSegment{m_start, m_keyEnd ? m_keyEnd : m_equals, m_equals + 1,
                             m_valueEnd ? m_valueEnd : hash});
    }
    m_start = hash + 1;
    m_equals = m_keyEnd = m_valueEnd = nullptr;
    return go;
  }

  const char* m_start;
  const char* m_equals = nullptr;
  const char* m_keyEnd = nullptr;
  const char* m_valueEnd = nullptr;
  Sink& m_sink;
};

// The pass byte by byte over `length` bytes of `body`; bytes after the last
// "#" make no segment.
template <class Sink>
void ScanSegmentsScalar(const char* body, size_t length, Sink&& sink) {
  SegmentSplitter<Sink> splitter(body, sink);
  for (size_t i = 0; i < length; ++i)
    if (IsDelimiter(body[i]) && !splitter.Delimiter(body + i)) return;
}

#if defined(BRIVANE_SSE2_SCAN)
// The same pass 16 bytes at a time; the last partial block goes byte by byte,
// so that nothing past the body is read.
template <class Sink>
void ScanSegmentsSse2(const char* body, size_t length, Sink&& sink) {
  SegmentSplitter<Sink> splitter(body, sink);
  const __m128i hash = _mm_set1_epi8('#');
  const __m128i equals = _mm_set1_epi8('=');
  const __m128i nul = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(body + i));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, hash), _mm_cmpeq_epi8(bytes, equals)),
                     _mm_cmpeq_epi8(bytes, nul));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask; mask &= mask - 1) {
      if (!splitter.Delimiter(body + i + static_cast<unsigned>(__builtin_ctz(mask)))) return;
    }
  }
  for (; i < length; ++i)
    if (IsDelimiter(body[i]) && !splitter.Delimiter(body + i)) return;
}
#endif

// The pass the build targets best.
template <class Sink>
void ScanSegments(const char* body, size_t length, Sink&& sink) {
#if defined(BRIVANE_SSE2_SCAN)
  ScanSegmentsSse2(body, length, sink);
#else
  ScanSegmentsScalar(body, length, sink);
#endif
}

}  // namespace store
}  // namespace brivane

#endif  // BRIVANE_STORE_BODYSCAN_H
