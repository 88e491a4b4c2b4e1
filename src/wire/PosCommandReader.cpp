// SPDX-License-Identifier: MIT
#include <brivane/PosCommandReader.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/Compiler.h"
#include "wire/Walker.h"

// The one-byte paths run once a byte. Kept straight and starting a cache
// line, each fits in one: a path that spills into a second line was seen to
// cost more than all its instructions.
#if defined(__GNUC__)
#define BRIVANE_LINE_START __attribute__((aligned(64)))
#define BRIVANE_LIKELY(x) __builtin_expect(!!(x), 1)
#define BRIVANE_UNLIKELY(x) __builtin_expect(!!(x), 0)
#else
#define BRIVANE_LINE_START
#define BRIVANE_LIKELY(x) (x)
#define BRIVANE_UNLIKELY(x) (x)
#endif

namespace {

const uint64_t kNone = brivane::FrameScanner::kNone;
// The walk's records may take this much memory: one and a half times the
// maximum frame (they live in the window the maximum frame bounds), and a
// small allowance.
const size_t kAllowance = 64 * 1024;

size_t RecordBudget(size_t maxFrame) { return kAllowance + maxFrame + maxFrame / 2; }

// Pieces up to this size are looked at for bytes that may decide something;
// larger ones are walked at once, as that look would cost more than it saves.
const size_t kQuietLook = 64;

using Deciders = brivane::Walker::Deciders;

// Whether `c` may decide something while the walk waits as `waiting` says.
constexpr bool MayDecide(Deciders waiting, char c) {
  switch (waiting) {
    case Deciders::kBrackets: return c == '[' || c == ']' || c == '\0';
    case Deciders::kClosingBracket: return c == ']' || c == '\0';
    default: return c == '\0';
  }
}

// MayDecide as tables, one for each way of waiting, for the one-byte feed.
struct DecidingBytes {
  bool decides[3][256] = {};
  constexpr DecidingBytes() {
    const Deciders ways[] = {Deciders::kBrackets, Deciders::kClosingBracket, Deciders::kNul};
    for (int way = 0; way < 3; ++way)
      for (int c = 0; c < 256; ++c) decides[way][c] = MayDecide(ways[way], static_cast<char>(c));
  }
  const bool* For(Deciders waiting) const { return decides[static_cast<int>(waiting)]; }
};
constexpr DecidingBytes kDecidingBytes;

// Whether `data` holds a byte that `decides` marks.
bool AnyDecides(const bool* decides, const char* data, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (decides[static_cast<unsigned char>(data[i])]) return true;
  return false;
}

}  // namespace

// The stream's bytes from m_base on, cut into texts by NUL bytes; the walk
// of the current text.
class CPosCommandReader::Impl {
 public:
  explicit Impl(size_t maxFrame)
      : m_maxFrame(maxFrame ? maxFrame : kPosDefaultMaxFrame),
        m_walker(m_maxFrame, RecordBudget(m_maxFrame)) {
    m_walker.Reset(0);
  }

  // A byte at a time is a common way to be fed: that path is a leaf of a
  // few steps, everything else goes out of line.
  void Feed(const char* data, size_t length) {
    if (BRIVANE_LIKELY(length == 1 && m_size < m_capacity)) {
      const unsigned char c = static_cast<unsigned char>(*data);
      m_bytes[m_size++] = static_cast<char>(c);
      if (BRIVANE_UNLIKELY(m_decides[c])) m_quietLimit = 0;
      return;
    }
    FeedMany(data, length);
  }

  void Finish() {
    m_finished = true;
    m_quietLimit = 0;
  }

  void Reset() {
    m_bytes.reset();
    m_size = m_capacity = 0;
    m_base = m_textStart = m_dropped = 0;
    m_textEnd = kNone;
    m_nulScan = 0;
    m_finished = false;
    m_quietLimit = 0;
    m_decides = kDecidingBytes.For(Deciders::kBrackets);
    m_walker.Reset(0);
  }

  tagPosReaderStatus Next(CPosReaderItem& item) {
    // Bytes fed one by one would otherwise each pay for a walk that cannot
    // come to anything new.
    if (BRIVANE_LIKELY(m_size < m_quietLimit)) return prsNeedMore;
    return Walk(item);
  }

  size_t Held() const { return m_size - static_cast<size_t>(m_dropped); }
  size_t MaxFrame() const { return m_maxFrame; }

 private:
  BRIVANE_OUT_OF_LINE void FeedMany(const char* data, size_t length) {
    if (length == 0) return;
    if (length > m_capacity - m_size) Grow(length);
    std::memcpy(m_bytes.get() + m_size, data, length);
    m_size += length;
    if (length > kQuietLook || AnyDecides(m_decides, data, length)) m_quietLimit = 0;
  }

  // Room for `more` bytes beyond those held, at least doubling, as a vector
  // grows. Throws only std::bad_alloc, and then changes nothing.
  void Grow(size_t more) {
    if (more > kMostBytes - m_size) throw std::bad_alloc();
    size_t capacity = m_size + (more > m_size ? more : m_size);
    if (capacity < m_size) capacity = kMostBytes;
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (m_size != 0) std::memcpy(bytes.get(), m_bytes.get(), m_size);
    m_bytes = std::move(bytes);
    m_capacity = capacity;
  }

