// SPDX-License-Identifier: MIT
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommandTestSupport.h"

namespace {

using brivane_test::Make;
using brivane_test::Parse;
using brivane_test::Text;

// Runs `run` and returns the exception of class E that it throws.
template <class E, class F>
E Thrown(F run) {
  // Returns the caught exception by value so a test can inspect its fields. If `run` throws
  // nothing, a failure is recorded and a default E is returned, so the test goes on. An exception
  // of any other class passes through and fails the test.
  try {
    run();
  } catch (const E& e) {
    return e;
  }
  ADD_FAILURE() << "no exception";
  return E();
}

// Walks each class type from 0 to kPosCommandClassCount - 1 through its schema. A new command
// stores no fields, so every getter reached through pfnGet must throw CPosFindException carrying
// the same key that the field's GetKey gives for the same index 3.
TEST(Accessors, EveryGetterOfANewCommandNamesItsMissingKey) {
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    const CPosCommandSchema* schema = PosCommandGetSchema(static_cast<tagClassType>(type));
    brivane_test::Owned<CPosCommandBase> command(PosCommandCreate(static_cast<tagClassType>(type)));
    for (int i = 0; i < schema->nFieldCount; ++i) {
      const CPosFieldInfo& field = schema->pFields[i];
      CString text;
      // Plain and indexed fields go through this one call with index 3, and the expected key comes
      // from GetKey(3) rather than from a literal.
      CPosFindException e = Thrown<CPosFindException>([&] { field.pfnGet(*command, 3, text); });
      EXPECT_STREQ(e.m_strKey, field.GetKey(3)) << schema->pszClass;
    }
    // The failed getters added nothing to the store.
    EXPECT_EQ(command->GetParams().GetSize(), 0);
  }
}

// A putter writes the decimal text under the field's key, and the getter reads it back.
TEST(Accessors, PlainFieldsReadAndWriteTheirKey) {
  auto quit = Make<CQuitProcess>();
  quit->PutVersionOfCommand(5);
  EXPECT_EQ(static_cast<short>(quit->GetVersionOfCommand()), 5);
  EXPECT_STREQ(quit->GetParams().GetData("VersionOfCommand"), "5");

  // The stored key keeps the lower-case spelling it was parsed with. The getter still finds it,
  // and the putter overwrites its value in place instead of adding a second "SequenceNumber" key.
  auto parsed = Parse<CQuitProcess>("sequencenumber=12#");
  EXPECT_EQ(static_cast<DWORD>(parsed->GetSequenceNumber()), 12u);
  parsed->PutSequenceNumber(13);
  EXPECT_EQ(Text(*parsed), "[QuitProcess]#sequencenumber=13#[QuitProcess]\r\n");

  // An empty value reads as an empty object rather than throwing. Putting that object back writes
  // "SequenceNumber=" again, so the text round-trips unchanged.
  auto empty = Parse<CQuitProcess>("SequenceNumber=#");
  CPosDword<1, 999999, 0> value = empty->GetSequenceNumber();
  EXPECT_TRUE(value.IsEmpty());
  empty->PutSequenceNumber(value);
  EXPECT_EQ(Text(*empty), "[QuitProcess]#SequenceNumber=#[QuitProcess]\r\n");
}

