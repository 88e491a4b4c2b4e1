// SPDX-License-Identifier: MIT
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per field of the protocol tables: cls is compared with the schema's pszClass, and the
// rest is held against the field at the same position in that class.
struct TableRow {
  const char* cls;
  const char* key;
  const char* accessor;
  const char* type;
  bool indexed;
};

const TableRow kTables[] = {
#include "FieldTables.inc"
};

// For every class type from 0 below kPosCommandClassCount, the schema must exist and carry that
// type, and its tag must equal the tag of a freshly created command. Its fields must match the
// kTables rows of its class one for one, in order.
TEST(Schema, MatchesTheProtocolTablesForAll28Classes) {
  size_t row = 0;
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    const CPosCommandSchema* schema = PosCommandGetSchema(static_cast<tagClassType>(type));
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->nType, type);
    // The command is created only to read its tag and is released straight away with
    // PosCommandDelete.
    CPosCommandBase* command = PosCommandCreate(static_cast<tagClassType>(type));
    EXPECT_STREQ(schema->pszTag, command->GetTagKey());
    PosCommandDelete(command);
    std::vector<const TableRow*> expected;
    // Gathering rows by class name keeps the table's order, so expected[i] lines up with
    // pFields[i] only when FieldTables.inc lists each class's fields in schema order.
    for (const TableRow& r : kTables)
      if (schema->pszClass == std::string(r.cls)) expected.push_back(&r);
    // Asserted before the loop, so expected[i] is never read past its end.
    ASSERT_EQ(static_cast<size_t>(schema->nFieldCount), expected.size()) << schema->pszClass;
    for (int i = 0; i < schema->nFieldCount; ++i, ++row) {
      const CPosFieldInfo& field = schema->pFields[i];
      SCOPED_TRACE(std::string(schema->pszClass) + "." + field.pszKey);
      EXPECT_STREQ(field.pszKey, expected[i]->key);
      EXPECT_STREQ(field.pszName, expected[i]->accessor);
      EXPECT_STREQ(field.pType->GetTypeName(), expected[i]->type);
      EXPECT_EQ(field.bIndexed != 0, expected[i]->indexed);
    }
  }
  // row sums every class's field count. Equality therefore means no table row names a class that
  // the loop never reached.
  EXPECT_EQ(row, sizeof(kTables) / sizeof(kTables[0]));
  // Type 28 lies just past the 28 classes the test name counts, and an out-of-range type gives no
  // schema.
  EXPECT_EQ(PosCommandGetSchema(static_cast<tagClassType>(28)), nullptr);
}

TEST(Schema, RangesAndEnumerations) {
  const CPosCommandSchema* schema = PosCommandFindSchema("CNotifyMediaConsumption");
  ASSERT_NE(schema, nullptr);
  struct Row {
    const char* key;
    tagPosValueKind kind;
    const char* min;
    const char* max;
    const char* enumClass;
  };
  const Row rows[] = {
      {"VersionOfCommand", pvkShort, "1", "999", nullptr},
      {"SequenceNumber", pvkDword, "1", "999999", nullptr},
      {"RequestNumber", pvkULongLong, "1", "9999999999999999999", nullptr},
      {"PaperLength", pvkDecimal, "0.00", "99999.99", nullptr},
      {"PaperWidth", pvkEnum, "", "", "CPosPaperWidth"},
      {"Host", pvkText, "", "", nullptr},
  };
  // Each key is tried plain first. If that fails, it is taken to be an indexed field and tried
  // with "1" appended, which must report index 1.
  for (const Row& r : rows) {
    int index = -1;
    const CPosFieldInfo* field = schema->FindField(r.key, index);
    if (!field) {
      field = schema->FindField((std::string(r.key) + "1").c_str(), index);
      EXPECT_EQ(index, 1);
    }
    ASSERT_NE(field, nullptr) << r.key;
    EXPECT_EQ(field->pType->nKind, r.kind) << r.key;
    EXPECT_STREQ(field->pType->GetMinText(), r.min) << r.key;
    EXPECT_STREQ(field->pType->GetMaxText(), r.max) << r.key;
    // Only the enum row expects a table, whose pszClass names the enum class; every other kind
    // must return null.
    const CPosEnumTable* table = field->pType->GetEnumTable();
    if (r.enumClass)
      EXPECT_STREQ(table->pszClass, r.enumClass);
    else
      EXPECT_EQ(table, nullptr);
  }
  // The class is found here by its bracketed tag, and its ninth field (offset 8) must be
  // StatusDate. Its limits are dates written month/day/year.
  const CPosFieldInfo* date = PosCommandFindSchema("[MiniLabStatus]")->pFields + 8;
  EXPECT_STREQ(date->pszKey, "StatusDate");
  EXPECT_STREQ(date->pType->GetMinText(), "01/01/1601");
  EXPECT_STREQ(date->pType->GetMaxText(), "12/31/3000");
}

