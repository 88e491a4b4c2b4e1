// SPDX-License-Identifier: MIT
// The factory against a plain reference: the step-by-step frame search kept
// with the tests, a linear tag lookup and a linear parameter store. Walking
// the same text, both must agree on every frame, command class, offset and
// pair; any difference is a crash.
#include <brivane/Brivane.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "wire/FrameSearch.h"
#include "wire/FrameSearchReference.h"

namespace {

using brivane_fuzz::Pairs;

// The reference search is quadratic and worse by design; longer inputs
// would only measure its patience.
const size_t kMaxInput = 1024;

unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Tag lookup: ASCII letters fold, every other byte must be equal.
bool SameTag(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Store keys: a lead byte and the byte after it compare as one unit, exactly;
// a lead byte before the NUL stands alone; single bytes fold ASCII letters.
bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (PosIsLeadByte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (Fold(x) != Fold(y)) {
      return false;
    }
  }
  return true;
}

void ReferenceSet(Pairs& store, const std::string& key, const std::string& value) {
  for (auto& pair : store)
    if (SameKey(pair.first, key)) {
      pair.second = value;
      return;
    }
  store.emplace_back(key, value);
}

bool IsTrimByte(unsigned char c) { return (c >= 0x01 && c <= 0x10) || c == 0x20; }

std::string Trimmed(const char* text) {
  std::string s(text);  // a NUL inside a segment ends its text
  size_t first = 0, last = s.size();
  while (first < last && IsTrimByte(static_cast<unsigned char>(s[first]))) ++first;
  while (last > first && IsTrimByte(static_cast<unsigned char>(s[last - 1]))) --last;
  return s.substr(first, last - first);
}

// The parameter body, segment by segment as the protocol reads it.
Pairs ReferenceBody(const char* body, size_t length) {
  std::string copy(body, length);
  Pairs store;
  size_t keyStart = 0, valueStart = 0;
  for (size_t i = 0; i < length; ++i) {
    if (copy[i] == '=' && keyStart == valueStart) {
      copy[i] = '\0';
      valueStart = i + 1;
    } else if (copy[i] == '#') {
      if (valueStart != keyStart) {
        copy[i] = '\0';
        const std::string key = Trimmed(copy.c_str() + keyStart);
        if (!key.empty()) ReferenceSet(store, key, Trimmed(copy.c_str() + valueStart));
      }
      keyStart = valueStart = i + 1;
    }
  }
  return store;
}

struct Expected {
  brivane::FrameStatus status;
  brivane::Frame frame;
  int classType;  // -1: the tag names no class
  Pairs pairs;
};

Expected ReferenceCreate(const char* text, size_t start) {
  Expected e{};
  e.classType = -1;
  e.status = brivane_test::ReferenceFindFrame(text, start, e.frame);
  if (e.status != brivane::kFrameFound) return e;
  const std::string tag(text + e.frame.open, e.frame.openEnd - e.frame.open + 1);
  for (int type = 0; type < kPosCommandClassCount; ++type)
    if (SameTag(tag, PosCommandGetSchema(static_cast<tagClassType>(type))->pszTag)) {
      e.classType = type;
      break;
    }
  if (e.classType < 0) return e;
  const char* hash = std::strchr(text + e.frame.openEnd + 1, '#');
  const char* body = hash + 1;
  size_t length = e.frame.close - e.frame.openEnd - 2;
  length = strnlen(body, length);
  e.pairs = ReferenceBody(body, length);
  return e;
}

std::string Where(const std::string& text, size_t start) {
  return "start " + std::to_string(start) + " in " + brivane_fuzz::Escaped(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = brivane_fuzz::TextOf(data, size < kMaxInput ? size : kMaxInput);
  size_t start = 0;
  while (start <= text.size()) {
    const Expected expected = ReferenceCreate(text.c_str(), start);

    brivane::Frame frame{};
    const brivane::FrameStatus status = brivane::FindFrame(text.c_str(), start, frame);
    BRIVANE_FUZZ_CHECK(status == expected.status, Where(text, start));
    if (status == brivane::kFrameFound)
      BRIVANE_FUZZ_CHECK(
          frame.open == expected.frame.open && frame.openEnd == expected.frame.openEnd &&
              frame.close == expected.frame.close && frame.closeEnd == expected.frame.closeEnd,
          Where(text, start));

    int offset = static_cast<int>(start);
    CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
    if (expected.classType < 0) {
      BRIVANE_FUZZ_CHECK(command == nullptr && offset == static_cast<int>(start),
                         Where(text, start));
      if (expected.status != brivane::kFrameFound) break;  // nothing further can be found
      start = expected.frame.open + 1;                     // step over the unknown tag
      continue;
    }
    BRIVANE_FUZZ_CHECK(command != nullptr, Where(text, start));
    const int classType = command->GetClassType();
    const Pairs pairs = brivane_fuzz::PairsOf(*command);
    PosCommandDelete(command);
    BRIVANE_FUZZ_CHECK(classType == expected.classType, Where(text, start));
    BRIVANE_FUZZ_CHECK(offset == static_cast<int>(expected.frame.closeEnd + 1), Where(text, start));
    BRIVANE_FUZZ_CHECK(pairs == expected.pairs, brivane_fuzz::Describe(pairs) + " expected " +
                                                    brivane_fuzz::Describe(expected.pairs) +
                                                    " at " + Where(text, start));
    start = static_cast<size_t>(offset);
  }
  return 0;
}