// Each row holds a value below its field's minimum. The getter throws CTypeChangeException that
// carries the key, the raw text, the type name and both bounds, all as text.
TEST(Accessors, RangeFailuresNameTheField) {
  struct Row {
    std::string body;
    std::function<void(CPosCommandBase&)> get;
    const char* key;
    const char* data;
    const char* type;
    const char* min;
    const char* max;
  };
  const Row rows[] = {
      {"SequenceNumber=0#",
       [](CPosCommandBase& c) { static_cast<CQuitProcess&>(c).GetSequenceNumber(); },
       "SequenceNumber", "0", "DWORD", "1", "999999"},
      {"VersionOfCommand=0#",
       [](CPosCommandBase& c) { static_cast<CQuitProcess&>(c).GetVersionOfCommand(); },
       "VersionOfCommand", "0", "short", "1", "999"},
  };
  for (const Row& row : rows) {
    auto command = Parse<CQuitProcess>(row.body);
    CTypeChangeException e = Thrown<CTypeChangeException>([&] { row.get(*command); });
    EXPECT_STREQ(e.m_strKey, row.key);
    EXPECT_STREQ(e.m_strData, row.data);
    EXPECT_STREQ(e.m_strType, row.type);
    EXPECT_STREQ(e.m_strMin, row.min);
    EXPECT_STREQ(e.m_strMax, row.max);
  }

  // The same key has different bounds in different classes: RetryCount and VersionOfCommand read 0
  // here, while VersionOfCommand=0 failed in CQuitProcess above.
  auto status = Parse<CAscNotifyMinilabStatus>("RetryCount=0#VersionOfCommand=0#");
  EXPECT_EQ(static_cast<short>(status->GetRetryCount()), 0);
  // 2147483647 is this field's maximum and reads back exactly. One above it, 2147483648, throws,
  // and the exception reports the maximum as "2147483647".
  auto tsn = Parse<CMiniLabStatus>("TransactionSequenceNumber=2147483647#");
  EXPECT_EQ(static_cast<DWORD>(tsn->GetTransactionSequenceNumber()), 2147483647u);
  auto over = Parse<CMiniLabStatus>("TransactionSequenceNumber=2147483648#");
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { over->GetTransactionSequenceNumber(); }).m_strMax,
               "2147483647");

  // 9999999999999999999 is above 2^63 but fits in ULONGLONG, so it is accepted. 0 is below the
  // field's minimum and is rejected.
  auto request = Parse<CReleaseOrder>("RequestNumber=9999999999999999999#");
  EXPECT_EQ(static_cast<ULONGLONG>(request->GetRequestNumber()), 9999999999999999999ULL);
  auto zero = Parse<CReleaseOrder>("RequestNumber=0#");
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { zero->GetRequestNumber(); }).m_strKey,
               "RequestNumber");

  // 10000000000 is out of ClickCount's range, but that failure does not stop BusyTime from reading
  // 0 from the same command.
  auto clicks = Parse<CAscRequestClickCounts>("ClickCount=10000000000#BusyTime=0#");
  CTypeChangeException e = Thrown<CTypeChangeException>([&] { clicks->GetClickCount(); });
  EXPECT_STREQ(e.m_strKey, "ClickCount");
  EXPECT_STREQ(e.m_strType, "ULONGLONG");
  EXPECT_EQ(static_cast<DWORD>(clicks->GetBusyTime()), 0u);

  // GetPCPOrderNumber reads the key "VU+OrderNumber", so the "PCPOrderNumber=5" entry is ignored.
  // The exception names the key that was actually read.
  auto pcp = Parse<CUpdateMinilab>("VU+OrderNumber=100000000#PCPOrderNumber=5#");
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { pcp->GetPCPOrderNumber(); }).m_strKey,
               "VU+OrderNumber");
}

// "yes" matches Yes regardless of case, and the putter writes the spelling "Yes". An empty value
// matches no entry, so CTagFindException is thrown.
TEST(Accessors, EnumerationsFoldCaseAndKeepCatchAllText) {
  auto status = Parse<CMiniLabStatus>("PrinterReady=yes#FilmProcessorReady=#");
  CPosYesNo ready = status->GetPrinterReady();
  EXPECT_EQ(static_cast<CPosYesNo::tagYesNo>(ready), CPosYesNo::Yes);
  status->PutPrinterReady(ready);
  EXPECT_STREQ(status->GetParams().GetData("PrinterReady"), "Yes");
  EXPECT_STREQ(Thrown<CTagFindException>([&] { status->GetFilmProcessorReady(); }).m_strKey,
               "FilmProcessorReady");

  // CPosResult has a catch-all: text that matches no entry reads as Other, and putting it back
  // writes the original text unchanged.
  auto answer = Parse<CAscQuitProcess>("Result=Printer jammed#");
  CPosResult result = answer->GetResult();
  EXPECT_EQ(static_cast<CPosResult::tagResult>(result), CPosResult::Other);
  answer->PutResult(result);
  EXPECT_STREQ(answer->GetParams().GetData("Result"), "Printer jammed");
  // "0: SUCCESS" folds to Success, and putting it writes the spelling "0: Success".
  auto success = Parse<CAscReleaseOrder>("Result=0: SUCCESS#");
  CPosResult ok = success->GetResult();
  EXPECT_EQ(static_cast<CPosResult::tagResult>(ok), CPosResult::Success);
  success->PutResult(ok);
  EXPECT_EQ(Text(*success), "[AscReleaseOrder]#Result=0: Success#[AscReleaseOrder]\r\n");

  // "NO" is rewritten as "No" on put, and "pjp" reads as PJP.
  auto release = Parse<CReleaseOrder>("IsReorder=NO#Judge=pjp#");
  release->PutIsReorder(release->GetIsReorder());
  EXPECT_STREQ(release->GetParams().GetData("IsReorder"), "No");
  EXPECT_EQ(static_cast<CPosJudge::tagJudge>(release->GetJudge()), CPosJudge::PJP);

  // OrderOrigin has no catch-all, so unknown text throws CTagFindException. The exception keeps
  // both the key and the rejected text.
  auto update = Parse<CNotifyOrderUpdate>("OrderOrigin=SHOP#");
  CTagFindException e = Thrown<CTagFindException>([&] { update->GetOrderOrigin(); });
  EXPECT_STREQ(e.m_strKey, "OrderOrigin");
  EXPECT_STREQ(e.m_strData, "SHOP");
}

