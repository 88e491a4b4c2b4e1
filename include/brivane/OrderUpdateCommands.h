// SPDX-License-Identifier: MIT
// Order updates for the minilab and for the VU+ system, media usage reports, and their answers.
//
// Each class is declared from its field list (see PosCommandClass.h):
// PLAIN and INDEXED entries name the accessor, the wire key and the value
// type, in the order of the protocol's field tables.
#ifndef BRIVANE_ORDERUPDATECOMMANDS_H
#define BRIVANE_ORDERUPDATECOMMANDS_H

#include <brivane/PosCommandClass.h>

// The three answers share one field list.
#define BRIVANE_FIELDS_ORDER_UPDATE_ANSWER(PLAIN, INDEXED, C)                                     \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, OrderOrigin, "OrderOrigin", (CPosOrderOrigin))                                         \
  PLAIN(C, OriginOrderNumber, "OriginOrderNumber", (CString))                                     \
  PLAIN(C, PCPOrderNumber, "VU+OrderNumber", (CPosDword<1, 99999999, 0>))                         \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))                           \
  PLAIN(C, ErrorMessage, "ErrorMessage", (CString))

// The accessor PCPOrderNumber is stored under the wire key "VU+OrderNumber", so the accessor name
// and the key change separately, and a search for one will not find the other. The first seven
// entries match the shared answer list above entry for entry. After them, this request continues
// with ReleaseOrderToMinilab where the answers put ErrorMessage. CUpdatePCP below inserts
// MachineId after TransactionSequenceNumber and lists OrderStatus after SpecialInstruction rather
// than before it. Since entries follow the protocol's field tables, neither list is reordered to
// match the other.
#define BRIVANE_FIELDS_CUpdateMinilab(PLAIN, INDEXED, C)                                          \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, OrderOrigin, "OrderOrigin", (CPosOrderOrigin))                                         \
  PLAIN(C, OriginOrderNumber, "OriginOrderNumber", (CString))                                     \
  PLAIN(C, PCPOrderNumber, "VU+OrderNumber", (CPosDword<1, 99999999, 0>))                         \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))                           \
  PLAIN(C, ReleaseOrderToMinilab, "ReleaseOrderToMinilab", (CPosYesNo))                           \
  PLAIN(C, CustomerLastName, "CustomerLastName", (CString))                                       \
  PLAIN(C, CustomerFirstName, "CustomerFirstName", (CString))                                     \
  PLAIN(C, CustomerPhone, "CustomerPhone", (CString))                                             \
  PLAIN(C, PromisedDate, "PromisedDate", (CPosDateData))                                          \
  PLAIN(C, PromisedTime, "PromisedTime", (CPosTimeData))                                          \
  PLAIN(C, OrderDescription, "OrderDescription", (CString))                                       \
  PLAIN(C, ProductType, "ProductType", (CPosProductType))                                         \
  PLAIN(C, ProductSource, "ProductSource", (CPosProductSource))                                   \
  PLAIN(C, Exposures, "Exposures", (CPosExposures))                                               \
  PLAIN(C, Finish, "Finish", (CPosFinish))                                                        \
  INDEXED(C, Finish, "Finish", (CPosFinish))                                                      \
  PLAIN(C, NumberOfInput, "NumberOfInput", (CPosShort<0, 999, 0>))                                \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))                                 \
  INDEXED(C, NumberOfOutput, "NumberOfOutput", (CPosShort<0, 32767, 0>))                          \
  INDEXED(C, PcpProductId, "PcpProductId", (CString))                                             \
  PLAIN(C, OrderStatus, "OrderStatus", (CPosOrderStatus))                                         \
  PLAIN(C, SpecialInstruction, "SpecialInstruction", (CString))
// Each of the three answer classes declared below gets a field-list macro named after the class
// that only forwards PLAIN, INDEXED and C to BRIVANE_FIELDS_ORDER_UPDATE_ANSWER. An edit to that
// shared list therefore changes CAscUpdateMinilab, CAscUpdatePCP and CAscUpdatePCPUsage together.
// A field that one answer alone needs has to go into that answer's own list in place of the
// forwarding, not into the shared one. CUpdatePCPUsage at the end starts with the same eight
// entries as CUpdatePCP, through EnvelopeNumber, and then lists ProductType and the indexed media
// entries.
BRIVANE_DECLARE_COMMAND(CUpdateMinilab, BRIVANE_FIELDS_CUpdateMinilab)

#define BRIVANE_FIELDS_CAscUpdateMinilab(PLAIN, INDEXED, C) \
  BRIVANE_FIELDS_ORDER_UPDATE_ANSWER(PLAIN, INDEXED, C)
BRIVANE_DECLARE_COMMAND(CAscUpdateMinilab, BRIVANE_FIELDS_CAscUpdateMinilab)

