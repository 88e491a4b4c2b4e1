// SPDX-License-Identifier: MIT
#include "wire/FrameSearch.h"

#include <cstring>

#include "wire/FrameScanner.h"

namespace brivane {
namespace {

// The records and fates of the engine may take this much memory for every
// byte of the text it searches (in halves: 1.5 bytes a byte), beyond a
// small allowance.
const size_t kAllowance = 64 * 1024;
const size_t kBudgetHalvesPerByte = 3;
// Tags longer than this are searched by the engine, in place, rather than
// copied to look for them directly.
const size_t kLongestCopiedTag = 256;

// The text: it ends at its first NUL, or at `length` bytes when that comes
// first (kUnbounded: at its NUL only). Searches never look past the end.
class Text {
 public:
  Text(const char* text, size_t length) : m_text(text), m_length(length) {}

  // The first `c` at or after `from`, or NULL.
  const char* Find(size_t from, char c) const {
    if (m_length == kUnbounded) return std::strchr(m_text + from, c);
    if (from >= m_length) return nullptr;
    return Within(from, static_cast<const char*>(std::memchr(m_text + from, c, m_length - from)));
  }

  // The first copy of the `length` bytes at `tag` at or after `from`, or NULL.
  const char* FindCopy(size_t from, const char* tag, size_t length) const {
    char needle[kLongestCopiedTag + 1];
    std::memcpy(needle, tag, length);
    needle[length] = '\0';
    if (m_length == kUnbounded) return std::strstr(m_text + from, needle);
    if (from >= m_length) return nullptr;
#if defined(__GLIBC__)
    return Within(from,
                  static_cast<const char*>(memmem(m_text + from, m_length - from, needle, length)));
#endif
    for (size_t at = from;;) {
      const char* hit = Find(at, needle[0]);
      if (!hit || static_cast<size_t>(hit - m_text) + length > m_length) return nullptr;
      if (std::memcmp(hit, needle, length) == 0) return Within(from, hit);
      at = static_cast<size_t>(hit - m_text) + 1;
    }
  }

  // Where the text ends.
  size_t End() const {
    if (m_length == kUnbounded) return std::strlen(m_text);
    const void* nul = std::memchr(m_text, '\0', m_length);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - m_text) : m_length;
  }

  const char* Data() const { return m_text; }

 private:
  // `hit` unless a NUL ends the text between `from` and it.
  const char* Within(size_t from, const char* hit) const {
    if (!hit || !std::memchr(m_text + from, '\0', static_cast<size_t>(hit - (m_text + from))))
      return hit;
    return nullptr;
  }

  const char* m_text;
  size_t m_length;
};

// The rest of the search from `start` on, by the engine over the whole text.
FrameStatus SearchWithEngine(const Text& text, size_t start, Frame& frame) {
  const size_t end = text.End();
  if (start > end) return kFrameNoOpening;
  FrameScanner scanner(0, kAllowance + (end - start) * kBudgetHalvesPerByte / 2);
  scanner.Reset(start);
  const TextView view{text.Data(), 0, end, true};
  FramePosition found{};
  switch (scanner.Next(view, found)) {
    case FrameScanner::Step::kFrame:
      frame = Frame{static_cast<size_t>(found.open), static_cast<size_t>(found.openEnd),
                    static_cast<size_t>(found.close), static_cast<size_t>(found.closeEnd)};
      return kFrameFound;
    case FrameScanner::Step::kNoOpeningEnd: return kFrameNoOpeningEnd;
    default: return kFrameNoOpening;
  }
}

}  // namespace

FrameStatus FindFrame(const char* data, size_t start, size_t length, Frame& frame) {
  // The direct search for the nearest copy of each opening tag, while it
  // pays: its work is counted against the stretch of text it has covered.
  // When an opening has no copy at all (the scan ran to the end), a tag is
  // long, or the openings keep rescanning the same bytes, the engine takes
  // over from the next "[".
  const Text text(data, length);
  size_t work = 0;
  for (size_t from = start;;) {
    const char* open = text.Find(from, '[');
    if (!open) return kFrameNoOpening;
    const size_t at = static_cast<size_t>(open - data);
    const char* openEnd = text.Find(at + 1, ']');
    if (!openEnd) return kFrameNoOpeningEnd;
    const size_t tagLength = static_cast<size_t>(openEnd - open) + 1;
    if (tagLength > kLongestCopiedTag) return SearchWithEngine(text, at, frame);
    const size_t end = static_cast<size_t>(openEnd - data);
    const char* close = text.FindCopy(end + 1, open, tagLength);
    if (!close) return SearchWithEngine(text, at + 1, frame);
    const size_t copy = static_cast<size_t>(close - data);
    if (std::memchr(openEnd + 1, '#', copy - end - 1)) {
      frame = Frame{at, end, copy, copy + tagLength - 1};
      return kFrameFound;
    }
    work += copy - at + tagLength;
    if (work > 4 * (copy + tagLength - start) + 4096) return SearchWithEngine(text, at + 1, frame);
    from = at + 1;
  }
}

FrameStatus FindFrame(const char* text, size_t start, Frame& frame) {
  return FindFrame(text, start, kUnbounded, frame);
}

}  // namespace brivane
