// SPDX-License-Identifier: MIT
// The C interface's contracts that hold for every function: NULL pointers,
// buffer sizes, names and versions, classes and files.
#include <brivane/brivane_c.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "capi/CInterfaceTestSupport.h"

namespace {

using brivane_test::CCommand;

// The string must read MAJOR.MINOR.PATCH and the number must be MAJOR*10000 + MINOR*100 + PATCH,
// so parts 1, 2 and 3 would give the number 10203.
TEST(Version, MatchesTheHeader) {
  EXPECT_EQ(brv_version_number(), static_cast<unsigned>(BRV_VERSION_NUMBER));
  EXPECT_STREQ(brv_version_string(), BRV_VERSION_STRING);
  const std::string parts = std::to_string(BRV_VERSION_MAJOR) + "." +
                            std::to_string(BRV_VERSION_MINOR) + "." +
                            std::to_string(BRV_VERSION_PATCH);
  EXPECT_EQ(parts, BRV_VERSION_STRING);
  EXPECT_EQ(BRV_VERSION_NUMBER,
            BRV_VERSION_MAJOR * 10000 + BRV_VERSION_MINOR * 100 + BRV_VERSION_PATCH);
}

// The loop assumes the statuses run without gaps from BRV_OK to BRV_INTERNAL. Each must have its
// own name beginning "BRV_". Values outside the loop's range, such as 16 or -1, get an empty
// string rather than NULL, which EXPECT_STREQ would tell apart.
TEST(StatusNames, NameEveryStatusOnce) {
  std::set<std::string> names;
  for (int s = BRV_OK; s <= BRV_INTERNAL; ++s) {
    const std::string name = brv_status_name(static_cast<brv_status>(s));
    EXPECT_EQ(name.compare(0, 4, "BRV_"), 0) << s;
    names.insert(name);
  }
  // The set drops duplicates, so two statuses sharing a name would leave fewer than 16 entries.
  EXPECT_EQ(names.size(), 16u);
  EXPECT_STREQ(brv_status_name(BRV_OK), "BRV_OK");
  EXPECT_STREQ(brv_status_name(BRV_BUFFER_TOO_SMALL), "BRV_BUFFER_TOO_SMALL");
  EXPECT_STREQ(brv_status_name(BRV_INTERNAL), "BRV_INTERNAL");
  EXPECT_STREQ(brv_status_name(static_cast<brv_status>(16)), "");
  EXPECT_STREQ(brv_status_name(static_cast<brv_status>(-1)), "");
}

// Lookup takes the class name, the bracketed tag or the bare tag, in any case. Class 8 shows that
// the class name and the tag text may differ. A tag with only its closing bracket, or an empty
// string, gives BRV_NO_CLASS, and `type` must still read -1 afterwards.
TEST(Classes, FoundByNameTagOrBareTagInAnyCase) {
  struct Case {
    const char* name;
    brv_status status;
    int type;
  };
  const Case cases[] = {{"CQuitProcess", BRV_OK, 18},       {"[QuitProcess]", BRV_OK, 18},
                        {"quitprocess", BRV_OK, 18},        {"[ASCSETORDERINFO]", BRV_OK, 27},
                        {"UpdateVU+Usage", BRV_OK, 8},      {"CUpdatePCPUsage", BRV_OK, 8},
                        {"QuitProcess]", BRV_NO_CLASS, -1}, {"", BRV_NO_CLASS, -1}};
  for (const Case& c : cases) {
    int type = -1;
    EXPECT_EQ(brv_class_find(c.name, &type), c.status) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

// brv_class gives NULL outside the registry's types, and brv_field gives NULL for a negative field
// index, an index past the class's fields, or an unknown class.
TEST(Classes, RecordsExistForTheRegistryOnly) {
  EXPECT_EQ(brv_class(-1), nullptr);
  EXPECT_EQ(brv_class(28), nullptr);
  EXPECT_STREQ(brv_class(27)->name, "CAscSetOrderInfo");
  EXPECT_STREQ(brv_class(2)->tag, "[UpdateVU+]");
  EXPECT_EQ(brv_field(18, 2), nullptr);
  EXPECT_EQ(brv_field(18, -1), nullptr);
  EXPECT_EQ(brv_field(28, 0), nullptr);
  // enum_texts is NULL-terminated: the entry at enum_count is NULL.
  const brv_field_info& result = *brv_field(19, 2);
  EXPECT_STREQ(result.name, "Result");
  EXPECT_STREQ(result.kind, "enum");
  EXPECT_STREQ(result.enum_class, "CPosResult");
  EXPECT_EQ(result.enum_count, 1);
  EXPECT_STREQ(result.enum_texts[0], "0: Success");
  EXPECT_EQ(result.enum_texts[1], nullptr);
  EXPECT_EQ(result.catch_all, 1);
  // The decimal's bounds 0 and 9999999 are counted in hundredths, because the field has two
  // places, so its min and max texts read "0.00" and "99999.99".
  const brv_field_info& length = *brv_field(10, 6);
  EXPECT_STREQ(length.name, "PaperLength");
  EXPECT_STREQ(length.type, "CPosDecimal<0, 9999999, -1, 2, 0>");
  EXPECT_STREQ(length.min, "0.00");
  EXPECT_STREQ(length.max, "99999.99");
  EXPECT_EQ(length.places, 2);
  EXPECT_EQ(length.indexed, 1);
  // key is the text used on the wire and name is the accessor's; this field shows that the two can
  // differ.
  EXPECT_STREQ(brv_field(2, 6)->key, "VU+OrderNumber");
  EXPECT_STREQ(brv_field(2, 6)->name, "PCPOrderNumber");
}

// out starts as a non-NULL dummy (the address of `type`), so reading NULL afterwards proves that
// each failed call wrote it.
TEST(Commands, NewTakesTheRegistrysTypesOnly) {
  for (int type : {-1, 28, 1 << 30}) {
    brv_command* out = reinterpret_cast<brv_command*>(&type);
    EXPECT_EQ(brv_command_new(type, &out), BRV_NO_CLASS);
    EXPECT_EQ(out, nullptr);
  }
  CCommand command = brivane_test::NewCommand(19);
  // A new command with no fields writes only its opening tag, "#", its closing tag and CRLF.
  EXPECT_EQ(brivane_test::Text(command.get()), "[AscQuitProcess]#[AscQuitProcess]\r\n");
  // A NULL command is accepted by these three calls: free does nothing, the class type is -1 and
  // the tag is NULL.
  brv_command_free(nullptr);
  EXPECT_EQ(brv_command_class_type(nullptr), -1);
  EXPECT_EQ(brv_command_tag(nullptr), nullptr);
}

// The saved file holds brv_command_write's text plus one trailing NUL byte. A path inside a
// directory that does not exist gives BRV_IO.
TEST(Commands, SaveFileWritesTheTextAndItsNul) {
  const char* temp = std::getenv("TEMP");
  ASSERT_NE(temp, nullptr) << "CTest sets TEMP";
  CCommand command = brivane_test::ParseOne("[QuitProcess]#SequenceNumber=5#[QuitProcess]");
  const std::string path = std::string(temp) + "/capi_saved.txt";
  EXPECT_EQ(brv_command_save_file(command.get(), path.c_str()), BRV_OK);
  EXPECT_EQ(brivane_test::ReadFile(path), brivane_test::Text(command.get()) + std::string(1, '\0'));
  std::remove(path.c_str());
  const std::string nowhere = std::string(temp) + "/no/such/dir/file.txt";
  EXPECT_EQ(brv_command_save_file(command.get(), nowhere.c_str()), BRV_IO);
}

// Every pointer a function requires, given as NULL, is a bad argument, found
// before the other arguments are looked at.
TEST(Arguments, EveryRequiredNullIsABadArgument) {
  CCommand owned = brivane_test::NewCommand(18);
  brv_command* c = owned.get();
  const char text[] = "[QuitProcess]#[QuitProcess]";
  size_t offset = 0, n = 0;
  brv_command* out = nullptr;
  int number = 0;
  long long value = 0;
  unsigned long long uvalue = 0;
  char buf[8];
  // Names such as "NoSuchField" would fail with BRV_NO_FIELD if they were looked up, so
  // BRV_BAD_ARGUMENT here shows that the NULL check comes first. The NULL-buffer cases pass size
  // 8, because a NULL buffer with size 0 is the size query that the Buffers tests allow. For the
  // same reason brv_indexes is given a NULL array with size 0 and is tested only on its other
  // pointers.
  const std::vector<std::function<brv_status()>> calls = {
      [&] { return brv_parse(nullptr, 27, &offset, &out); },
      [&] { return brv_parse(text, 27, nullptr, &out); },
      [&] { return brv_parse(text, 27, &offset, nullptr); },
      [&] { return brv_command_new(18, nullptr); },
      [&] { return brv_class_find(nullptr, &number); },
      [&] { return brv_class_find("QuitProcess", nullptr); },
      [&] { return brv_get(nullptr, "NoSuchField", 0, buf, sizeof buf, &n); },
      [&] { return brv_get(c, nullptr, 0, buf, sizeof buf, &n); },
      [&] { return brv_get(c, "NoSuchField", 0, nullptr, 8, &n); },
      [&] { return brv_get_int(nullptr, "NoSuchField", 0, &value); },
      [&] { return brv_get_int(c, nullptr, 0, &value); },
      [&] { return brv_get_int(c, "NoSuchField", 0, nullptr); },
      [&] { return brv_get_uint(nullptr, "NoSuchField", 0, &uvalue); },
      [&] { return brv_get_uint(c, nullptr, 0, &uvalue); },
      [&] { return brv_get_uint(c, "NoSuchField", 0, nullptr); },
      [&] { return brv_get_raw(nullptr, "Key", buf, sizeof buf, &n); },
      [&] { return brv_get_raw(c, nullptr, buf, sizeof buf, &n); },
      [&] { return brv_get_raw(c, "Key", nullptr, 8, &n); },
      [&] { return brv_put(nullptr, "NoSuchField", 0, "1"); },
      [&] { return brv_put(c, nullptr, 0, "1"); },
      [&] { return brv_put(c, "NoSuchField", 0, nullptr); },
      [&] { return brv_put_int(nullptr, "NoSuchField", 0, 1); },
      [&] { return brv_put_int(c, nullptr, 0, 1); },
      [&] { return brv_put_uint(nullptr, "NoSuchField", 0, 1); },
      [&] { return brv_put_uint(c, nullptr, 0, 1); },
      [&] { return brv_count(nullptr, "NoSuchField", &number); },
      [&] { return brv_count(c, nullptr, &number); },
      [&] { return brv_count(c, "NoSuchField", nullptr); },
      [&] { return brv_indexes(nullptr, "ProductOutput", nullptr, 0, &n); },
      [&] { return brv_indexes(c, nullptr, nullptr, 0, &n); },
      [&] { return brv_indexes(c, "ProductOutput", nullptr, 0, nullptr); },
      [&] { return brv_command_write(nullptr, buf, sizeof buf, &n); },
      [&] { return brv_command_write(c, nullptr, 8, &n); },
      [&] { return brv_command_save_file(nullptr, "file.txt"); },
      [&] { return brv_command_save_file(c, nullptr); },
      [&] { return brv_cp932_to_utf8(nullptr, 1, buf, sizeof buf, &n); },
      [&] { return brv_cp932_to_utf8("a", 1, nullptr, 8, &n); },
      [&] { return brv_utf8_to_cp932(nullptr, 1, buf, sizeof buf, &n); },
      [&] { return brv_utf8_to_cp932("a", 1, nullptr, 8, &n); },
  };
  // Each failure must also leave the thread's error record holding BRV_BAD_ARGUMENT and a
  // non-empty message.
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i](), BRV_BAD_ARGUMENT) << "call " << i;
    EXPECT_EQ(brv_last_error()->status, BRV_BAD_ARGUMENT) << "call " << i;
    EXPECT_NE(brv_last_error()->message[0], '\0') << "call " << i;
  }
  // After every call has failed, nothing was written through the pointers given: offset is still
  // 0, out is still NULL and c's text is unchanged despite the brv_put calls.
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(brivane_test::Text(c), "[QuitProcess]#[QuitProcess]\r\n") << "nothing was stored";
}

