// SPDX-License-Identifier: MIT
// GetIndexes accessors: the items stored for each indexed field, through
// the classes and through the schema.
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "CommandTestSupport.h"

namespace {

using brivane_test::Make;
using brivane_test::Parse;
using Indexes = std::vector<int>;

// Every indexed field of every class walks the items stored under its own
// key, in any case and with any index, and each reads without
// CPosFindException.
TEST(Indexes, EveryIndexedFieldWalksItsOwnItems) {
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    const CPosCommandSchema* schema = PosCommandGetSchema(static_cast<tagClassType>(type));
    for (int f = 0; f < schema->nFieldCount; ++f) {
      const CPosFieldInfo& field = schema->pFields[f];
      SCOPED_TRACE(std::string(schema->pszClass) + " " + field.pszName);
      if (!field.bIndexed) {
        EXPECT_EQ(field.pfnIndexes, nullptr);
        continue;
      }
      std::string upper = field.pszKey;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::string body = upper + "7=x#" + field.pszKey + "-1=x#" + field.pszKey + "0=x#" +
                               field.pszKey + "2147483647=x#" + field.pszKey + "#";
      const std::string text = std::string(schema->pszTag) + "#" + body + schema->pszTag;
      int offset = 0;
      brivane_test::Owned<CPosCommandBase> command(PosCommandCreate(text.c_str(), offset));
      ASSERT_NE(command, nullptr);
      const Indexes indexes = field.pfnIndexes(*command);
      EXPECT_EQ(indexes, (Indexes{-1, 0, 7, 2147483647}));
      for (const int index : indexes) {
        CString value;
        try {
          field.pfnGet(*command, index, value);
        } catch (const CPosFindException& e) {
          ADD_FAILURE() << e.m_strKey;
        } catch (...) {
          // "x" need not be a value of the field's type.
        }
      }
    }
  }
}

// Fields whose keys begin alike, and a plain field beside an indexed one of
// the same name, keep their items apart.
TEST(Indexes, FieldsWithTheSamePrefixKeepTheirItemsApart) {
  auto consumption = Parse<CNotifyMediaConsumption>(
      "MediaCount3=1#Media2=DVD#MediaCount1=2#Media1=DVD#MediaCount=4#Media01=CD#");
  EXPECT_EQ(consumption->GetIndexesMedia(), (Indexes{1, 2}));
  EXPECT_EQ(consumption->GetIndexesMediaCount(), (Indexes{1, 3}));

  auto completion = Parse<CNotifyOrderCompletion>("Finish=Matte#Finish2=Foil#");
  EXPECT_EQ(completion->GetIndexesFinish(), Indexes{2});
  EXPECT_EQ(Parse<CNotifyOrderCompletion>("Finish=Matte#")->GetIndexesFinish(), Indexes{});
}

// What puts store is what the walk finds; GetMaxNum is only the highest.
TEST(Indexes, PutItemsAreWalkedWhateverTheHighestIndex) {
  auto counts = Make<CAscRequestClickCounts>();
  counts->PutCount(2147483647, 5);
  counts->PutCount(-3, 1);
  counts->PutProductOutput(1, CPosProductOutput::Size4x6);
  EXPECT_EQ(counts->GetIndexesCount(), (Indexes{-3, 2147483647}));
  EXPECT_EQ(counts->GetIndexesProductOutput(), Indexes{1});
  EXPECT_EQ(counts->GetMaxNumCount(), 2147483647);
}

}  // namespace
