// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "commands/PutRule.h"

namespace {

using brivane_rule::CheckEnum;
using brivane_rule::CheckNumber;
using brivane_rule::CheckPut;
using brivane_rule::Probe;

// Numbers at and around a numeric field's bounds and the value type's
// limits, and random ones, in the value type and wider.
template <class T, class Put, class Get>
void CheckNumbers(const Probe& p, std::mt19937_64& random, Put put, Get get) {
  typedef typename T::ValueType V;
  const ULONGLONG lo = p.field->pType->nMin, hi = p.field->pType->nMax;
  std::vector<ULONGLONG> values = {lo,
                                   hi,
                                   lo - 1,
                                   hi + 1,
                                   0,
                                   1,
                                   static_cast<ULONGLONG>(std::numeric_limits<V>::min()),
                                   static_cast<ULONGLONG>(std::numeric_limits<V>::max())};
  for (int i = 0; i < 8; ++i) values.push_back(random());
  for (int i = 0; i < 8; ++i) values.push_back(lo + random() % (hi - lo + 1));
  for (ULONGLONG n : values) {
    EXPECT_EQ("", CheckNumber<T>(p, static_cast<V>(n), put, get)) << n;
    EXPECT_EQ("", CheckNumber<T>(p, static_cast<long long>(n), put, get)) << n;
    EXPECT_EQ("", CheckNumber<T>(p, n, put, get)) << n;
  }
  for (long long n : {-1LL, 70000LL, 1LL << 40, LLONG_MIN})
    EXPECT_EQ("", CheckNumber<T>(p, n, put, get)) << n;
}

// Records from a valid one with each of the layout's three fields set at and
// around its bounds and at the 16-bit limits, and random records.
template <class T, class Put, class Get>
void CheckRecords(const Probe& p, std::mt19937_64& random, Put put, Get get) {
  const CPosClockLayout& layout = T::Layout();
  std::vector<SYSTEMTIME> records;
  SYSTEMTIME valid = {2009, 3, 2, 9, 7, 5, 0, 0};
  for (int f = 0; f < 3; ++f) {
    for (int n :
         {layout.nLow[f] - 1, +layout.nLow[f], +layout.nHigh[f], layout.nHigh[f] + 1, 0, 65535}) {
      SYSTEMTIME record = valid;
      record.*layout.pFields[f] = static_cast<WORD>(n);
      records.push_back(record);
    }
  }
  for (int i = 0; i < 16; ++i) {
    WORD words[8];
    for (WORD& w : words) w = static_cast<WORD>(i < 8 ? random() : random() % 64);
    SYSTEMTIME record;
    std::memcpy(&record, words, sizeof record);
    records.push_back(record);
  }
  for (const SYSTEMTIME& record : records)
    EXPECT_EQ("", CheckPut<T>(p, T(record), put, get)) << std::string(CString(T(record)));
}

// Every enumerator in and around the table, each with save data that is
// empty, free text, every table text, and table texts in other case or with
// blanks around them.
template <class T, class Put, class Get>
void CheckEnumerators(const Probe& p, Put put, Get get) {
  const CPosEnumTable& table = T::GetTable();
  std::vector<std::string> saves = {"", "free text", " ", "text\x11"};
  for (int i = 0; i < table.nCount; ++i) {
    if (!table.pEntries[i].pszText) continue;
    std::string text = table.pEntries[i].pszText, upper = text;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    saves.insert(saves.end(), {text, upper, " " + text + "\t"});
  }
  std::vector<int> values = {INT_MIN, -1, INT_MAX};
  for (int n = 0; n <= table.nCount; ++n) values.push_back(n);
  for (int n : values)
    for (const std::string& save : saves)
      EXPECT_EQ("", CheckEnum<T>(p, n, save.c_str(), put, get)) << n << " '" << save << "'";
  EXPECT_EQ("", CheckPut<T>(p, T(), put, get)) << "empty";
}

struct FieldChecker {
  tagClassType type;
  std::mt19937_64& random;

  template <class T>
  void operator()(const CPosFieldInfo& field, const brivane_rule::Putter<T>& put,
                  const brivane_rule::Getter<T>& get) {
    SCOPED_TRACE(field.pszName);
    const Probe p = {type, &field, field.bIndexed ? 2 : 0};
    if constexpr (brivane_rule::IsNumeric<T>::value) CheckNumbers<T>(p, random, put, get);
    if constexpr (brivane_rule::IsClock<T>::value) CheckRecords<T>(p, random, put, get);
    if constexpr (brivane_rule::IsEnum<T>::value) CheckEnumerators<T>(p, put, get);
  }
};

// Every typed field of every class: each value a host can build is refused
// with the getter's exception or read back equal by the other side.
TEST(PutRule, EveryFieldRefusesOrReadsBackEqual) {
  std::mt19937_64 random(20091207);
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    SCOPED_TRACE(PosCommandGetSchema(static_cast<tagClassType>(type))->pszClass);
    brivane_rule::VisitFields(static_cast<tagClassType>(type),
                              FieldChecker{static_cast<tagClassType>(type), random});
  }
}