// An indexed key is the field's key followed by the decimal index. CTagFindException and
// CPosFindException name the key with its index. CTypeChangeException names only the bare field
// key, as the NumberOfOutput check shows.
TEST(Accessors, IndexedFields) {
  auto widths = Parse<CNotifyMediaConsumption>("PaperWidth3=12#");
  CTagFindException tag = Thrown<CTagFindException>([&] { widths->GetPaperWidth(3); });
  EXPECT_STREQ(tag.m_strKey, "PaperWidth3");  // the key with its index
  EXPECT_STREQ(tag.m_strData, "12");
  auto update = Parse<CNotifyOrderUpdate>("ProductOutput3=Poster#NumberOfOutput3=40000#");
  EXPECT_STREQ(static_cast<CString>(update->GetProductOutput(3)), "Poster");  // catch-all
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { update->GetNumberOfOutput(3); }).m_strKey,
               "NumberOfOutput");
  EXPECT_STREQ(Thrown<CPosFindException>([&] { update->GetNumberOfOutput(4); }).m_strKey,
               "NumberOfOutput4");

  // Index 0 is stored as "ProductOutput0" but leaves GetMaxNumProductOutput at 0. After putting
  // indexes 1 and 4 the maximum is 4, with no item at 2 or 3. NumberOfOutput keeps its own
  // maximum, which stays 0.
  auto fresh = Make<CNotifyOrderUpdate>();
  fresh->PutProductOutput(0, CPosProductOutput::Size4x6);
  EXPECT_STREQ(fresh->GetParams().GetData("ProductOutput0"), "4x6");
  EXPECT_EQ(fresh->GetMaxNumProductOutput(), 0);
  fresh->PutProductOutput(1, CPosProductOutput::Size4x6);
  fresh->PutProductOutput(4, CPosProductOutput::Size5x7);
  EXPECT_EQ(fresh->GetMaxNumProductOutput(), 4);
  EXPECT_EQ(fresh->GetMaxNumNumberOfOutput(), 0);

  // The unindexed key "Finish" is separate from Finish1, Finish2 and so on. GetFinish() reads it,
  // and it does not count toward GetMaxNumFinish.
  auto completion = Parse<CNotifyOrderCompletion>("Finish=Matte#Finish1=Glossy#Finish2=Foil#");
  EXPECT_STREQ(static_cast<CString>(completion->GetFinish()), "Matte");
  EXPECT_STREQ(static_cast<CString>(completion->GetFinish(2)), "Foil");
  EXPECT_EQ(completion->GetMaxNumFinish(), 2);
  auto bare = Parse<CNotifyOrderCompletion>("Finish=Matte#");
  EXPECT_EQ(bare->GetMaxNumFinish(), 0);
  EXPECT_STREQ(Thrown<CPosFindException>([&] { bare->GetFinish(1); }).m_strKey, "Finish1");

  auto minilab = Parse<CUpdateMinilab>("Finish=Matte#Finish1=Glossy#Finish2=Canvas#");
  EXPECT_EQ(minilab->GetMaxNumFinish(), 2);
  EXPECT_STREQ(static_cast<CString>(minilab->GetFinish(2)), "Canvas");

  // Media and MediaCount share a prefix but keep separate maximums, 2 and 3. MediaCount3=0 still
  // counts toward the maximum even though its value fails the range 1..999 when read.
  const char* media = "Media1=DVD#Media2=DVD#MediaCount1=1#MediaCount2=2#MediaCount3=0#";
  auto consumption = Parse<CNotifyMediaConsumption>(media);
  EXPECT_EQ(consumption->GetMaxNumMedia(), 2);
  EXPECT_EQ(consumption->GetMaxNumMediaCount(), 3);
  CTypeChangeException count = Thrown<CTypeChangeException>([&] { consumption->GetMediaCount(3); });
  EXPECT_STREQ(count.m_strKey, "MediaCount");
  EXPECT_STREQ(count.m_strMin, "1");
  EXPECT_STREQ(count.m_strMax, "999");
  auto usage = Parse<CUpdatePCPUsage>(media);
  EXPECT_EQ(usage->GetMaxNumMedia(), 2);
  EXPECT_EQ(usage->GetMaxNumMediaCount(), 3);
  // CUpdatePCP accepts NumberOfOutput 0, unlike CNotifyOrderUpdate above.
  auto outputs = Parse<CUpdatePCP>("NumberOfOutput1=0#");
  EXPECT_EQ(static_cast<short>(outputs->GetNumberOfOutput(1)), 0);

  // The decimal is written with two places, so "12.5" goes out as "12.50". That holds whether the
  // value is built from text or read from another command.
  consumption->PutPaperLength(1, CPosDecimal<0, 9999999, -1, 2, 0>("12.5"));
  EXPECT_STREQ(consumption->GetParams().GetData("PaperLength1"), "12.50");
  auto lengths = Parse<CUpdatePCPUsage>("PaperLength1=12.5#PaperLength2=100000.00#");
  usage->PutPaperLength(1, lengths->GetPaperLength(1));
  EXPECT_STREQ(usage->GetParams().GetData("PaperLength1"), "12.50");
  // 100000.00 falls outside this field's range, so reading it throws.
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { lengths->GetPaperLength(2); }).m_strKey,
               "PaperLength");

  // 4294967296 is 2^32 and round-trips intact, which shows that the count is kept beyond 32 bits.
  auto totals = Make<CAscRequestTotalCounts>();
  totals->PutCount(3, CPosULongLong<1, 9999999999ULL, 0>(4294967296ULL));
  EXPECT_STREQ(totals->GetParams().GetData("Count3"), "4294967296");
  EXPECT_EQ(static_cast<ULONGLONG>(totals->GetCount(3)), 4294967296ULL);
  // Putting PrintTotalCount leaves the highest Count index at 3.
  totals->PutPrintTotalCount(CPosULongLong<1, 9999999999ULL, 0>(5));
  EXPECT_EQ(totals->GetMaxNumCount(), 3);
}

