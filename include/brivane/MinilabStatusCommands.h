// SPDX-License-Identifier: MIT
// Minilab status: status reports and notifications, the quit request, and their answers.
//
// Each class is declared from its field list (see PosCommandClass.h):
// PLAIN and INDEXED entries name the accessor, the wire key and the value
// type, in the order of the protocol's field tables.
#ifndef BRIVANE_MINILABSTATUSCOMMANDS_H
#define BRIVANE_MINILABSTATUSCOMMANDS_H

#include <brivane/PosCommandClass.h>

// These are 13 plain entries in protocol order, and that order becomes the order of the schema's
// pFields and so of any generic listing or writing. MachineId and Model are CString, which is free
// text with no range or conversion of its own; the schema putter may still refuse text that would
// break the command's framing ("#" or the tag). The three ready flags and ProgramTimer all use
// CPosYesNo, so the fuzzer's deduplicated checker table tests that enumeration once for all four.
// Dates and times are separate fields (CPosDateData as "MM/DD/YYYY", CPosTimeData as "hh:mm:ss"),
// so StatusDate and StatusTime are put and checked apart.
#define BRIVANE_FIELDS_CMiniLabStatus(PLAIN, INDEXED, C)                                          \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, MachineId, "MachineId", (CString))                                                     \
  PLAIN(C, Model, "Model", (CString))                                                             \
  PLAIN(C, FilmProcessorReady, "FilmProcessorReady", (CPosYesNo))                                 \
  PLAIN(C, PaperProcessorReady, "PaperProcessorReady", (CPosYesNo))                               \
  PLAIN(C, PrinterReady, "PrinterReady", (CPosYesNo))                                             \
  PLAIN(C, StatusDate, "StatusDate", (CPosDateData))                                              \
  PLAIN(C, StatusTime, "StatusTime", (CPosTimeData))                                              \
  PLAIN(C, ProgramTimer, "ProgramTimer", (CPosYesNo))                                             \
  PLAIN(C, NextStartUpDate, "NextStartUpDate", (CPosDateData))                                    \
  PLAIN(C, NextStartUpTime, "NextStartUpTime", (CPosTimeData))
// The class token must match the registry entry, spelled CMiniLabStatus with a capital L, while
// the notification class below is CNotifyMinilabStatus with a lower-case l. Code that pastes
// BRIVANE_FIELDS_ onto the registry name, such as the value-conversion fuzzer's checker table,
// fails to compile if either spelling drifts. The answer, CAscMiniLabStatus, is registered next
// with a value one higher; it repeats the first four keys and adds the socket timeout and the
// system date and time.
BRIVANE_DECLARE_COMMAND(CMiniLabStatus, BRIVANE_FIELDS_CMiniLabStatus)

#define BRIVANE_FIELDS_CAscMiniLabStatus(PLAIN, INDEXED, C)                                       \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, Model, "Model", (CString))                                                             \
  PLAIN(C, SocketTimeOut, "SocketTimeOut", (CPosDword<0, 999999, 0>))                             \
  PLAIN(C, SystemDate, "SystemDate", (CPosDateData))                                              \
  PLAIN(C, SystemTime, "SystemTime", (CPosTimeData))
BRIVANE_DECLARE_COMMAND(CAscMiniLabStatus, BRIVANE_FIELDS_CAscMiniLabStatus)

#define BRIVANE_FIELDS_CNotifyMinilabStatus(PLAIN, INDEXED, C)           \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))         \
  PLAIN(C, MachineId, "MachineId", (CString))                            \
  PLAIN(C, Model, "Model", (CString))                                    \
  PLAIN(C, FilmProcessorReady, "FilmProcessorReady", (CPosYesNo))        \
  PLAIN(C, PaperProcessorReady, "PaperProcessorReady", (CPosYesNo))      \
  PLAIN(C, PrinterReady, "PrinterReady", (CPosYesNo))                    \
  PLAIN(C, ProgramTimer, "ProgramTimer", (CPosYesNo))                    \
  PLAIN(C, NextStartUpDate, "NextStartUpDate", (CPosDateData))           \
  PLAIN(C, NextStartUpTime, "NextStartUpTime", (CPosTimeData))
BRIVANE_DECLARE_COMMAND(CNotifyMinilabStatus, BRIVANE_FIELDS_CNotifyMinilabStatus)

#define BRIVANE_FIELDS_CAscNotifyMinilabStatus(PLAIN, INDEXED, C)        \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, SystemDate, "SystemDate", (CPosDateData))                     \
  PLAIN(C, SystemTime, "SystemTime", (CPosTimeData))                     \
  PLAIN(C, RetryCount, "RetryCount", (CPosShort<0, 999, 0>))             \
  PLAIN(C, RetryInterval, "RetryInterval", (CPosDword<0, 999999, 0>))    \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscNotifyMinilabStatus, BRIVANE_FIELDS_CAscNotifyMinilabStatus)

#define BRIVANE_FIELDS_CQuitProcess(PLAIN, INDEXED, C)                   \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))
BRIVANE_DECLARE_COMMAND(CQuitProcess, BRIVANE_FIELDS_CQuitProcess)

#define BRIVANE_FIELDS_CAscQuitProcess(PLAIN, INDEXED, C)                \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscQuitProcess, BRIVANE_FIELDS_CAscQuitProcess)

#endif  // BRIVANE_MINILABSTATUSCOMMANDS_H
