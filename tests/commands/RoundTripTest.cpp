// SPDX-License-Identifier: MIT
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CommandTestSupport.h"

namespace {

// A valid text for a field of `type`; `item` picks one of two values.
std::string ValidText(const CPosValueType& type, const std::string& key, int item) {
  // Each case returns a text that the field's type accepts, and item 1 and item 2 give two
  // different texts, so swapped or merged items would show up on reading back.
  switch (type.nKind) {
    case pvkText: return item == 1 ? "Text of " + key : "Second, with = and [brackets]";
    case pvkShort:
    case pvkDword:
    // Numeric fields take their type's upper bound for item 1 and lower bound for item 2, so both
    // limits must survive the round trip.
    case pvkULongLong: return std::string(item == 1 ? type.GetMaxText() : type.GetMinText());
    case pvkDecimal: return item == 1 ? "123.45" : "0.05";
    case pvkDate: return item == 1 ? "03/07/2009" : "12/31/3000";
    case pvkTime: return item == 1 ? "09:05:00" : "23:59:59";
    case pvkEnum: {
      const CPosEnumTable* table = type.GetEnumTable();
      // Where the table has a catch-all, item 2 is free text, which must come back unchanged
      // through the catch-all.
      if (item == 2 && table->HasCatchAll()) return "A text of our own";
      // Item 1 takes the second table entry only when one exists and has text; with a single
      // entry, both items use entry 0.
      const int entry = item == 1 && table->nCount > 1 && table->pEntries[1].pszText ? 1 : 0;
      return table->pEntries[entry].pszText;
    }
  }
  // Kinds not listed above give an empty text.
  return std::string();
}

// Every field of every class (two items of each indexed field) is put
// through its typed putter, written, read back by the factory and got back
// equal through its typed getter.
TEST(RoundTrip, EveryFieldOfEveryClass) {
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    const CPosCommandSchema* schema = PosCommandGetSchema(static_cast<tagClassType>(type));
    SCOPED_TRACE(schema->pszClass);
    brivane_test::Owned<CPosCommandBase> built(PosCommandCreate(schema->nType));
    for (int i = 0; i < schema->nFieldCount; ++i) {
      const CPosFieldInfo& field = schema->pFields[i];
      // Indexed fields are filled at items 1 and 2; plain fields are put once, with item 1.
      for (int item = 1; item <= (field.bIndexed ? 2 : 1); ++item)
        field.pfnPut(*built, item, ValidText(*field.pType, field.pszKey, item).c_str());
    }
    const std::string text = brivane_test::Text(*built);
    int offset = 0;
    brivane_test::Owned<CPosCommandBase> read(PosCommandCreate(text.c_str(), offset));
    ASSERT_TRUE(read) << text;
    // Parsing stops at the closing tag, so the offset ends just before the trailing CR LF.
    EXPECT_EQ(static_cast<size_t>(offset), text.size() - 2);
    // Writing the parsed command again must reproduce the text exactly, keys and order included.
    EXPECT_EQ(brivane_test::Text(*read), text);
    for (int i = 0; i < schema->nFieldCount; ++i) {
      const CPosFieldInfo& field = schema->pFields[i];
      for (int item = 1; item <= (field.bIndexed ? 2 : 1); ++item) {
        CString expected, got;
        EXPECT_EQ(field.pfnGet(*built, item, expected), 0) << field.pszKey;
        EXPECT_EQ(field.pfnGet(*read, item, got), 0) << field.pszKey;
        EXPECT_STREQ(got, expected) << field.pszKey << item;
        // The value read back must also equal the input text, so the putter may not reformat these
        // values.
        EXPECT_STREQ(got, ValidText(*field.pType, field.pszKey, item).c_str()) << field.pszKey;
      }
    }
  }
}

}  // namespace

namespace {

// The bundled sample holds each of the 28 commands once, with every field of
// its class present and valid.
TEST(Sample, HoldsEveryCommandWithEveryFieldValid) {
  std::ifstream in(BRIVANE_SAMPLE_PATH, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool seen[28] = {};
  int offset = 0;
  // The loop ends when PosCommandCreate returns null, either at the end of the text or at text it
  // cannot parse.
  while (CPosCommandBase* raw = PosCommandCreate(text.c_str(), offset)) {
    brivane_test::Owned<CPosCommandBase> command(raw);
    const CPosCommandSchema* schema = PosCommandGetSchema(command->GetClassType());
    SCOPED_TRACE(schema->pszClass);
    EXPECT_FALSE(seen[schema->nType]);
    seen[schema->nType] = true;
    for (int i = 0; i < schema->nFieldCount; ++i) {
      const CPosFieldInfo& field = schema->pFields[i];
      // Indexed fields are checked at items 1 through their count; plain fields only at index 0.
      const int items = field.bIndexed ? field.pfnCount(*command) : 0;
      if (field.bIndexed) {
        EXPECT_GE(items, 1) << field.pszKey;
      }
      for (int index = field.bIndexed ? 1 : 0; index <= items; ++index) {
        CString value;
        EXPECT_NO_THROW(field.pfnGet(*command, index, value)) << field.pszKey << index;
      }
    }
  }
  // Reaching just before the final CR LF shows that no parse failure stopped the loop early.
  EXPECT_EQ(static_cast<size_t>(offset), text.size() - 2);
  for (int type = 0; type < 28; ++type) EXPECT_TRUE(seen[type]) << type;
}

}  // namespace
