// SPDX-License-Identifier: MIT
// The factory walk: arbitrary bytes as a received text, walked with
// PosCommandCreate to the end. Every command found has every getter called,
// is written with SaveMem at every buffer size, and is read back from its
// own text, which must give the same class and the same pairs.
#include <brivane/Brivane.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

using brivane_fuzz::Escaped;
using brivane_fuzz::Pairs;

const char kUntouched = '\x5A';

// The length of the text that SaveMem puts into a buffer of `size` bytes:
// whole pieces only, each with room for its NUL (and a pair with one spare
// byte more); 0 when nothing fits and the buffer stays untouched.
size_t ExpectedPrefix(const Pairs& pairs, size_t tagLength, size_t size) {
  size_t pos = tagLength + 1, written = 0;
  if (size > pos)
    written = pos;
  else
    return 0;
  for (const auto& pair : pairs) {
    pos += pair.first.size() + pair.second.size() + 2;
    if (size > pos + 1) written = pos;
  }
  if (size > pos + tagLength) written = pos + tagLength;
  pos += tagLength;
  if (size > pos + 2) written = pos + 2;
  return written;
}

void CheckSaveMem(CPosCommandBase& command, const Pairs& pairs) {
  const std::string tag = command.GetTagKey();
  const int full = command.SaveMem(nullptr, 0);
  BRIVANE_FUZZ_CHECK(full > 0, tag);
  const size_t size = static_cast<size_t>(full);

  std::vector<char> whole(size, kUntouched);
  BRIVANE_FUZZ_CHECK(command.SaveMem(whole.data(), full) == full, tag);
  BRIVANE_FUZZ_CHECK(whole[size - 1] == '\0' && std::strlen(whole.data()) == size - 1, tag);
  std::string expected = tag + "#";
  for (const auto& pair : pairs) expected += pair.first + "=" + pair.second + "#";
  expected += tag + "\r\n";
  BRIVANE_FUZZ_CHECK(expected == whole.data(), Escaped(whole.data()));

  // Every smaller buffer gets the whole pieces that fit, NUL-terminated, and
  // nothing past that NUL is touched.
  std::vector<char> buffer;
  for (size_t n = 0; n < size; ++n) {
    buffer.assign(n + 1, kUntouched);  // one guard byte the call must not reach
    BRIVANE_FUZZ_CHECK(command.SaveMem(buffer.data(), static_cast<unsigned>(n)) == full, tag);
    const size_t prefix = ExpectedPrefix(pairs, tag.size(), n);
    if (prefix == 0) {
      for (char c : buffer)
        BRIVANE_FUZZ_CHECK(c == kUntouched, tag + " touched at size " + std::to_string(n));
      continue;
    }
    BRIVANE_FUZZ_CHECK(
        std::memcmp(buffer.data(), expected.data(), prefix) == 0 && buffer[prefix] == '\0',
        tag + " prefix at size " + std::to_string(n));
    for (size_t i = prefix + 1; i <= n; ++i)
      BRIVANE_FUZZ_CHECK(buffer[i] == kUntouched,
                         tag + " wrote past its NUL at size " + std::to_string(n));
  }
}

// The written text read back gives the same class, ends where the text's
// closing tag does, and holds the same pairs; unless a value holds the tag
// itself, which the protocol does not allow a writer to send.
void CheckReread(CPosCommandBase& command, const Pairs& pairs) {
  const std::string tag = command.GetTagKey();
  for (const auto& pair : pairs)
    if (pair.first.find(tag) != std::string::npos || pair.second.find(tag) != std::string::npos)
      return;
  const int full = command.SaveMem(nullptr, 0);
  std::vector<char> text(static_cast<size_t>(full));
  command.SaveMem(text.data(), static_cast<unsigned>(full));
  int offset = 0;
  CPosCommandBase* again = PosCommandCreate(text.data(), offset);
  BRIVANE_FUZZ_CHECK(again != nullptr, Escaped(text.data()));
  BRIVANE_FUZZ_CHECK(again->GetClassType() == command.GetClassType(), tag);
  BRIVANE_FUZZ_CHECK(offset == full - 3, tag + " ended at " + std::to_string(offset));
  const Pairs reread = brivane_fuzz::PairsOf(*again);
  PosCommandDelete(again);
  BRIVANE_FUZZ_CHECK(reread == pairs,
                     brivane_fuzz::Describe(pairs) + " became " + brivane_fuzz::Describe(reread));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = brivane_fuzz::TextOf(data, size);
  int offset = 0;
  while (static_cast<size_t>(offset) <= text.size()) {
    const int before = offset;
    CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
    if (!command) {
      BRIVANE_FUZZ_CHECK(offset == before, "a failed search moved the offset");
      // A host stops here; the walk steps over the frame's "[" to reach the
      // commands behind an unknown tag.
      const char* next = std::strchr(text.c_str() + offset, '[');
      if (!next) break;
      offset = static_cast<int>(next - text.c_str()) + 1;
      continue;
    }
    BRIVANE_FUZZ_CHECK(offset > before && static_cast<size_t>(offset) <= text.size(),
                       std::to_string(offset));
    const Pairs pairs = brivane_fuzz::PairsOf(*command);
    brivane_fuzz::CheckAllGetters(*command);
    BRIVANE_FUZZ_CHECK(brivane_fuzz::PairsOf(*command) == pairs, "a getter changed the store");
    CheckSaveMem(*command, pairs);
    CheckReread(*command, pairs);
    PosCommandDelete(command);
  }
  return 0;
}