  // Out of line, so that the byte-at-a-time paths above stay free of its frame.
  BRIVANE_OUT_OF_LINE tagPosReaderStatus Walk(CPosReaderItem& item) {
    m_quietLimit = 0;
    for (;;) {
      FindTextEnd();
      const brivane::TextView view = View();
      const brivane::Walker::Step step = m_walker.Next(view, item);
      if (step != brivane::Walker::Step::kEnd) {
        Compact(view);
        if (step == brivane::Walker::Step::kItem) return prsItem;
        SetQuietLimit(m_walker.QuietUntil());
        m_decides = kDecidingBytes.For(m_walker.Waiting());
        return prsNeedMore;
      }
      if (m_textEnd == kNone) return prsEnd;
      // A NUL ended the text; the next begins after it, and NULs that follow
      // end texts that hold nothing.
      m_textStart = m_textEnd + 1;
      while (m_textStart < End() && m_bytes[static_cast<size_t>(m_textStart - m_base)] == '\0')
        ++m_textStart;
      m_textEnd = kNone;
      m_walker.Reset(m_textStart);
    }
  }

  // Next may answer "need more" without a walk while fewer bytes than
  // `until` (a stream position) are held and no byte that may decide came.
  void SetQuietLimit(uint64_t until) {
    const uint64_t limit = until > m_base ? until - m_base : 0;
    m_quietLimit = limit < kMostBytes ? static_cast<size_t>(limit) : kMostBytes;
  }

  uint64_t End() const { return m_base + m_size; }

  brivane::TextView View() const {
    const uint64_t end = m_textEnd != kNone ? m_textEnd : End();
    return brivane::TextView{m_bytes.get(), m_base, end - m_base, m_textEnd != kNone || m_finished};
  }

  // Finds the NUL that ends the current text, looking at each byte once.
  void FindTextEnd() {
    if (m_textEnd != kNone) return;
    if (m_nulScan < m_textStart) m_nulScan = m_textStart;
    if (m_nulScan >= End()) return;
    const char* from = m_bytes.get() + (m_nulScan - m_base);
    const void* nul = std::memchr(from, '\0', static_cast<size_t>(End() - m_nulScan));
    if (nul) {
      m_textEnd = m_nulScan + static_cast<uint64_t>(static_cast<const char*>(nul) - from);
      m_nulScan = m_textEnd + 1;
    } else {
      m_nulScan = End();
    }
  }

  // Drops the bytes that no walk will read again, once they are a good part
  // of what is held, so that each byte is moved a bounded number of times.
  void Compact(const brivane::TextView& view) {
    uint64_t keep = m_walker.Keep();
    if (keep < m_textStart && m_textStart <= End()) keep = m_textStart;
    if (keep > End()) keep = End();
    if (keep <= m_base) return;
    m_walker.WillDrop(view, keep);
    const uint64_t droppable = keep - m_base;
    m_dropped = droppable;
    if (droppable < 4096 || droppable < (m_size - droppable) / 4) return;
    const size_t dropped = static_cast<size_t>(droppable);
    std::memmove(m_bytes.get(), m_bytes.get() + dropped, m_size - dropped);
    m_size -= dropped;
    m_base = keep;
    m_dropped = 0;
  }

  // The most bytes a buffer can be asked for; as a quiet limit, one that
  // held bytes never reach.
  static const size_t kMostBytes = ~size_t(0);

  // What the one-byte paths touch comes first, at small offsets, so that
  // their code is short. The held bytes: plain members, not a vector, so
  // that the one-byte feed is a few steps.
  std::unique_ptr<char[]> m_bytes;
  size_t m_size = 0;
  size_t m_capacity = 0;
  // Next walks only once m_size reaches this; 0 whenever a walk may find
  // something new.
  size_t m_quietLimit = 0;
  // The bytes that end the quiet, by value: those the walk waits for.
  const bool* m_decides = kDecidingBytes.For(Deciders::kBrackets);
  const size_t m_maxFrame;
  brivane::Walker m_walker;
  uint64_t m_base = 0;         // the stream position of m_bytes[0]
  uint64_t m_dropped = 0;      // bytes at the front no longer needed
  uint64_t m_textStart = 0;    // where the current text began
  uint64_t m_textEnd = kNone;  // the NUL that ends it, once seen
  uint64_t m_nulScan = 0;      // bytes before this were looked at for a NUL
  bool m_finished = false;
};

CPosCommandReader::CPosCommandReader(size_t maxFrame) : m_impl(new Impl(maxFrame)) {}
CPosCommandReader::~CPosCommandReader() { delete m_impl; }
BRIVANE_LINE_START void CPosCommandReader::Feed(const char* data, size_t length) {
  m_impl->Feed(data, length);
}
void CPosCommandReader::Finish() { m_impl->Finish(); }
void CPosCommandReader::Reset() { m_impl->Reset(); }
BRIVANE_LINE_START tagPosReaderStatus CPosCommandReader::Next(CPosReaderItem& item) {
  return m_impl->Next(item);
}
size_t CPosCommandReader::GetHeldBytes() const { return m_impl->Held(); }
size_t CPosCommandReader::GetMaxFrame() const { return m_impl->MaxFrame(); }