SYSTEMTIME Record(WORD year, WORD month, WORD day, WORD hour) {
  return SYSTEMTIME{year, month, 0, day, hour, 5, 0, 0};
}

template <class T>
T WithSave(typename T::EnumType value, const char* save) {
  T made(value);
  made.SetSaveData(save);
  return made;
}

CPosDword<1, 999999, 0> Forced(DWORD number) {
  CPosDword<1, 999999, 0> value(1);
  value.m_Value = number;
  return value;
}

template <class C>
std::function<void(CPosCommandBase&)> On(std::function<void(C&)> put) {
  return [put](CPosCommandBase& command) { put(static_cast<C&>(command)); };
}

// A put into a new command of a class and what it should give.
struct Row {
  tagClassType type;
  std::function<void(CPosCommandBase&)> put;
  const char* expected;  // the refusal's fields, or the text stored
};

// Each way a value goes wrong, refused by the putter with the getter's
// exception and keys; the command keeps nothing of it.
TEST(PutRule, Refusals) {
  const Row rows[] = {
      {ctQuitProcess, On<CQuitProcess>([](CQuitProcess& c) { c.PutSequenceNumber(0); }),
       "CTypeChangeException(0, DWORD, SequenceNumber, 1, 999999)"},
      {ctQuitProcess, On<CQuitProcess>([](CQuitProcess& c) { c.PutSequenceNumber(Forced(0)); }),
       "CTypeChangeException(0, DWORD, SequenceNumber, 1, 999999)"},
      {ctQuitProcess, On<CQuitProcess>([](CQuitProcess& c) { c.PutVersionOfCommand(1000); }),
       "CTypeChangeException(1000, short, VersionOfCommand, 1, 999)"},
      // Numbers of other types are checked before they are narrowed.
      {ctQuitProcess, On<CQuitProcess>([](CQuitProcess& c) { c.PutVersionOfCommand(65537); }),
       "CTypeChangeException(65537, short, VersionOfCommand, 1, 999)"},
      {ctQuitProcess, On<CQuitProcess>([](CQuitProcess& c) { c.PutSequenceNumber(-1); }),
       "CTypeChangeException(-1, DWORD, SequenceNumber, 1, 999999)"},
      {ctRequestOrderInfo,
       On<CRequestOrderInfo>([](CRequestOrderInfo& c) { c.PutEnvelopeNumber(0); }),
       "CTypeChangeException(000000, DWORD, EnvelopeNumber, 1, 999999)"},
      {ctNotifyOrderUpdate,
       On<CNotifyOrderUpdate>([](CNotifyOrderUpdate& c) { c.PutNumberOfOutput(3, -1); }),
       "CTypeChangeException(-1, short, NumberOfOutput, 0, 32767)"},
      {ctNotifyMediaConsumption,
       On<CNotifyMediaConsumption>([](CNotifyMediaConsumption& c) { c.PutPaperLength(2, -1); }),
       "CTypeChangeException(-0.01, DecimalData, PaperLength, 0.00, 99999.99)"},
      {ctReleaseOrder, On<CReleaseOrder>([](CReleaseOrder& c) { c.PutRequestNumber(0); }),
       "CTypeChangeException(0, ULONGLONG, RequestNumber, 1, 9999999999999999999)"},
      {ctAscRequestTotalCounts,
       On<CAscRequestTotalCounts>([](CAscRequestTotalCounts& c) { c.PutCount(1, 10000000000ULL); }),
       "CTypeChangeException(10000000000, ULONGLONG, Count, 1, 9999999999)"},
      {ctMiniLabStatus,
       On<CMiniLabStatus>([](CMiniLabStatus& c) { c.PutStatusDate(Record(2009, 13, 9, 7)); }),
       "CTypeChangeException(13/09/2009, CPosDateData, StatusDate, 01/01/1601, 12/31/3000)"},
      {ctMiniLabStatus,
       On<CMiniLabStatus>([](CMiniLabStatus& c) { c.PutStatusDate(Record(99, 9, 9, 7)); }),
       "CTypeChangeException(09/09/0099, CPosDateData, StatusDate, 01/01/1601, 12/31/3000)"},
      {ctMiniLabStatus,
       On<CMiniLabStatus>([](CMiniLabStatus& c) { c.PutStatusTime(Record(2009, 3, 9, 24)); }),
       "CTypeChangeException(24:05:00, CPosTimeData, StatusTime, , )"},
      {ctMiniLabStatus, On<CMiniLabStatus>([](CMiniLabStatus& c) {
         c.PutPrinterReady(static_cast<CPosYesNo::tagYesNo>(2));
       }),
       "CTagFindException(CPosYesNo, tagYesNo, PrinterReady, )"},
      {ctMiniLabStatus,
       On<CMiniLabStatus>([](CMiniLabStatus& c) { c.PutPrinterReady(CPosYesNo()); }),
       "CTagFindException(CPosYesNo, tagYesNo, PrinterReady, )"},
      // Save data "8" would read back as the width 8, another enumerator.
      {ctNotifyMediaConsumption, On<CNotifyMediaConsumption>([](CNotifyMediaConsumption& c) {
         c.PutPaperWidth(
             3, WithSave<CPosPaperWidth>(static_cast<CPosPaperWidth::tagPaperWidth>(10), "8"));
       }),
       "CTagFindException(CPosPaperWidth, tagPaperWidth, PaperWidth3, 8)"},
      {ctNotifyOrderUpdate, On<CNotifyOrderUpdate>([](CNotifyOrderUpdate& c) {
         c.PutOrderOrigin(
             WithSave<CPosOrderOrigin>(static_cast<CPosOrderOrigin::tagOrderOrigin>(-1), "SHOP"));
       }),
       "CTagFindException(CPosOrderOrigin, tagOrderOrigin, OrderOrigin, SHOP)"},
      // Catch-all texts that name a table entry, in any case or with blanks
      // that the other side trims.
      {ctNotifyOrderCompletion, On<CNotifyOrderCompletion>([](CNotifyOrderCompletion& c) {
         c.PutFinish(WithSave<CPosFinish>(CPosFinish::Other, "glossy"));
       }),
       "CTagFindException(CPosFinish, tagFinish, Finish, glossy)"},
      {ctNotifyOrderUpdate, On<CNotifyOrderUpdate>([](CNotifyOrderUpdate& c) {
         c.PutProductOutput(2, WithSave<CPosProductOutput>(CPosProductOutput::Other, " 4x6"));
       }),
       "CTagFindException(CPosProductOutput, tagProductOutput, ProductOutput2,  4x6)"},
      {ctAscQuitProcess, On<CAscQuitProcess>([](CAscQuitProcess& c) { c.PutResult(CPosResult()); }),
       "CTagFindException(CPosResult, tagResult, Result, )"},
      // Outside the table, the save data reads back as the catch-all.
      {ctAscQuitProcess, On<CAscQuitProcess>([](CAscQuitProcess& c) {
         c.PutResult(WithSave<CPosResult>(static_cast<CPosResult::tagResult>(5), "Jam"));
       }),
       "CTagFindException(CPosResult, tagResult, Result, Jam)"},
      // The framing refusal names the item's key.
      {ctNotifyOrderCompletion, On<CNotifyOrderCompletion>([](CNotifyOrderCompletion& c) {
         c.PutFinish(1, WithSave<CPosFinish>(CPosFinish::Other, "x#y"));
       }),
       "CTypeChangeException(x#y, CString, Finish1, , )"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    brivane_test::Owned<CPosCommandBase> command(PosCommandCreate(row.type));
    std::string refusal = "no refusal";
    try {
      row.put(*command);
    } catch (const CTypeChangeException& e) {
      refusal = brivane_rule::Fields(e);
    } catch (const CTagFindException& e) {
      refusal = brivane_rule::Fields(e);
    }
    EXPECT_EQ(refusal, row.expected);
    EXPECT_EQ(command->GetParams().GetSize(), 0);
  }
}

// The corners that go out: each is read back equal by the other side.
TEST(PutRule, CornersThatReadBackEqual) {
  const Row rows[] = {
      // An empty catch-all text reads back as the catch-all.
      {ctAscQuitProcess,
       On<CAscQuitProcess>([](CAscQuitProcess& c) { c.PutResult(CPosResult(CPosResult::Other)); }),
       ""},
      {ctNotifyOrderCompletion, On<CNotifyOrderCompletion>([](CNotifyOrderCompletion& c) {
         c.PutFinish(WithSave<CPosFinish>(CPosFinish::Other, "Foil"));
       }),
       "Foil"},
      {ctNotifyMediaConsumption,
       On<CNotifyMediaConsumption>([](CNotifyMediaConsumption& c) { c.PutPaperLength(1, 0); }),
       "0.00"},
      {ctMiniLabStatus,
       On<CMiniLabStatus>([](CMiniLabStatus& c) { c.PutStatusDate(Record(2009, 2, 31, 7)); }),
       "02/31/2009"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    brivane_test::Owned<CPosCommandBase> command(PosCommandCreate(row.type));
    row.put(*command);
    CString key, value;
    ASSERT_TRUE(command->GetParams().GetAt(0, key, value));
    EXPECT_STREQ(value, row.expected);
    const CPosFieldInfo* field = nullptr;
    int index = 0;
    field = PosCommandGetSchema(row.type)->FindField(key, index);
    ASSERT_NE(field, nullptr);
    CString read;
    EXPECT_NO_THROW(field->pfnGet(*command, index, read));
    EXPECT_STREQ(read, row.expected);
  }
}

}  // namespace
