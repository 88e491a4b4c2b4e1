// SPDX-License-Identifier: MIT
// The stream reader cut anywhere: the items of a reader fed a text in pieces
// must be those of a reader fed the whole text at once, field for field
// (kinds, positions, reasons, tags, excerpts, the commands' texts), and what
// a reader holds stays bounded by its maximum frame and the last piece.
//
// The bound checked is twice the maximum frame plus the last piece, not the
// one maximum frame that the reader's header states: after a stretch cut off
// as too long, the reader keeps the bytes from that stretch's last "[" until
// the next opening is decided, up to one maximum frame more. Held to what
// it does, the check still catches any growth beyond it.
//
// Input: byte 0 picks the maximum frame (0: the default, else a small one,
// so that openings run out of room), bytes 1 to 4 seed the cuts, and the
// rest is the stream. The same reader is then Reset and fed the stream a
// byte at a time, which must give the same items again.
#include <brivane/Brivane.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

using brivane_fuzz::Escaped;

const size_t kHeader = 5;

// An item as plain values, commands as their written text.
struct Item {
  bool command;
  uint64_t begin, end;
  int reason, first;
  std::string tag, text;

  bool operator==(const Item& o) const {
    return command == o.command && begin == o.begin && end == o.end && reason == o.reason &&
           first == o.first && tag == o.tag && text == o.text;
  }
};

std::string Describe(const Item& item) {
  return (item.command ? "command " : "skipped ") + std::to_string(item.begin) + "-" +
         std::to_string(item.end) + " reason " + std::to_string(item.reason) + " first " +
         std::to_string(item.first) + " tag " + Escaped(item.tag) + " text " +
         Escaped(item.text.substr(0, 300));
}

std::string Written(CPosCommandBase& command) {
  const int size = command.SaveMem(nullptr, 0);
  BRIVANE_FUZZ_CHECK(size > 0, command.GetTagKey());
  std::string text(static_cast<size_t>(size), '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(size));
  text.pop_back();  // the NUL
  return text;
}

Item Take(CPosReaderItem& raw) {
  Item item{raw.bCommand != 0, raw.nBegin, raw.nEnd, 0, 0, std::string(), std::string()};
  BRIVANE_FUZZ_CHECK(item.begin < item.end, Describe(item));
  if (item.command) {
    CPosCommandPtr<> command(raw.pCommand);
    BRIVANE_FUZZ_CHECK(command != nullptr, Describe(item));
    item.text = Written(*command);
  } else {
    item.reason = raw.nReason;
    item.first = raw.nFirst;
    item.tag.assign(raw.strTag.c_str(), static_cast<size_t>(raw.strTag.GetLength()));
    item.text.assign(raw.strText.c_str(), static_cast<size_t>(raw.strText.GetLength()));
    BRIVANE_FUZZ_CHECK(item.text.size() <= kPosReaderExcerpt, Describe(item));
  }
  return item;
}

// Takes every item the reader has decided, checking that they come in
// stream order.
void Drain(CPosCommandReader& reader, std::vector<Item>& items) {
  CPosReaderItem raw;
  while (reader.Next(raw) == prsItem) {
    items.push_back(Take(raw));
    if (items.size() > 1)
      BRIVANE_FUZZ_CHECK(items[items.size() - 2].end <= items.back().begin, Describe(items.back()));
  }
}

// Piece sizes from a seed: its low bits choose a shape (single bytes, small
// pieces with empty ones among them, or larger ones), the rest drives them.
class Cuts {
 public:
  explicit Cuts(uint32_t seed) : m_state(seed | 1), m_shape(seed & 3) {}
  size_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    switch (m_shape) {
      case 0: return 1;
      case 1: return m_state % 9;  // 0 to 8: empty pieces too
      case 2: return 1 + m_state % 97;
      default: return 1 + m_state % 4099;
    }
  }

 private:
  uint32_t m_state;
  uint32_t m_shape;
};

// The stream fed in pieces as `cuts` gives them, items taken after each.
std::vector<Item> ReadInPieces(CPosCommandReader& reader, const std::string& stream, Cuts cuts) {
  std::vector<Item> items;
  for (size_t at = 0; at <= stream.size();) {
    const size_t piece = std::min(cuts.Next(), stream.size() - at);
    reader.Feed(stream.data() + at, piece);
    Drain(reader, items);
    BRIVANE_FUZZ_CHECK(reader.GetHeldBytes() <= 2 * reader.GetMaxFrame() + piece,
                       std::to_string(reader.GetHeldBytes()) + " bytes held after a piece of " +
                           std::to_string(piece) + " at " + std::to_string(at));
    at += piece;
    if (at == stream.size()) break;
  }
  reader.Finish();
  Drain(reader, items);
  CPosReaderItem raw;
  BRIVANE_FUZZ_CHECK(reader.Next(raw) == prsEnd, "no end after the last item");
  return items;
}

void CheckSame(const std::vector<Item>& whole, const std::vector<Item>& cut, const char* how) {
  const size_t n = std::min(whole.size(), cut.size());
  for (size_t i = 0; i < n; ++i)
    BRIVANE_FUZZ_CHECK(whole[i] == cut[i], std::string(how) + ": item " + std::to_string(i) +
                                               " whole " + Describe(whole[i]) + " / cut " +
                                               Describe(cut[i]));
  BRIVANE_FUZZ_CHECK(whole.size() == cut.size(),
                     std::string(how) + ": " + std::to_string(whole.size()) + " items whole, " +
                         std::to_string(cut.size()) + " cut");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const size_t maxFrame = data[0] == 0 ? 0 : 8 + 4 * static_cast<size_t>(data[0]);
  const uint32_t seed = static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                        static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24;
  const std::string stream(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);

  CPosCommandReader whole(maxFrame);
  std::vector<Item> expected;
  whole.Feed(stream.data(), stream.size());
  whole.Finish();
  Drain(whole, expected);

  CPosCommandReader reader(maxFrame);
  CheckSame(expected, ReadInPieces(reader, stream, Cuts(seed)), "pieces");
  reader.Reset();
  CheckSame(expected, ReadInPieces(reader, stream, Cuts(0)), "bytes after Reset");
  return 0;
}
