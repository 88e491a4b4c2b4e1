// SPDX-License-Identifier: MIT
// Every field of every class read and written through the C interface,
// driven by the schema records; and the exception fields that failures
// carry into the error record.
#include <brivane/brivane_c.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "capi/CInterfaceTestSupport.h"

namespace {

using brivane_test::CCommand;
using brivane_test::Get;

// A number given as text ("99999.99") as its scaled integer.
unsigned long long Scaled(const char* text) {
  // Only digits are kept, so the decimal point drops out: "99999.99" becomes 9999999. A minus sign
  // would be dropped too.
  unsigned long long value = 0;
  for (const char* p = text; *p; ++p)
    if (*p >= '0' && *p <= '9') value = value * 10 + static_cast<unsigned>(*p - '0');
  return value;
}

// These are the kinds whose range CheckNumberRange exercises through the integer calls.
bool IsNumeric(const brv_field_info& field) {
  const std::string kind = field.kind;
  return kind == "short" || kind == "dword" || kind == "ulonglong" || kind == "decimal";
}

// A text the field takes, and the text its getter then gives.
std::pair<std::string, std::string> ValidText(const brv_field_info& field) {
  // Where the getter normalizes, the input differs from the output: a day with a leading blank
  // comes back zero-padded. A non-catch-all enum must accept its last listed text in upper case
  // and give it back as listed. A catch-all enum keeps any text. The text kind carries non-ASCII
  // bytes unchanged.
  const std::string kind = field.kind;
  if (kind == "text") return {"Shop \x93\xfa\x96\x7b 1", "Shop \x93\xfa\x96\x7b 1"};
  if (kind == "date") return {" 3/09/2009", "03/09/2009"};
  if (kind == "time") return {"07:05:00", "07:05:00"};
  if (kind == "enum" && field.catch_all) return {"Anything else", "Anything else"};
  if (kind == "enum") {
    // This assumes that an enum without catch_all lists at least one text.
    const std::string last = field.enum_texts[field.enum_count - 1];
    std::string upper = last;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return {upper, last};
  }
  // Numeric kinds take their max text and give it back unchanged.
  return {field.max, field.max};
}

// Puts a valid text into every field (item 2 of an indexed one) and checks
// what the getters give; returns the expected text by field.
std::vector<std::string> FillEveryField(brv_command* command, const brv_class_info& info) {
  std::vector<std::string> expected;
  for (int f = 0; f < info.field_count; ++f) {
    const brv_field_info& field = *brv_field(info.class_type, f);
    // Using item 2 leaves item 1 empty, so brv_count reading 2 below shows that it is not the
    // number of stored items.
    const int index = field.indexed ? 2 : 0;
    const auto text = ValidText(field);
    EXPECT_EQ(brv_put(command, field.name, index, text.first.c_str()), BRV_OK)
        << info.name << "." << field.name << ": " << brv_last_error()->message;
    EXPECT_EQ(Get(command, field.name, index), text.second) << info.name << "." << field.name;
    // An item's raw key is the wire key with the index appended, for example "PaperLength2". The
    // raw read must match the getter's normalized text, not the input, so brv_put stores the
    // normalized form.
    const std::string key = std::string(field.key) + (field.indexed ? "2" : "");
    EXPECT_EQ(brivane_test::Filled([&](char* buf, size_t size, size_t* needed) {
                return brv_get_raw(command, key.c_str(), buf, size, needed);
              }),
              text.second)
        << key;
    if (field.indexed) {
      int count = -1;
      EXPECT_EQ(brv_count(command, field.name, &count), BRV_OK);
      EXPECT_EQ(count, 2) << field.name;
    }
    expected.push_back(text.second);
  }
  return expected;
}

// The numbers at the ends of the field's range go in and come out again,
// and one step beyond each end is refused with the range in the record.
void CheckNumberRange(brv_command* command, const brv_field_info& field) {
  // Item 1 is a different item from item 2, which FillEveryField filled.
  const int index = field.indexed ? 1 : 0;
  // The bounds are scaled integers in the field's smallest unit: "0.00" to "99999.99" becomes 0 to
  // 9999999, matching what brv_put_uint and brv_put_int take.
  const unsigned long long low = Scaled(field.min), high = Scaled(field.max);
  unsigned long long value = 0;
  EXPECT_EQ(brv_put_uint(command, field.name, index, high), BRV_OK) << field.name;
  EXPECT_EQ(brv_get_uint(command, field.name, index, &value), BRV_OK) << field.name;
  EXPECT_EQ(value, high) << field.name;
  long long signedValue = 0;
  EXPECT_EQ(brv_put_int(command, field.name, index, static_cast<long long>(low)), BRV_OK);
  EXPECT_EQ(brv_get_int(command, field.name, index, &signedValue), BRV_OK) << field.name;
  EXPECT_EQ(signedValue, static_cast<long long>(low)) << field.name;

  // One past the top is refused. The error record carries the exception name, the field's key
  // without an index, and the schema's min and max texts.
  EXPECT_EQ(brv_put_uint(command, field.name, index, high + 1), BRV_BAD_VALUE) << field.name;
  const brv_error& error = *brv_last_error();
  EXPECT_STREQ(error.exception, "CTypeChangeException");
  EXPECT_STREQ(error.key, field.key);  // a type failure names the field, never the item
  EXPECT_STREQ(error.min, field.min);
  EXPECT_STREQ(error.max, field.max);
  // low - 1 is computed as signed, so for a low of 0 it is -1 and falls below the range instead of
  // wrapping. Reading the item again must still give low.
  EXPECT_EQ(brv_put_int(command, field.name, index, static_cast<long long>(low) - 1),
            BRV_BAD_VALUE);
  EXPECT_EQ(brv_get_int(command, field.name, index, &signedValue), BRV_OK);
  EXPECT_EQ(signedValue, static_cast<long long>(low)) << "a refused number changes nothing";
}

// The registry holds 28 classes with types 0 to 27, each matching its record's class_type. Each
// new command is filled field by field, written out, parsed back and read again. The range checks
// run on the parsed copy.
TEST(Fields, EveryFieldOfEveryClassWritesReadsAndTravels) {
  ASSERT_EQ(brv_class_count(), 28);
  for (int type = 0; type < brv_class_count(); ++type) {
    const brv_class_info& info = *brv_class(type);
    ASSERT_EQ(info.class_type, type);
    CCommand command = brivane_test::NewCommand(type);
    EXPECT_STREQ(brv_command_tag(command.get()), info.tag);
    EXPECT_EQ(brv_command_class_type(command.get()), type);
    const std::vector<std::string> expected = FillEveryField(command.get(), info);

    // Written out and parsed back, every field reads the same.
    CCommand back = brivane_test::ParseOne(brivane_test::Text(command.get()));
    ASSERT_NE(back, nullptr);
    for (int f = 0; f < info.field_count; ++f) {
      const brv_field_info& field = *brv_field(type, f);
      EXPECT_EQ(Get(back.get(), field.name, field.indexed ? 2 : 0), expected[f]) << field.name;
      if (IsNumeric(field)) CheckNumberRange(back.get(), field);
    }
  }
}

TEST(Fields, EveryFieldOfANewCommandIsMissing) {
  for (int type = 0; type < brv_class_count(); ++type) {
    CCommand command = brivane_test::NewCommand(type);
    for (int f = 0; f < brv_class(type)->field_count; ++f) {
      const brv_field_info& field = *brv_field(type, f);
      brv_status status = BRV_OK;
      // Item 7 is never stored. The record names the full item key, unlike type failures, which
      // name only the field.
      Get(command.get(), field.name, field.indexed ? 7 : 0, &status);
      EXPECT_EQ(status, BRV_MISSING) << field.name;
      const std::string key = std::string(field.key) + (field.indexed ? "7" : "");
      EXPECT_EQ(brv_last_error()->key, key);
      EXPECT_STREQ(brv_last_error()->exception, "CPosFindException");
    }
  }
}

// A field can be named by its accessor name or its key, in any case. An item key such as
// "ProductOutput1" is not a field name for brv_get, which gives BRV_NO_FIELD.
TEST(Fields, NamesAreAccessorNamesOrKeysInAnyCase) {
  CCommand command = brivane_test::NewCommand(16);  // CNotifyOrderUpdate
  CCommand update = brivane_test::NewCommand(2);    // CUpdatePCP
  EXPECT_EQ(brv_put(command.get(), "sequencenumber", 0, "12"), BRV_OK);
  EXPECT_EQ(Get(command.get(), "SEQUENCENUMBER"), "12");
  EXPECT_EQ(brv_put(update.get(), "PCPOrderNumber", 0, "77"), BRV_OK);
  EXPECT_EQ(Get(update.get(), "VU+OrderNumber"), "77");
  brv_status status = BRV_OK;
  Get(command.get(), "ProductOutput1", 0, &status);
  EXPECT_EQ(status, BRV_NO_FIELD) << "an item is named by field and index";
}

// Each refused call mismatches kind or index: an integer call on a non-numeric field, brv_count on
// a field without items, index 1 on a field without items, index 0 or -1 on an indexed field. Item
// 0 stays reachable through brv_get_raw under its key, and brv_count ignores it, giving 0.
TEST(Fields, KindsAndIndexesThatDoNotFitAreBadArguments) {
  CCommand command = brivane_test::ParseOne(
      "[NotifyOrderUpdate]#Host=pos#SequenceNumber=5#ProductOutput0=4x6#[NotifyOrderUpdate]");
  long long number = 0;
  int count = 0;
  brv_status status = BRV_OK;
  EXPECT_EQ(brv_get_int(command.get(), "Host", 0, &number), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_put_int(command.get(), "OrderOrigin", 0, 1), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brv_count(command.get(), "SequenceNumber", &count), BRV_BAD_ARGUMENT);
  Get(command.get(), "SequenceNumber", 1, &status);
  EXPECT_EQ(status, BRV_BAD_ARGUMENT);
  Get(command.get(), "ProductOutput", 0, &status);
  EXPECT_EQ(status, BRV_BAD_ARGUMENT) << "item 0 is read by its key";
  EXPECT_EQ(brv_put(command.get(), "ProductOutput", -1, "4x6"), BRV_BAD_ARGUMENT);
  EXPECT_EQ(brivane_test::Filled([&](char* buf, size_t size, size_t* needed) {
              return brv_get_raw(command.get(), "productoutput0", buf, size, needed);
            }),
            "4x6");
  EXPECT_EQ(brv_count(command.get(), "ProductOutput", &count), BRV_OK);
  EXPECT_EQ(count, 0);
}

// brv_indexes lists the stored items whose index is 1 or more, in ascending order. The stored 7,
// 2, 0, -1 and 2147483647 give 2, 7 and 2147483647. count is always the full total, 3, even when
// size is smaller, and only the first size entries are written. A field without items is a bad
// argument and sets count to 0. So is a NULL array with a nonzero size.
TEST(Fields, IndexesAreTheItemsStoredFromOneUp) {
  CCommand command = brivane_test::ParseOne(
      "[AscRequestClickCounts]#ProductOutput7=a#ProductOutput2=b#ProductOutput0=c"
      "#ProductOutput-1=d#ProductOutput2147483647=e#Count3=1#[AscRequestClickCounts]");
  size_t count = 99;
  EXPECT_EQ(brv_indexes(command.get(), "ProductOutput", nullptr, 0, &count), BRV_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 3u);
  int indexes[4] = {0, 0, 0, -5};
  EXPECT_EQ(brv_indexes(command.get(), "ProductOutput", indexes, 2, &count), BRV_BUFFER_TOO_SMALL);
  EXPECT_EQ(indexes[0], 2);
  EXPECT_EQ(indexes[1], 7);
  EXPECT_EQ(indexes[2], 0) << "nothing written past size";
  EXPECT_EQ(brv_indexes(command.get(), "ProductOutput", indexes, 4, &count), BRV_OK);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(indexes[2], 2147483647);
  EXPECT_EQ(indexes[3], -5);
  EXPECT_EQ(brv_indexes(command.get(), "Count", indexes, 4, &count), BRV_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(indexes[0], 3);
  EXPECT_EQ(brv_indexes(command.get(), "StoreNumber", indexes, 4, &count), BRV_BAD_ARGUMENT);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(brv_indexes(command.get(), "ProductOutput", nullptr, 1, &count), BRV_BAD_ARGUMENT);
}

// The record of a failed getter, field by field.
struct Failure {
  // An empty string stands for a record field that this failure leaves empty.
  const char* text;
  const char* field;
  int index;
  brv_status status;
  const char* exception;
  const char* key;
  const char* data;
  const char* type;
  const char* min;
  const char* max;
  const char* className;
  const char* tag;
};

// A range failure carries the type and its min and max. The time failure carries the type but no
// range. A failure to find the value in a list carries the class and tag but no type. That failure
// on an indexed item names the item key ("PaperFinish3"), while a range failure on an indexed item
// names only the field ("NumberOfOutput").
TEST(Fields, FailuresCarryTheExceptionsFields) {
  const Failure failures[] = {
      {"[QuitProcess]#SequenceNumber=0#[QuitProcess]", "SequenceNumber", 0, BRV_BAD_VALUE,
       "CTypeChangeException", "SequenceNumber", "0", "DWORD", "1", "999999", "", ""},
      {"[MiniLabStatus]#StatusTime=24:00:00#[MiniLabStatus]", "StatusTime", 0, BRV_BAD_VALUE,
       "CTypeChangeException", "StatusTime", "24:00:00", "CPosTimeData", "", "", "", ""},
      {"[MiniLabStatus]#PrinterReady=Maybe#[MiniLabStatus]", "PrinterReady", 0, BRV_NOT_IN_LIST,
       "CTagFindException", "PrinterReady", "Maybe", "", "", "", "CPosYesNo", "tagYesNo"},
      {"[NotifyMediaConsumption]#PaperFinish3=Shiny#[NotifyMediaConsumption]", "PaperFinish", 3,
       BRV_NOT_IN_LIST, "CTagFindException", "PaperFinish3", "Shiny", "", "", "", "CPosPaperFinish",
       "tagPaperFinish"},
      {"[NotifyOrderUpdate]#NumberOfOutput3=40000#[NotifyOrderUpdate]", "NumberOfOutput", 3,
       BRV_BAD_VALUE, "CTypeChangeException", "NumberOfOutput", "40000", "short", "0", "32767", "",
       ""},
  };
  for (const Failure& f : failures) {
    CCommand command = brivane_test::ParseOne(f.text);
    brv_status status = BRV_OK;
    Get(command.get(), f.field, f.index, &status);
    EXPECT_EQ(status, f.status) << f.text;
    const brv_error& e = *brv_last_error();
    EXPECT_EQ(e.status, f.status);
    EXPECT_STREQ(e.exception, f.exception) << f.text;
    EXPECT_STREQ(e.key, f.key) << f.text;
    EXPECT_STREQ(e.data, f.data) << f.text;
    EXPECT_STREQ(e.type, f.type) << f.text;
    EXPECT_STREQ(e.min, f.min) << f.text;
    EXPECT_STREQ(e.max, f.max) << f.text;
    EXPECT_STREQ(e.class_name, f.className) << f.text;
    EXPECT_STREQ(e.tag, f.tag) << f.text;
    // Every message must quote the offending data.
    EXPECT_NE(std::string(e.message).find(f.data), std::string::npos) << e.message;
  }
}

// A missing key reports the function where the lookup happened, a non-empty file and a positive
// line, with no data.
TEST(Fields, AMissingKeyNamesWhereItWasLookedFor) {
  CCommand command = brivane_test::NewCommand(18);
  brv_status status = BRV_OK;
  Get(command.get(), "SequenceNumber", 0, &status);
  EXPECT_EQ(status, BRV_MISSING);
  const brv_error& e = *brv_last_error();
  EXPECT_STREQ(e.exception, "CPosFindException");
  EXPECT_STREQ(e.key, "SequenceNumber");
  EXPECT_STREQ(e.function, "CParamStringArray::GetData");
  EXPECT_NE(e.file[0], '\0');
  EXPECT_GT(e.line, 0);
  EXPECT_STREQ(e.data, "");
}

// An empty value reads as "" through the text getter. The integer getter gives BRV_EMPTY, leaves
// number at 42 and records CGetNullData for the CPosDword class. Putting "" is accepted and writes
// the key with nothing after "=".
TEST(Fields, EmptyValuesAreEmptyTextButNoNumber) {
  CCommand quit = brivane_test::ParseOne("[QuitProcess]#SequenceNumber=#[QuitProcess]");
  brv_status status = BRV_INTERNAL;
  EXPECT_EQ(Get(quit.get(), "SequenceNumber", 0, &status), "");
  EXPECT_EQ(status, BRV_OK);
  long long number = 42;
  EXPECT_EQ(brv_get_int(quit.get(), "SequenceNumber", 0, &number), BRV_EMPTY);
  EXPECT_EQ(number, 42);
  EXPECT_STREQ(brv_last_error()->exception, "CGetNullData");
  EXPECT_STREQ(brv_last_error()->class_name, "CPosDword");
  EXPECT_STREQ(brv_last_error()->key, "SequenceNumber");
  EXPECT_EQ(brv_put(quit.get(), "SequenceNumber", 0, ""), BRV_OK);
  EXPECT_EQ(brivane_test::Text(quit.get()), "[QuitProcess]#SequenceNumber=#[QuitProcess]\r\n");
}

TEST(Fields, PuttersRefuseWhatTheGettersWouldAndChangeNothing) {
  CCommand command = brivane_test::ParseOne("[ReleaseOrder]#Host=pos#[ReleaseOrder]");
  struct Refusal {
    const char* field;
    const char* text;
    brv_status status;
    const char* type;
  };
  // "#" and an embedded tag are refused in text because they frame the written form. 1000000 is
  // above SequenceNumber's maximum, "12a" is not a number, and "Perhaps" is not in IsReorder's
  // list, which records no type. The record's data is always the refused text.
  const Refusal refusals[] = {
      {"Host", "pos#1", BRV_BAD_VALUE, "CString"},
      {"Host", "a[ReleaseOrder]b", BRV_BAD_VALUE, "CString"},
      {"SequenceNumber", "1000000", BRV_BAD_VALUE, "DWORD"},
      {"RequestNumber", "12a", BRV_BAD_VALUE, "ULONGLONG"},
      {"IsReorder", "Perhaps", BRV_NOT_IN_LIST, ""},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(brv_put(command.get(), r.field, 0, r.text), r.status) << r.field << "=" << r.text;
    EXPECT_STREQ(brv_last_error()->type, r.type);
    EXPECT_STREQ(brv_last_error()->data, r.text);
  }
  // After every refusal the command's text is the same as when it was parsed.
  EXPECT_EQ(brivane_test::Text(command.get()), "[ReleaseOrder]#Host=pos#[ReleaseOrder]\r\n");
}

// 9999999999999999999 is above the largest long long (9223372036854775807), so brv_get_int refuses
// it and brv_get_uint reads it.
TEST(Fields, NumbersBeyondLongLongNeedTheUnsignedCalls) {
  CCommand command = brivane_test::NewCommand(16);
  EXPECT_EQ(brv_put(command.get(), "RequestNumber", 0, "9999999999999999999"), BRV_OK);
  long long number = 0;
  EXPECT_EQ(brv_get_int(command.get(), "RequestNumber", 0, &number), BRV_BAD_VALUE);
  unsigned long long big = 0;
  EXPECT_EQ(brv_get_uint(command.get(), "RequestNumber", 0, &big), BRV_OK);
  EXPECT_EQ(big, 9999999999999999999ULL);
  CCommand media = brivane_test::NewCommand(10);
  // A decimal's integer form counts hundredths: 1250 reads as "12.50", and "0.05" reads back as 5.
  EXPECT_EQ(brv_put_int(media.get(), "PaperLength", 1, 1250), BRV_OK);
  EXPECT_EQ(Get(media.get(), "PaperLength", 1), "12.50");
  EXPECT_EQ(brv_put(media.get(), "PaperLength", 2, "0.05"), BRV_OK);
  EXPECT_EQ(brv_get_int(media.get(), "PaperLength", 2, &number), BRV_OK);
  EXPECT_EQ(number, 5);
}

// Each thread has its own error record. A new thread starts at BRV_OK, and its failure leaves this
// thread's record alone. brv_last_error gives the same pointer on every call, and a later success
// clears status, message and key through that pointer.
TEST(ErrorRecord, IsPerThreadAndResetBySuccess) {
  CCommand command = brivane_test::NewCommand(18);
  long long number = 0;
  EXPECT_EQ(brv_get_int(command.get(), "SequenceNumber", 0, &number), BRV_MISSING);
  std::thread other([] {
    EXPECT_EQ(brv_last_error()->status, BRV_OK);
    int type = 0;
    EXPECT_EQ(brv_class_find("NoSuchClass", &type), BRV_NO_CLASS);
  });
  other.join();
  const brv_error* error = brv_last_error();
  EXPECT_EQ(error->status, BRV_MISSING);
  EXPECT_EQ(brv_last_error(), error) << "asking changes nothing";
  EXPECT_STREQ(brv_last_error()->key, "SequenceNumber");
  EXPECT_EQ(brv_put_int(command.get(), "SequenceNumber", 0, 3), BRV_OK);
  EXPECT_EQ(error->status, BRV_OK);
  EXPECT_STREQ(error->message, "");
  EXPECT_STREQ(error->key, "");
}

}  // namespace
