// SPDX-License-Identifier: MIT
// Counter statistics: click counts and total counts, and their answers.
//
// Each class is declared from its field list (see PosCommandClass.h):
// PLAIN and INDEXED entries name the accessor, the wire key and the value
// type, in the order of the protocol's field tables.
#ifndef BRIVANE_COUNTERCOMMANDS_H
#define BRIVANE_COUNTERCOMMANDS_H

#include <brivane/PosCommandClass.h>

// Each entry is expanded with whatever PLAIN and INDEXED macros the caller passes, plus the class
// name C. The accessors, the schema and the value-conversion fuzzer's checker table therefore all
// come from these same lines. The value type is wrapped in parentheses because its template
// arguments contain commas, which would otherwise split the macro's arguments; BRIVANE_FIELD_TYPE
// removes them. The first argument is the accessor name after Get/Put, and the quoted argument is
// the wire key. A width of 0 sets no least digit count. With no INDEXED entry, every field here is
// plain, so none has count or index functions in the schema.
#define BRIVANE_FIELDS_CRequestClickCounts(PLAIN, INDEXED, C)            \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))         \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>))
// Both the class and its field list must be spelled exactly as BRIVANE_COMMAND_CLASSES spells the
// class. Code that walks the registry pastes BRIVANE_FIELDS_ onto the class name (the
// value-conversion fuzzer does this), so any mismatch fails to compile. This request stands
// directly before its answer, CAscRequestClickCounts, whose list repeats these three fields first
// and then adds the model, the click and per-product counts, and the statistics period.
BRIVANE_DECLARE_COMMAND(CRequestClickCounts, BRIVANE_FIELDS_CRequestClickCounts)

#define BRIVANE_FIELDS_CAscRequestClickCounts(PLAIN, INDEXED, C)                                  \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, Model, "Model", (CString))                                                             \
  PLAIN(C, ClickCount, "ClickCount", (CPosULongLong<1, 9999999999ULL, 0>))                        \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))                                 \
  INDEXED(C, Count, "Count", (CPosULongLong<1, 9999999999ULL, 0>))                                \
  PLAIN(C, StatStartDate, "StatStartDate", (CPosDateData))                                        \
  PLAIN(C, StatStartTime, "StatStartTime", (CPosTimeData))                                        \
  PLAIN(C, StatEndDate, "StatEndDate", (CPosDateData))                                            \
  PLAIN(C, StatEndTime, "StatEndTime", (CPosTimeData))                                            \
  PLAIN(C, BusyTime, "BusyTime", (CPosDword<0, 99999, 0>))
BRIVANE_DECLARE_COMMAND(CAscRequestClickCounts, BRIVANE_FIELDS_CAscRequestClickCounts)

#define BRIVANE_FIELDS_CRequestTotalCounts(PLAIN, INDEXED, C)            \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))
BRIVANE_DECLARE_COMMAND(CRequestTotalCounts, BRIVANE_FIELDS_CRequestTotalCounts)

#define BRIVANE_FIELDS_CAscRequestTotalCounts(PLAIN, INDEXED, C)                     \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))             \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))              \
  PLAIN(C, PrintTotalCount, "PrintTotalCount", (CPosULongLong<1, 9999999999ULL, 0>)) \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))                    \
  INDEXED(C, Count, "Count", (CPosULongLong<1, 9999999999ULL, 0>))                   \
  PLAIN(C, StatStartDate, "StatStartDate", (CPosDateData))                           \
  PLAIN(C, StatStartTime, "StatStartTime", (CPosTimeData))                           \
  PLAIN(C, StatEndDate, "StatEndDate", (CPosDateData))                               \
  PLAIN(C, StatEndTime, "StatEndTime", (CPosTimeData))                               \
  PLAIN(C, BusyTime, "BusyTime", (CPosDword<0, 99999, 0>))                           \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscRequestTotalCounts, BRIVANE_FIELDS_CAscRequestTotalCounts)

#endif  // BRIVANE_COUNTERCOMMANDS_H
