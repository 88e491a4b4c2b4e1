// SPDX-License-Identifier: MIT
#include <brivane/PosCommandReader.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "wire/Walker.h"

#if defined(__GNUC__)
#define BRIVANE_OUT_OF_LINE __attribute__((noinline))
#else
#define BRIVANE_OUT_OF_LINE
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

// Whether `c` can end a tag or a text.
bool MayDecide(char c) { return c == '[' || c == ']' || c == '\0'; }

// Whether `data` holds such a byte.
bool MayDecide(const char* data, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (MayDecide(data[i])) return true;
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

  void Feed(const char* data, size_t length) {
    // A byte at a time is a common way to be fed: keep it to a few steps.
    if (length == 1 && m_bytes.size() < m_bytes.capacity()) {
      const char c = *data;
      m_bytes.push_back(c);
      if (MayDecide(c)) m_quiet = false;
      return;
    }
    FeedMany(data, length);
  }

  void Finish() {
    m_finished = true;
    m_quiet = false;
  }

  void Reset() {
    std::vector<char>().swap(m_bytes);
    m_base = m_textStart = m_dropped = 0;
    m_textEnd = kNone;
    m_nulScan = 0;
    m_finished = false;
    m_quiet = false;
    m_walker.Reset(0);
  }

  tagPosReaderStatus Next(CPosReaderItem& item) {
    // Bytes fed one by one would otherwise each pay for a walk that cannot
    // come to anything new.
    if (m_quiet && End() < m_quietUntil) return prsNeedMore;
    m_quiet = false;
    return Walk(item);
  }

  size_t Held() const { return m_bytes.size() - static_cast<size_t>(m_dropped); }
  size_t MaxFrame() const { return m_maxFrame; }

 private:
  BRIVANE_OUT_OF_LINE void FeedMany(const char* data, size_t length) {
    if (length == 0) return;
    m_bytes.insert(m_bytes.end(), data, data + length);
    if (m_quiet && (length > kQuietLook || MayDecide(data, length))) m_quiet = false;
  }

  // Out of line, so that the byte-at-a-time paths above stay free of its frame.
  BRIVANE_OUT_OF_LINE tagPosReaderStatus Walk(CPosReaderItem& item) {
    for (;;) {
      FindTextEnd();
      const brivane::TextView view = View();
      const brivane::Walker::Step step = m_walker.Next(view, item);
      if (step != brivane::Walker::Step::kEnd) {
        Compact(view);
        if (step == brivane::Walker::Step::kItem) return prsItem;
        m_quiet = true;
        m_quietUntil = m_walker.QuietUntil();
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

  uint64_t End() const { return m_base + m_bytes.size(); }

  brivane::TextView View() const {
    const uint64_t end = m_textEnd != kNone ? m_textEnd : End();
    return brivane::TextView{m_bytes.data(), m_base, end - m_base,
                             m_textEnd != kNone || m_finished};
  }

  // Finds the NUL that ends the current text, looking at each byte once.
  void FindTextEnd() {
    if (m_textEnd != kNone) return;
    if (m_nulScan < m_textStart) m_nulScan = m_textStart;
    if (m_nulScan >= End()) return;
    const char* from = m_bytes.data() + (m_nulScan - m_base);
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
    if (droppable < 4096 || droppable < (m_bytes.size() - droppable) / 4) return;
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<ptrdiff_t>(droppable));
    m_base = keep;
    m_dropped = 0;
  }

  const size_t m_maxFrame;
  brivane::Walker m_walker;
  std::vector<char> m_bytes;
  uint64_t m_base = 0;         // the stream position of m_bytes[0]
  uint64_t m_dropped = 0;      // bytes at the front no longer needed
  uint64_t m_textStart = 0;    // where the current text began
  uint64_t m_textEnd = kNone;  // the NUL that ends it, once seen
  uint64_t m_nulScan = 0;      // bytes before this were looked at for a NUL
  bool m_finished = false;
  // Since the last walk gave "need more", only bytes that decide nothing
  // before m_quietUntil have come.
  bool m_quiet = false;
  uint64_t m_quietUntil = 0;
};

CPosCommandReader::CPosCommandReader(size_t maxFrame) : m_impl(new Impl(maxFrame)) {}
CPosCommandReader::~CPosCommandReader() { delete m_impl; }
void CPosCommandReader::Feed(const char* data, size_t length) { m_impl->Feed(data, length); }
void CPosCommandReader::Finish() { m_impl->Finish(); }
void CPosCommandReader::Reset() { m_impl->Reset(); }
tagPosReaderStatus CPosCommandReader::Next(CPosReaderItem& item) { return m_impl->Next(item); }
size_t CPosCommandReader::GetHeldBytes() const { return m_impl->Held(); }
size_t CPosCommandReader::GetMaxFrame() const { return m_impl->MaxFrame(); }