// The date goes out as MM/DD/YYYY and the time as HH:MM:SS, each zero-padded. The seconds are 0
// because `when` was zeroed first.
TEST(Accessors, DatesTimesAndPaddedNumbers) {
  auto status = Make<CMiniLabStatus>();
  SYSTEMTIME when = {};
  when.wYear = 2009, when.wMonth = 3, when.wDay = 9, when.wHour = 7, when.wMinute = 5;
  status->PutStatusDate(CPosDateData(when));
  status->PutStatusTime(CPosTimeData(when));
  EXPECT_STREQ(status->GetParams().GetData("StatusDate"), "03/09/2009");
  EXPECT_STREQ(status->GetParams().GetData("StatusTime"), "07:05:00");

  // EnvelopeNumber is padded to six digits on write, so 42 becomes "000042". The unpadded "42"
  // still reads back as 42.
  auto info = Make<CRequestOrderInfo>();
  info->PutEnvelopeNumber(42);
  EXPECT_STREQ(info->GetParams().GetData("EnvelopeNumber"), "000042");
  auto read = Parse<CRequestOrderInfo>("EnvelopeNumber=42#");
  EXPECT_EQ(static_cast<DWORD>(read->GetEnvelopeNumber()), 42u);
}

// Fields are written in the order they were put, each ending in "#", between two copies of the
// tag, with CRLF at the end.
TEST(Accessors, WrittenExamples) {
  auto info = Make<CRequestOrderInfo>();
  info->PutVersionOfCommand(1);
  info->PutSequenceNumber(12);
  info->PutEnvelopeNumber(42);
  EXPECT_EQ(Text(*info),
            "[RequestOrderInfo]#VersionOfCommand=1#SequenceNumber=12#EnvelopeNumber=000042#"
            "[RequestOrderInfo]\r\n");

  auto totals = Make<CRequestTotalCounts>();
  totals->PutVersionOfCommand(1);
  totals->PutSequenceNumber(7);
  EXPECT_EQ(Text(*totals),
            "[RequestTotalCounts]#VersionOfCommand=1#SequenceNumber=7#[RequestTotalCounts]\r\n");

  // This class's tag is "[AscUpdateVU+]", and PCPOrderNumber writes the key "VU+OrderNumber". An
  // empty ErrorMessage still writes its key with nothing after "=".
  auto answer = Make<CAscUpdatePCP>();
  answer->PutVersionOfCommand(1);
  answer->PutPCPOrderNumber(12345678);
  answer->PutErrorMessage("");
  EXPECT_EQ(Text(*answer),
            "[AscUpdateVU+]#VersionOfCommand=1#VU+OrderNumber=12345678#ErrorMessage=#"
            "[AscUpdateVU+]\r\n");

  const std::string quitText =
      "[QuitProcess]#VersionOfCommand=1#SequenceNumber=5#[QuitProcess]\r\n";
  // offset is reset to 0 before each PosCommandCreate call so that each text is read from its
  // start.
  int offset = 0;
  brivane_test::Owned<CPosCommandBase> quit(PosCommandCreate(quitText.c_str(), offset));
  auto& q = static_cast<CQuitProcess&>(*quit);
  EXPECT_EQ(static_cast<short>(q.GetVersionOfCommand()), 1);
  EXPECT_EQ(static_cast<DWORD>(q.GetSequenceNumber()), 5u);
  // The parsed text is written back byte for byte.
  EXPECT_EQ(Text(q), quitText);

  // A tag in another case is recognised, and the command is written back with its own spelling of
  // the tag.
  offset = 0;
  brivane_test::Owned<CPosCommandBase> upper(
      PosCommandCreate("[MINILABSTATUS]#VersionOfCommand=1#[MINILABSTATUS]", offset));
  ASSERT_TRUE(upper);
  EXPECT_EQ(Text(*upper), "[MiniLabStatus]#VersionOfCommand=1#[MiniLabStatus]\r\n");

  // SequenceNumber was put first, so it is written first. The output follows put order, not any
  // fixed field order.
  auto ordered = Make<CNotifyOrderUpdate>();
  ordered->PutSequenceNumber(3);
  ordered->PutVersionOfCommand(1);
  ordered->PutProductOutput(1, CPosProductOutput::INDEX);
  EXPECT_EQ(Text(*ordered),
            "[NotifyOrderUpdate]#SequenceNumber=3#VersionOfCommand=1#ProductOutput1=INDEX#"
            "[NotifyOrderUpdate]\r\n");

  // Host's surrounding spaces are written as given, but reading them back trims them to "POS-1".
  auto host = Make<CReleaseOrder>();
  host->PutHost("  POS-1  ");
  const std::string written = Text(*host);
  EXPECT_EQ(written, "[ReleaseOrder]#Host=  POS-1  #[ReleaseOrder]\r\n");
  offset = 0;
  brivane_test::Owned<CPosCommandBase> back(PosCommandCreate(written.c_str(), offset));
  EXPECT_STREQ(static_cast<CReleaseOrder&>(*back).GetHost(), "POS-1");
}