// A function that fills a buffer, and the text it gives.
struct Filler {
  // Used only in failure messages.
  const char* name;
  // Called with (buffer, size, needed), the same shape as the C functions' last three arguments.
  std::function<brv_status(char*, size_t, size_t*)> fill;
  // The expected output without its NUL.
  std::string text;
};

// The lambdas capture the command pointer by copy. That pointer must stay valid while they run,
// and the command must hold SequenceNumber 12345 and Host "pos 1", as FillAsSnprintfDoes parses
// it.
std::vector<Filler> Fillers(brv_command* command) {
  // Each of the two byte strings is the other's conversion, as the expected texts assert. The
  // lengths 4 and 6 passed below leave out each array's terminating NUL.
  const char cp932[] = "\x93\xfa\x96\x7b";
  const char utf8[] = "\xe6\x97\xa5\xe6\x9c\xac";
  return {
      {"brv_get",
       [=](char* b, size_t s, size_t* n) { return brv_get(command, "SequenceNumber", 0, b, s, n); },
       "12345"},
      {"brv_get_raw",
       [=](char* b, size_t s, size_t* n) { return brv_get_raw(command, "Host", b, s, n); },
       "pos 1"},
      {"brv_command_write",
       [=](char* b, size_t s, size_t* n) { return brv_command_write(command, b, s, n); },
       "[ReleaseOrder]#SequenceNumber=12345#Host=pos 1#[ReleaseOrder]\r\n"},
      {"brv_cp932_to_utf8",
       [=](char* b, size_t s, size_t* n) { return brv_cp932_to_utf8(cp932, 4, b, s, n); }, utf8},
      {"brv_utf8_to_cp932",
       [=](char* b, size_t s, size_t* n) { return brv_utf8_to_cp932(utf8, 6, b, s, n); }, cp932},
  };
}