#define BRIVANE_FIELDS_CUpdatePCP(PLAIN, INDEXED, C)                                              \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, MachineId, "MachineId", (CString))                                                     \
  PLAIN(C, OrderOrigin, "OrderOrigin", (CPosOrderOrigin))                                         \
  PLAIN(C, OriginOrderNumber, "OriginOrderNumber", (CString))                                     \
  PLAIN(C, PCPOrderNumber, "VU+OrderNumber", (CPosDword<1, 99999999, 0>))                         \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))                           \
  PLAIN(C, CustomerLastName, "CustomerLastName", (CString))                                       \
  PLAIN(C, CustomerFirstName, "CustomerFirstName", (CString))                                     \
  PLAIN(C, CustomerPhone, "CustomerPhone", (CString))                                             \
  PLAIN(C, CustomerEmail, "CustomerEmail", (CString))                                             \
  PLAIN(C, DropOffDate, "DropOffDate", (CPosDateData))                                            \
  PLAIN(C, DropOffTime, "DropOffTime", (CPosTimeData))                                            \
  PLAIN(C, PromisedDate, "PromisedDate", (CPosDateData))                                          \
  PLAIN(C, PromisedTime, "PromisedTime", (CPosTimeData))                                          \
  PLAIN(C, ProductType, "ProductType", (CPosProductType))                                         \
  PLAIN(C, ProductSource, "ProductSource", (CPosProductSource))                                   \
  PLAIN(C, Exposures, "Exposures", (CPosExposures))                                               \
  PLAIN(C, Finish, "Finish", (CPosFinish))                                                        \
  INDEXED(C, Finish, "Finish", (CPosFinish))                                                      \
  PLAIN(C, NumberOfInput, "NumberOfInput", (CPosShort<0, 999, 0>))                                \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))                                 \
  INDEXED(C, NumberOfOutput, "NumberOfOutput", (CPosShort<0, 32767, 0>))                          \
  INDEXED(C, PcpProductId, "PcpProductId", (CString))                                             \
  PLAIN(C, SpecialInstruction, "SpecialInstruction", (CString))                                   \
  PLAIN(C, OrderStatus, "OrderStatus", (CPosOrderStatus))                                         \
  PLAIN(C, ReasonCode, "ReasonCode", (CString))
BRIVANE_DECLARE_COMMAND(CUpdatePCP, BRIVANE_FIELDS_CUpdatePCP)

#define BRIVANE_FIELDS_CAscUpdatePCP(PLAIN, INDEXED, C) \
  BRIVANE_FIELDS_ORDER_UPDATE_ANSWER(PLAIN, INDEXED, C)
BRIVANE_DECLARE_COMMAND(CAscUpdatePCP, BRIVANE_FIELDS_CAscUpdatePCP)

#define BRIVANE_FIELDS_CUpdatePCPUsage(PLAIN, INDEXED, C)                                         \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>))                          \
  PLAIN(C, StoreNumber, "StoreNumber", (CPosDword<1, 99999, 0>))                                  \
  PLAIN(C, TransactionSequenceNumber, "TransactionSequenceNumber", (CPosDword<1, 2147483647, 0>)) \
  PLAIN(C, MachineId, "MachineId", (CString))                                                     \
  PLAIN(C, OrderOrigin, "OrderOrigin", (CPosOrderOrigin))                                         \
  PLAIN(C, OriginOrderNumber, "OriginOrderNumber", (CString))                                     \
  PLAIN(C, PCPOrderNumber, "VU+OrderNumber", (CPosDword<1, 99999999, 0>))                         \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))                           \
  PLAIN(C, ProductType, "ProductType", (CPosProductType))                                         \
  INDEXED(C, PaperWidth, "PaperWidth", (CPosPaperWidth))                                          \
  INDEXED(C, PaperLength, "PaperLength", (CPosDecimal<0, 9999999, -1, 2, 0>))                     \
  INDEXED(C, PaperFinish, "PaperFinish", (CPosPaperFinish))                                       \
  INDEXED(C, Media, "Media", (CPosMedia))                                                         \
  INDEXED(C, MediaCount, "MediaCount", (CPosShort<1, 999, 0>))
BRIVANE_DECLARE_COMMAND(CUpdatePCPUsage, BRIVANE_FIELDS_CUpdatePCPUsage)

#define BRIVANE_FIELDS_CAscUpdatePCPUsage(PLAIN, INDEXED, C) \
  BRIVANE_FIELDS_ORDER_UPDATE_ANSWER(PLAIN, INDEXED, C)
BRIVANE_DECLARE_COMMAND(CAscUpdatePCPUsage, BRIVANE_FIELDS_CAscUpdatePCPUsage)

#endif  // BRIVANE_ORDERUPDATECOMMANDS_H
