// SPDX-License-Identifier: MIT
#include <brivane/PosEnumTypes.h>

#include <cstring>
#include <functional>

#include "values/EnumIndex.h"

namespace {

#define BRIVANE_POS_ENUM_ENTRY(name, text) {name, text},

// Each class's entries, its table and its index are constants, in place
// before any code runs, whatever the order of static initialisation.
// (In a scope of the class's list, where its enumerators are named.)
#define BRIVANE_POS_ENUM_ENTRIES(Class, Tag, Texts)                              \
  struct Class##Entries : Class##List {                                          \
    static constexpr CPosEnumEntry kEntries[] = {Texts(BRIVANE_POS_ENUM_ENTRY)}; \
  };                                                                             \
  constexpr const auto& k##Class##Entries = Class##Entries::kEntries;
BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_ENUM_ENTRIES)

template <size_t N>
constexpr int CountOf(const CPosEnumEntry (&)[N]) {
  return static_cast<int>(N);
}

#define BRIVANE_POS_ENUM_TABLE(Class, Tag, Texts) \
  {#Class, #Tag, k##Class##Entries, CountOf(k##Class##Entries)},
constexpr CPosEnumTable kTables[] = {BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_ENUM_TABLE)};
constexpr int kTableCount = static_cast<int>(sizeof kTables / sizeof kTables[0]);

#define BRIVANE_POS_ENUM_INDEX(Class, Tag, Texts) \
  brivane::enumindex::MakeIndex(k##Class##Entries, CountOf(k##Class##Entries)),
constexpr brivane::enumindex::Index kIndexes[] = {BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_ENUM_INDEX)};

#define BRIVANE_POS_ENUM_ORDINAL(Class, Tag, Texts) k##Class##Ordinal,
enum Ordinal { BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_ENUM_ORDINAL) };

#define BRIVANE_POS_ENUM_FITS(Class, Tag, Texts) \
  static_assert(CountOf(k##Class##Entries) <= brivane::enumindex::kSlots / 2, "index too small");
BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_ENUM_FITS)

}  // namespace

// The table behind each class, and the class's out-of-line destructor (which
// anchors its virtual table in the library).
#define BRIVANE_POS_DEFINE_ENUM(Class, Tag, Texts)                                    \
  const CPosEnumTable& Class##List::GetTable() { return kTables[k##Class##Ordinal]; } \
  Class::~Class() = default;

BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_DEFINE_ENUM)

const brivane::enumindex::Index* brivane::enumindex::IndexOf(const CPosEnumTable* table) {
  const std::less<const CPosEnumTable*> before;
  if (before(table, kTables) || !before(table, kTables + kTableCount)) return nullptr;
  return &kIndexes[table - kTables];
}

int CPosEnumTable::GetCount() { return kTableCount; }

const CPosEnumTable* CPosEnumTable::GetAt(int index) {
  if (index < 0 || index >= kTableCount) return nullptr;
  return &kTables[index];
}

const CPosEnumTable* CPosEnumTable::Find(const char* className) {
  if (!className) return nullptr;
  for (const CPosEnumTable& table : kTables)
    if (std::strcmp(table.pszClass, className) == 0) return &table;
  return nullptr;
}
