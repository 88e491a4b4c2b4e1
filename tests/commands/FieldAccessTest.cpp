// SPDX-License-Identifier: MIT
// The putters' shortcuts: which canonical texts go out as they stand. Every
// other text takes the general way, whose refusals the put rule's tests hold.
#include <gtest/gtest.h>

#include <cstring>

#include "commands/FieldAccess.h"

namespace {

TEST(CanonicalTexts, OnlyTextsThatGoOutAsTheyStandAndReadBackAsThemselves) {
  static const CPosEnumEntry kEntries[] = {
      {0, "Yes"},  {1, "YES"},  // read back as 0: the first entry takes it
      {2, " Pad"}, {3, "Pad\x10"}, {4, "a#b"}, {5, "a[b"}, {6, ""}, {7, "Fine"}, {8, nullptr},
  };
  const CPosEnumTable table = {"CTest", "tagTest", kEntries, 9};
  const brivane::CanonicalTexts texts(table);
  const struct {
    int value;
    const char* tag;
    const char* expected;
  } rows[] = {
      {0, "[T]", "Yes"},
      {1, "[T]", nullptr},
      {2, "[T]", nullptr},
      {3, "[T]", nullptr},
      {4, "[T]", nullptr},
      {5, "[T]", nullptr},
      {6, "[T]", nullptr},
      {7, "[T]", "Fine"},
      {8, "[T]", nullptr},
      {9, "[T]", nullptr},
      {-1, "[T]", nullptr},
      {7, "Fi", nullptr},  // a tag that does not start with "[" might be in any text
  };
  for (const auto& row : rows) {
    const brivane::StoredText text = texts.Sendable(row.value, row.tag);
    if (row.expected) {
      EXPECT_STREQ(text.text, row.expected) << row.value;
      EXPECT_EQ(text.length, std::strlen(row.expected)) << row.value;
    } else {
      EXPECT_EQ(text.text, nullptr) << row.value;
    }
  }
}

}  // namespace