// The buffer functions behave like snprintf. needed is always the text's length plus its NUL. A
// buffer that is too small gets what fits plus a NUL, with nothing past its size, and the call
// returns BRV_BUFFER_TOO_SMALL. A NULL buffer with size 0 only asks for the size.
TEST(Buffers, FillAsSnprintfDoes) {
  CCommand command =
      brivane_test::ParseOne("[ReleaseOrder]#SequenceNumber=12345#Host=pos 1#[ReleaseOrder]");
  for (const Filler& f : Fillers(command.get())) {
    // whole counts the NUL: for "12345" it is 6.
    const size_t whole = f.text.size() + 1;
    size_t needed = 0;
    EXPECT_EQ(f.fill(nullptr, 0, &needed), BRV_BUFFER_TOO_SMALL) << f.name;
    EXPECT_EQ(needed, whole) << f.name;
    // Exactly the size, one byte less, one byte: each written within its size.
    for (size_t size : {whole, whole - 1, size_t{1}}) {
      // The four spare bytes, and every byte past size, keep 0x7f unless something writes beyond
      // the size given.
      std::vector<char> buf(whole + 4, '\x7f');
      needed = 0;
      EXPECT_EQ(f.fill(buf.data(), size, &needed), size == whole ? BRV_OK : BRV_BUFFER_TOO_SMALL)
          << f.name << " size " << size;
      EXPECT_EQ(needed, whole) << f.name;
      EXPECT_EQ(std::string(buf.data()), f.text.substr(0, size - 1)) << f.name << " size " << size;
      for (size_t i = size; i < buf.size(); ++i) ASSERT_EQ(buf[i], '\x7f') << f.name << " " << i;
    }
    // needed may be NULL when the caller does not want the size.
    char big[128];
    EXPECT_EQ(f.fill(big, sizeof big, nullptr), BRV_OK) << f.name << " without needed";
    EXPECT_EQ(std::string(big), f.text) << f.name;
  }
}