TEST(Schema, FindsClassesAndFieldsByName) {
  // The class name, its bracketed tag and lower-case forms of both all resolve to ctUpdatePCP, so
  // lookup ignores case. The numeric text "2" resolves to nothing.
  for (const char* name : {"CUpdatePCP", "[UpdateVU+]", "updatevu+", "cupdatepcp", "2"}) {
    const CPosCommandSchema* schema = PosCommandFindSchema(name);
    if (std::string(name) == "2") {
      EXPECT_EQ(schema, nullptr);  // class types are looked up by value
      continue;
    }
    ASSERT_NE(schema, nullptr) << name;
    EXPECT_EQ(schema->nType, ctUpdatePCP) << name;
  }
  // This tag starts with "[UpdateVU+" yet finds its own class, so a name matches only as a whole.
  EXPECT_EQ(PosCommandFindSchema("[UpdateVU+Usage]")->nType, ctUpdatePCPUsage);
  EXPECT_EQ(PosCommandFindSchema("Nothing"), nullptr);

  const CPosCommandSchema* schema = PosCommandFindSchema("CUpdatePCPUsage");
  struct Row {
    const char* key;
    const char* field;  // NULL: no field
    int index;
  };
  // A trailing number is split off an indexed key and returned in index: "MediaCount3" gives
  // MediaCount and 3. An indexed field without a number ("Media") or with trailing letters
  // ("Media2x") is not found. The sign in "Media-1" is kept, giving -1.
  const Row rows[] = {
      {"Media2", "Media", 2},
      {"MediaCount3", "MediaCount", 3},
      {"mediacount12", "MediaCount", 12},
      {"VU+OrderNumber", "VU+OrderNumber", 0},
      {"PCPOrderNumber", nullptr, 0},
      {"Media", nullptr, 0},
      {"Media2x", nullptr, 0},
      {"Media-1", "Media", -1},
      {"Unknown", nullptr, 0},
  };
  for (const Row& r : rows) {
    // Starting at 0 means the plain VU+OrderNumber row expects 0 whether FindField writes index or
    // leaves it.
    int index = 0;
    const CPosFieldInfo* field = schema->FindField(r.key, index);
    if (!r.field) {
      EXPECT_EQ(field, nullptr) << r.key;
      continue;
    }
    ASSERT_NE(field, nullptr) << r.key;
    EXPECT_STREQ(field->pszKey, r.field) << r.key;
    EXPECT_EQ(index, r.index) << r.key;
  }
  // A class with Finish both plain and indexed.
  int index = -1;
  // Finish exists here twice: "Finish" finds the plain field, and "FINISH2" finds the indexed one
  // with index 2, ignoring case.
  const CPosCommandSchema* completion = PosCommandFindSchema("CNotifyOrderCompletion");
  EXPECT_FALSE(completion->FindField("Finish", index)->bIndexed);
  EXPECT_TRUE(completion->FindField("FINISH2", index)->bIndexed);
  EXPECT_EQ(index, 2);
}

}  // namespace
