// SPDX-License-Identifier: MIT
// A hashed index over the texts of one enumeration table, built at compile
// time from the table itself, so that a text is found with one hash and
// (mostly) one comparison instead of a comparison per entry.
#ifndef BRIVANE_VALUES_ENUMINDEX_H
#define BRIVANE_VALUES_ENUMINDEX_H

#include <brivane/PosEnum.h>

#include <cstddef>
#include <cstdint>

namespace brivane {
namespace enumindex {

// Room for tables of up to kSlots / 2 entries: probes stay short.
constexpr int kSlots = 128;

constexpr unsigned char FoldAllAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// One step of the hash (FNV-1a) over a byte with its ASCII letter folded,
// whether or not it is the trail byte of a double-byte character: texts that
// are equal without regard to case hash alike, and a few more do, which the
// comparison after the hash sorts out.
constexpr uint32_t HashStep(uint32_t hash, char c) {
  return (hash ^ FoldAllAscii(static_cast<unsigned char>(c))) * 16777619u;
}
constexpr uint32_t kHashSeed = 2166136261u;

struct Index {
  unsigned char slots[kSlots];  // an entry's position + 1; 0 marks a free slot
  size_t lengths[kSlots / 2];   // each entry's text length (0 for the catch-all)
  uint32_t mask;                // slots used: mask + 1, a power of two
  size_t maxLength;             // the longest text; longer ones match nothing
  int catchAll;                 // the first entry without text, or the count
};

constexpr uint32_t HashOf(const char* text, size_t& length) {
  uint32_t hash = kHashSeed;
  for (length = 0; text[length]; ++length) hash = HashStep(hash, text[length]);
  return hash;
}

// The index of `count` entries (at most kSlots / 2). Entries go in in table
// order, each at the first free slot from its hash on, so that among entries
// equal without regard to case the first one is met first.
constexpr Index MakeIndex(const CPosEnumEntry* entries, int count) {
  Index index{};
  index.mask = 1;
  while (index.mask + 1 < 2u * static_cast<uint32_t>(count)) index.mask = 2 * index.mask + 1;
  index.catchAll = count;
  for (int i = 0; i < count; ++i) {
    if (!entries[i].pszText) {
      if (index.catchAll == count) index.catchAll = i;
      continue;
    }
    size_t length = 0;
    uint32_t slot = HashOf(entries[i].pszText, length) & index.mask;
    index.lengths[i] = length;
    while (index.slots[slot]) slot = (slot + 1) & index.mask;
    index.slots[slot] = static_cast<unsigned char>(i + 1);
    if (length > index.maxLength) index.maxLength = length;
  }
  return index;
}

// The position of the first entry of `table` that matches `text` (not NULL,
// `length` bytes up to its first NUL) as CPosEnumTable::ValueOf matches, or
// -1; `index` must be the table's.
int Find(const Index& index, const CPosEnumTable& table, const char* text, size_t length);

// The index of one of the library's own tables, or NULL for any other table
// (a caller's own tables are searched entry by entry).
const Index* IndexOf(const CPosEnumTable* table);

}  // namespace enumindex
}  // namespace brivane

#endif  // BRIVANE_VALUES_ENUMINDEX_H