// A text that holds "#" or the command's own tag would forge fields or end
// the command early on the other side: every putter refuses it.
TEST(Accessors, PuttersRefuseTextsThatBreakTheFraming) {
  // `before` records the text once; every refused put below must leave the command equal to it.
  auto release = Make<CReleaseOrder>();
  release->PutUser("clerk");
  const std::string before = Text(*release);
  struct Row {
    std::function<void()> put;
    const char* key;
    const char* data;
  };
  const Row rows[] = {
      {[&] { release->PutHost("a#Judge=PPI"); }, "Host", "a#Judge=PPI"},
      {[&] { release->PutUser("x[ReleaseOrder]y"); }, "User", "x[ReleaseOrder]y"},
      {[&] { release->PutHost("#"); }, "Host", "#"},
      {[&] { release->PutHost("[Release[ReleaseOrder]"); }, "Host", "[Release[ReleaseOrder]"},
  };
  for (const Row& row : rows) {
    // Each refusal is a CTypeChangeException of type "CString" with empty bounds, and it names the
    // key and the rejected text.
    CTypeChangeException e = Thrown<CTypeChangeException>(row.put);
    EXPECT_STREQ(e.m_strKey, row.key);
    EXPECT_STREQ(e.m_strData, row.data);
    EXPECT_STREQ(e.m_strType, "CString");
    EXPECT_STREQ(e.m_strMin, "");
    EXPECT_STREQ(e.m_strMax, "");
    EXPECT_EQ(Text(*release), before);
  }
  release->PutHost("[releaseorder] and [AscReleaseOrder]");  // neither ends this command
  release->PutUser("[ReleaseOrde");                          // nor does a cut copy
  auto answer = Make<CAscNotifyOrderUpdate>();
  // A CPosResult built from catch-all text that contains "#" is refused on put like a plain
  // string.
  CPosResult catchAll("Jam#Result=0: Success");
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { answer->PutResult(catchAll); }).m_strKey,
               "Result");
  auto update = Make<CUpdateMinilab>();
  // An indexed putter reports the key together with its index.
  EXPECT_STREQ(Thrown<CTypeChangeException>([&] { update->PutPcpProductId(2, "P#1"); }).m_strKey,
               "PcpProductId2");
  // The refused put left the answer with no stored fields.
  EXPECT_EQ(answer->GetParams().GetSize(), 0);
}

