// SPDX-License-Identifier: MIT
// Order notifications: order updates and completions, media consumption, order releases, and their
// answers.
//
// Each class is declared from its field list (see PosCommandClass.h):
// PLAIN and INDEXED entries name the accessor, the wire key and the value
// type, in the order of the protocol's field tables.
#ifndef BRIVANE_ORDERNOTIFICATIONCOMMANDS_H
#define BRIVANE_ORDERNOTIFICATIONCOMMANDS_H

#include <brivane/PosCommandClass.h>

// RequestNumber needs the ULL suffix. 9999999999999999999 is above the largest signed long long,
// 9223372036854775807, but below the largest unsigned long long, 18446744073709551615, so the
// literal fits only as unsigned long long. The five INDEXED entries at the end have the same names
// and value types, PaperLength's CPosDecimal included, as the five in CUpdatePCPUsage in the order
// update header. Host, User and RequestNumber follow the version and sequence numbers here and
// recur in that order in the completion, update and release notifications below.
#define BRIVANE_FIELDS_CNotifyMediaConsumption(PLAIN, INDEXED, C)                         \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                  \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))                   \
  PLAIN(C, Host, "Host", (CString))                                                       \
  PLAIN(C, User, "User", (CString))                                                       \
  PLAIN(C, RequestNumber, "RequestNumber", (CPosULongLong<1, 9999999999999999999ULL, 0>)) \
  INDEXED(C, PaperWidth, "PaperWidth", (CPosPaperWidth))                                  \
  INDEXED(C, PaperLength, "PaperLength", (CPosDecimal<0, 9999999, -1, 2, 0>))             \
  INDEXED(C, PaperFinish, "PaperFinish", (CPosPaperFinish))                               \
  INDEXED(C, Media, "Media", (CPosMedia))                                                 \
  INDEXED(C, MediaCount, "MediaCount", (CPosShort<1, 999, 0>))
// Each answer class below carries only VersionOfCommand, SequenceNumber and Result, with the same
// value types in each. Their lists are written out one per class rather than forwarded to a shared
// list as the order update answers are. The notification requests name different ProductType value
// types: CPosProductType for completion and CPosProductType3 for update, while the order
// information commands use CPosProductType2.
BRIVANE_DECLARE_COMMAND(CNotifyMediaConsumption, BRIVANE_FIELDS_CNotifyMediaConsumption)

#define BRIVANE_FIELDS_CAscNotifyMediaConsumption(PLAIN, INDEXED, C)     \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscNotifyMediaConsumption, BRIVANE_FIELDS_CAscNotifyMediaConsumption)

#define BRIVANE_FIELDS_CNotifyOrderCompletion(PLAIN, INDEXED, C)                          \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                  \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))                   \
  PLAIN(C, Host, "Host", (CString))                                                       \
  PLAIN(C, User, "User", (CString))                                                       \
  PLAIN(C, RequestNumber, "RequestNumber", (CPosULongLong<1, 9999999999999999999ULL, 0>)) \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))                         \
  INDEXED(C, NumberOfOutput, "NumberOfOutput", (CPosShort<0, 32767, 0>))                  \
  PLAIN(C, ProductType, "ProductType", (CPosProductType))                                 \
  PLAIN(C, ProductSource, "ProductSource", (CPosProductSource))                           \
  PLAIN(C, Exposures, "Exposures", (CPosExposures))                                       \
  PLAIN(C, Finish, "Finish", (CPosFinish))                                                \
  INDEXED(C, Finish, "Finish", (CPosFinish))
BRIVANE_DECLARE_COMMAND(CNotifyOrderCompletion, BRIVANE_FIELDS_CNotifyOrderCompletion)

#define BRIVANE_FIELDS_CAscNotifyOrderCompletion(PLAIN, INDEXED, C)      \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscNotifyOrderCompletion, BRIVANE_FIELDS_CAscNotifyOrderCompletion)

#define BRIVANE_FIELDS_CNotifyOrderUpdate(PLAIN, INDEXED, C)                              \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                  \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))                   \
  PLAIN(C, OrderOrigin, "OrderOrigin", (CPosOrderOrigin))                                 \
  PLAIN(C, OrderType, "OrderType", (CPosOrderType))                                       \
  PLAIN(C, Host, "Host", (CString))                                                       \
  PLAIN(C, User, "User", (CString))                                                       \
  PLAIN(C, RequestNumber, "RequestNumber", (CPosULongLong<1, 9999999999999999999ULL, 0>)) \
  PLAIN(C, CustomerEmail, "CustomerEmail", (CString))                                     \
  PLAIN(C, ProductType, "ProductType", (CPosProductType3))                                \
  PLAIN(C, Finish, "Finish", (CPosFinish))                                                \
  PLAIN(C, NumberOfInput, "NumberOfInput", (CPosShort<0, 999, 0>))                        \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))                         \
  INDEXED(C, NumberOfOutput, "NumberOfOutput", (CPosShort<0, 32767, 0>))
BRIVANE_DECLARE_COMMAND(CNotifyOrderUpdate, BRIVANE_FIELDS_CNotifyOrderUpdate)

#define BRIVANE_FIELDS_CAscNotifyOrderUpdate(PLAIN, INDEXED, C)          \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscNotifyOrderUpdate, BRIVANE_FIELDS_CAscNotifyOrderUpdate)

#define BRIVANE_FIELDS_CReleaseOrder(PLAIN, INDEXED, C)                                   \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                  \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))                   \
  PLAIN(C, Host, "Host", (CString))                                                       \
  PLAIN(C, User, "User", (CString))                                                       \
  PLAIN(C, RequestNumber, "RequestNumber", (CPosULongLong<1, 9999999999999999999ULL, 0>)) \
  PLAIN(C, IsReorder, "IsReorder", (CPosYesNo))                                           \
  PLAIN(C, Judge, "Judge", (CPosJudge))
BRIVANE_DECLARE_COMMAND(CReleaseOrder, BRIVANE_FIELDS_CReleaseOrder)

#define BRIVANE_FIELDS_CAscReleaseOrder(PLAIN, INDEXED, C)               \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscReleaseOrder, BRIVANE_FIELDS_CAscReleaseOrder)

#endif  // BRIVANE_ORDERNOTIFICATIONCOMMANDS_H
