// SPDX-License-Identifier: MIT
// The C interface's schema records, made once from the field schema and
// kept while the library is loaded.
#include <brivane/FieldSchema.h>
#include <brivane/brivane_c.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace brivane {
namespace capi {
namespace {

// The kinds' words, in the order of tagPosValueKind.
const char* const kKindWords[] = {"text",    "short", "dword", "ulonglong",
                                  "decimal", "date",  "time",  "enum"};
// MakeField indexes this array by a field's nKind, so the count must equal pvkEnum + 1; adding a
// kind without its word, or a word without its kind, stops the build.
static_assert(sizeof kKindWords / sizeof kKindWords[0] == pvkEnum + 1, "a word for every kind");

// The C records point either at the schema's own strings or at texts owned here, so they stay
// valid only while this object lives; Records keeps one static instance for that reason.
class SchemaRecords {
 public:
  // Types are walked from 0 upward, so m_classes[type] and m_fields[type] match the type number,
  // which Class and Field rely on when they index.
  SchemaRecords() {
    for (int type = 0; type < kPosCommandClassCount; ++type) {
      const CPosCommandSchema& schema = *PosCommandGetSchema(static_cast<tagClassType>(type));
      m_classes.push_back({schema.pszClass, schema.pszTag, type, schema.nFieldCount});
      m_fields.emplace_back();
      for (int f = 0; f < schema.nFieldCount; ++f)
        m_fields.back().push_back(MakeField(schema.pFields[f]));
    }
  }

  // Out-of-range types give NULL: with 5 classes, type 5 or -1 gives NULL.
  const brv_class_info* Class(int type) const {
    return type >= 0 && type < kPosCommandClassCount ? &m_classes[static_cast<size_t>(type)]
                                                     : nullptr;
  }
  // Class is checked first so a bad type never indexes m_classes; the field bound is the record's
  // own field_count.
  const brv_field_info* Field(int type, int field) const {
    if (!Class(type) || field < 0 || field >= m_classes[static_cast<size_t>(type)].field_count)
      return nullptr;
    return &m_fields[static_cast<size_t>(type)][static_cast<size_t>(field)];
  }

 private:
  // A text kept for the life of the records.
  const char* Keep(const CString& text) {
    // A deque keeps earlier elements in place on emplace_back, so pointers already handed out stay
    // valid; a vector could reallocate and leave them dangling.
    m_texts.emplace_back(text.c_str());
    return m_texts.back().c_str();
  }

  brv_field_info MakeField(const CPosFieldInfo& info) {
    const CPosValueType& type = *info.pType;
    const CPosEnumTable* table = type.GetEnumTable();
    // Positional, so the order must follow brv_field_info's members; the zero, NULL and empty
    // values stand for a field with no enumeration, and places are kept only for decimals.
    brv_field_info field = {info.pszName,
                            info.pszKey,
                            kKindWords[type.nKind],
                            Keep(type.GetTypeName()),
                            Keep(type.GetMinText()),
                            Keep(type.GetMaxText()),
                            info.bIndexed ? 1 : 0,
                            0,
                            nullptr,
                            0,
                            "",
                            "",
                            type.nKind == pvkDecimal ? type.nPlaces : 0};
    if (table) {
      const std::vector<const char*>& texts = TextsOf(*table);
      // Entries with a NULL text are skipped: three entries, one without text, give {A, B, NULL}
      // and an enum_count of 2.
      field.enum_count = static_cast<int>(texts.size()) - 1;  // less the closing NULL
      field.enum_texts = texts.data();
      field.catch_all = table->HasCatchAll() ? 1 : 0;
      field.enum_class = table->pszClass;
      field.enum_tag = table->pszTag;
    }
    return field;
  }

  // The texts of an enumeration's entries, the catch-all left out, then NULL.
  const std::vector<const char*>& TextsOf(const CPosEnumTable& table) {
    // Keyed by table address, so fields sharing a table share one array; operator[] adds an empty
    // vector the first time, and since filling always appends the closing NULL, a filled vector is
    // never empty again.
    std::vector<const char*>& texts = m_enumTexts[&table];
    if (texts.empty()) {
      for (int i = 0; i < table.nCount; ++i)
        if (table.pEntries[i].pszText) texts.push_back(table.pEntries[i].pszText);
      texts.push_back(nullptr);
    }
    return texts;
  }

  std::vector<brv_class_info> m_classes;
  std::vector<std::vector<brv_field_info>> m_fields;
  std::deque<std::string> m_texts;
  std::map<const CPosEnumTable*, std::vector<const char*>> m_enumTexts;
};

// The records, or NULL while memory for them cannot be had.
const SchemaRecords* Records() noexcept {
  try {
    // If construction throws, the static counts as not yet made, so a later call tries again.
    static const SchemaRecords records;
    return &records;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace
}  // namespace capi
}  // namespace brivane

// Read from the constant, so it works even when the records cannot be built.
int brv_class_count(void) { return kPosCommandClassCount; }

const brv_class_info* brv_class(int class_type) {
  const brivane::capi::SchemaRecords* records = brivane::capi::Records();
  // NULL both when the records cannot be built and when class_type is out of range.
  return records ? records->Class(class_type) : nullptr;
}

const brv_field_info* brv_field(int class_type, int field) {
  const brivane::capi::SchemaRecords* records = brivane::capi::Records();
  return records ? records->Field(class_type, field) : nullptr;
}