// Getters that throw each of the three exception classes, and getters that succeed, all leave the
// written text unchanged. "4X6" reads as "4x6" but is still stored as "4X6".
TEST(Accessors, GettersNeverChangeTheCommand) {
  auto update = Parse<CNotifyOrderUpdate>(
      "OrderOrigin=bad#SequenceNumber=0#ProductOutput1=4X6#NumberOfOutput1=#Host=h#");
  const std::string before = Text(*update);
  EXPECT_THROW(update->GetOrderOrigin(), CTagFindException);
  EXPECT_THROW(update->GetSequenceNumber(), CTypeChangeException);
  EXPECT_THROW(update->GetUser(), CPosFindException);
  EXPECT_STREQ(static_cast<CString>(update->GetProductOutput(1)), "4x6");
  EXPECT_TRUE(update->GetNumberOfOutput(1).IsEmpty());
  EXPECT_EQ(Text(*update), before);
  // The command is still usable after the failed gets.
  update->PutSequenceNumber(9);  // still usable
  EXPECT_EQ(static_cast<DWORD>(update->GetSequenceNumber()), 9u);
}

// Keys that print alike (one length, first, middle and last letters), keys
// spelled in another case, and a store large enough for a hashed index.
TEST(Accessors, GettersFindTheirKeyAmongAlikeAndManyKeys) {
  // Each case runs twice, once without filler and once after 70 extra keys, so lookups are checked
  // in a small store and a large one.
  std::string filler;
  for (int i = 0; i < 70; ++i) filler += "Filler" + std::to_string(i) + "=x#";
  for (const std::string& extra : {std::string(), filler}) {
    SCOPED_TRACE(extra.size());
    auto status =
        Parse<CMiniLabStatus>(extra + "NextStartUpTime=08:00:00#nextstartupDATE=12/13/2026#");
    // "nextstartupDATE" is found by a case-insensitive lookup, and "NextStartUpTime" beside it is
    // not mistaken for it.
    EXPECT_STREQ(static_cast<CString>(status->GetNextStartUpDate()), "12/13/2026");
    EXPECT_STREQ(static_cast<CString>(status->GetNextStartUpTime()), "08:00:00");
    // A missing key throws from CParamStringArray::GetData, which the exception records as its
    // function.
    CPosFindException missing = Thrown<CPosFindException>([&] { status->GetStatusTime(); });
    EXPECT_STREQ(missing.m_strKey, "StatusTime");
    EXPECT_STREQ(missing.m_strFunction, "CParamStringArray::GetData");
    // "PAPERWIDTH12" is found for index 12 and then fails the enumeration. Index 1 is missing, so
    // a key that merely begins "PaperWidth1" does not match.
    auto widths = Parse<CNotifyMediaConsumption>(extra + "PAPERWIDTH12=3#");
    EXPECT_STREQ(Thrown<CTagFindException>([&] { widths->GetPaperWidth(12); }).m_strKey,
                 "PaperWidth12");
    EXPECT_STREQ(Thrown<CPosFindException>([&] { widths->GetPaperWidth(1); }).m_strKey,
                 "PaperWidth1");
  }
}

// The class type and tag are the same whether read through the base or through the class itself.
// GetTagKey includes the brackets.
TEST(Accessors, ClassTypeAndTagThroughTheBase) {
  CNotifyMinilabStatus status;
  CPosCommandBase* base = &status;
  EXPECT_EQ(base->GetClassType(), 12);
  EXPECT_STREQ(base->GetTagKey(), "[NotifyMinilabStatus]");
  CAscSetOrderInfo answer;
  EXPECT_EQ(answer.GetClassType(), 27);
  EXPECT_EQ(static_cast<CPosCommandBase&>(answer).GetClassType(), 27);
}

}  // namespace
