// SPDX-License-Identifier: MIT
// Code page 932 to and from UTF-8: the C++ declarations of CodePage.h and
// the C interface's two conversions over them.
#include <brivane/CodePage.h>
#include <brivane/brivane_c.h>
#include <gtest/gtest.h>

#include <string>

#include "capi/CInterfaceTestSupport.h"

namespace {

std::string ToUtf8(const std::string& cp932, brv_status* status = nullptr) {
  return brivane_test::Filled(
      [&](char* buf, size_t size, size_t* needed) {
        return brv_cp932_to_utf8(cp932.data(), cp932.size(), buf, size, needed);
      },
      status);
}

std::string ToCp932(const std::string& utf8, brv_status* status = nullptr) {
  return brivane_test::Filled(
      [&](char* buf, size_t size, size_t* needed) {
        return brv_utf8_to_cp932(utf8.data(), utf8.size(), buf, size, needed);
      },
      status);
}

const std::string kReplacement = "\xef\xbf\xbd";

TEST(CodePage, ConvertsToUtf8AndMarksEachBadByte) {
  struct Case {
    std::string cp932;
    std::string utf8;
    size_t firstBad;  // PosCp932ToUtf8's answer
  };
  const Case cases[] = {
      {"Host=pos~\\", "Host=pos~\\", 10},
      {"\xb1\xdd", "\xef\xbd\xb1\xef\xbe\x9d", 2},  // half-width katakana
      {"\x93\xfa\x96\x7b\x8c\xea", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6},  // 日本語
      {"\x81\x60", "\xef\xbd\x9e", 2},                                          // Windows' own ～
      {std::string("a\0b", 3), std::string("a\0b", 3), 3},  // NUL is a character
      {"\x80"
       "a\xa0\xfd\xfe\xff",
       kReplacement + "a" + kReplacement + kReplacement + kReplacement + kReplacement, 0},
      {"ab\x93", "ab" + kReplacement, 2},     // lead byte at the end
      {"\x81 x", kReplacement + " x", 0},     // lead byte, no trail
      {"\x85\x40!", kReplacement + "@!", 0},  // unassigned pair
  };
  for (const Case& c : cases) {
    brv_status status = BRV_INTERNAL;
    EXPECT_EQ(ToUtf8(c.cp932, &status), c.utf8) << testing::PrintToString(c.cp932);
    EXPECT_EQ(status, BRV_OK);
    std::string out = "kept:";
    EXPECT_EQ(PosCp932ToUtf8(c.cp932.data(), c.cp932.size(), out), c.firstBad);
    EXPECT_EQ(out, "kept:" + c.utf8);
  }
}

TEST(CodePage, ConvertsFromUtf8AndRefusesWhatItLacks) {
  struct Case {
    std::string utf8;
    std::string cp932;  // what converts before the stop
    size_t stop;        // PosUtf8ToCp932's answer
  };
  const Case cases[] = {
      {"\xe6\x97\xa5 \xef\xbd\xb1", "\x93\xfa \xb1", 7},
      {"\xe2\x89\x92", "\x81\xe0", 3},  // ≒ has two forms: Windows writes the first
      {"\xe2\x85\xb0", "\xfa\x40", 3},  // ⅰ has two: Windows writes the IBM one
      {"a\xc2\xa5", "a", 1},            // ¥ has no form (0x5C is the backslash)
      {"\xf0\x9f\x98\x80", "", 0},      // beyond the BMP
      {"\xc0\x80", "", 0},              // overlong NUL
      {"x\xed\xa0\x80", "x", 1},        // a surrogate
      {"\xe6\x97", "", 0},              // cut short
      {"\xef\xbf\xbd", "", 0},          // U+FFFD itself
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(PosUtf8ToCp932(c.utf8.data(), c.utf8.size(), out), c.stop)
        << testing::PrintToString(c.utf8);
    EXPECT_EQ(out, c.cp932);
    brv_status status = BRV_INTERNAL;
    const std::string converted = ToCp932(c.utf8, &status);
    EXPECT_EQ(status, c.stop == c.utf8.size() ? BRV_OK : BRV_BAD_VALUE);
    if (status == BRV_OK) {
      EXPECT_EQ(converted, c.cp932);
    } else {
      EXPECT_NE(std::string(brv_last_error()->message).find(std::to_string(c.stop)),
                std::string::npos);
    }
  }
}

// Every double-byte character decodes to a code point whose own form
// decodes to the same code point: conversion there and back is stable.
TEST(CodePage, EveryCharacterTravelsThereAndBack) {
  int characters = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!PosIsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char32_t point = 0;
      const size_t n = PosCp932Decode(pair, 2, point);
      if (n == 0) continue;
      ASSERT_EQ(n, 2u) << std::hex << lead << " " << trail;
      ++characters;
      char form[2];
      const size_t length = PosCp932Encode(point, form);
      ASSERT_EQ(length, 2u) << std::hex << point;
      char32_t again = 0;
      ASSERT_EQ(PosCp932Decode(form, 2, again), 2u);
      ASSERT_EQ(again, point);
    }
  }
  // JIS X 0208 alone has 6879 characters; code page 932 adds NEC's and IBM's.
  EXPECT_GT(characters, 7000);
}

TEST(CodePage, DecodesOneCharacterWithinItsLength) {
  char32_t point = 0;
  EXPECT_EQ(PosCp932Decode("\x93\xfa", 1, point), 0u) << "the trail byte lies beyond";
  EXPECT_EQ(PosCp932Decode("", 0, point), 0u);
  EXPECT_EQ(point, 0u);
  EXPECT_EQ(PosCp932Decode("\x93\xfa", 2, point), 2u);
  EXPECT_EQ(point, 0x65E5u);
  char form[2] = {'x', 'x'};
  EXPECT_EQ(PosCp932Encode(0xA5, form), 0u);
  EXPECT_EQ(form[0], 'x');
  EXPECT_EQ(PosCp932Encode(0, form), 1u);
  EXPECT_EQ(form[0], '\0');
}

}  // namespace
