#include <brivane/PosEnumTypes.h>

#include <cstring>

#define BRIVANE_POS_ENUM_ENTRY(name, text) {name, text},

// The table behind each class, and the class's out-of-line destructor (which
// anchors its virtual table in the library).
#define BRIVANE_POS_DEFINE_ENUM(Class, Tag, Texts)                                                \
  const CPosEnumTable& Class##List::GetTable() {                                                  \
    static const CPosEnumEntry kEntries[] = {Texts(BRIVANE_POS_ENUM_ENTRY)};                      \
    static const CPosEnumTable kTable = {#Class, #Tag, kEntries,                                  \
                                         static_cast<int>(sizeof kEntries / sizeof kEntries[0])}; \
    return kTable;                                                                                \
  }                                                                                               \
  Class::~Class() = default;

BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_DEFINE_ENUM)

namespace {

#define BRIVANE_POS_TABLE_OF(Class, Tag, Texts) &Class##List::GetTable,

// Getters rather than pointers, so the tables are built on first use in any
// order of static initialisation.
const CPosEnumTable& (*const kAllTables[])() = {BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_TABLE_OF)};

const int kTableCount = static_cast<int>(sizeof kAllTables / sizeof kAllTables[0]);

}  // namespace

int CPosEnumTable::GetCount() { return kTableCount; }

const CPosEnumTable* CPosEnumTable::GetAt(int index) {
  if (index < 0 || index >= kTableCount) return nullptr;
  return &kAllTables[index]();
}

const CPosEnumTable* CPosEnumTable::Find(const char* className) {
  if (!className) return nullptr;
  for (int i = 0; i < kTableCount; ++i) {
    const CPosEnumTable& table = kAllTables[i]();
    if (std::strcmp(table.pszClass, className) == 0) return &table;
  }
  return nullptr;
}