// An empty value, or empty input to a conversion (even a NULL pointer with length 0), fits a
// one-byte buffer: the call gives BRV_OK, needed 1 and only the NUL.
TEST(Buffers, EmptyTextIsAnEmptyStringAndOk) {
  CCommand command = brivane_test::ParseOne("[QuitProcess]#SequenceNumber=#Host=#[QuitProcess]");
  const std::vector<std::function<brv_status(char*, size_t, size_t*)>> fills = {
      [&](char* b, size_t s, size_t* n) {
        return brv_get(command.get(), "SequenceNumber", 0, b, s, n);
      },
      [&](char* b, size_t s, size_t* n) { return brv_get_raw(command.get(), "Host", b, s, n); },
      [&](char* b, size_t s, size_t* n) { return brv_cp932_to_utf8(nullptr, 0, b, s, n); },
      [&](char* b, size_t s, size_t* n) { return brv_utf8_to_cp932("", 0, b, s, n); },
  };
  for (const auto& fill : fills) {
    // Filling the buffer with "xyz" first shows that the NUL was actually written.
    char buf[4] = "xyz";
    size_t needed = 0;
    EXPECT_EQ(fill(buf, 1, &needed), BRV_OK);
    EXPECT_EQ(needed, 1u);
    EXPECT_STREQ(buf, "");
  }
}

// A failure other than a short buffer still writes an empty string and sets needed to 0,
// overwriting the "xyz" and the 99 placed there first.
TEST(Buffers, OtherFailuresLeaveAnEmptyStringAndNoSize) {
  CCommand command = brivane_test::NewCommand(18);
  char buf[8] = "xyz";
  size_t needed = 99;
  EXPECT_EQ(brv_get(command.get(), "SequenceNumber", 0, buf, sizeof buf, &needed), BRV_MISSING);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(needed, 0u);
}

}  // namespace
