// SPDX-License-Identifier: MIT
// Order information: requests and settings of one order, and their answers.
//
// Each class is declared from its field list (see PosCommandClass.h):
// PLAIN and INDEXED entries name the accessor, the wire key and the value
// type, in the order of the protocol's field tables.
#ifndef BRIVANE_ORDERINFOCOMMANDS_H
#define BRIVANE_ORDERINFOCOMMANDS_H

#include <brivane/PosCommandClass.h>

// Each entry passes C, the class being declared, as its first argument, so one list can be
// expanded by whatever PLAIN and INDEXED macros the declaring macro supplies. The value types sit
// in parentheses because the commas inside a template argument list such as <1, 999, 0> would
// otherwise split the entry into more macro arguments than it takes. The request itself carries
// only the version, sequence and envelope numbers. The answer below repeats those three and adds
// the order's details and a Result.
#define BRIVANE_FIELDS_CRequestOrderInfo(PLAIN, INDEXED, C)              \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))
// The field list is passed by name without parentheses, so the preprocessor does not expand it
// here, and BRIVANE_DECLARE_COMMAND invokes it later with its own PLAIN and INDEXED. The answer
// and the set command below follow the same pattern, one field-list macro per class.
BRIVANE_DECLARE_COMMAND(CRequestOrderInfo, BRIVANE_FIELDS_CRequestOrderInfo)

#define BRIVANE_FIELDS_CAscRequestOrderInfo(PLAIN, INDEXED, C)           \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))  \
  PLAIN(C, ProductType, "ProductType", (CPosProductType2))               \
  PLAIN(C, ProductSource, "ProductSource", (CPosProductSource))          \
  PLAIN(C, Finish, "Finish", (CPosFinish))                               \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))        \
  INDEXED(C, NumberOfOutput, "NumberOfOutput", (CPosShort<0, 32767, 0>)) \
  PLAIN(C, CustomerLastName, "CustomerLastName", (CString))              \
  PLAIN(C, CustomerFirstName, "CustomerFirstName", (CString))            \
  PLAIN(C, SpecialInstruction, "SpecialInstruction", (CString))          \
  PLAIN(C, Result, "Result", (CPosResult))
BRIVANE_DECLARE_COMMAND(CAscRequestOrderInfo, BRIVANE_FIELDS_CAscRequestOrderInfo)

#define BRIVANE_FIELDS_CSetOrderInfo(PLAIN, INDEXED, C)                  \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))  \
  PLAIN(C, ProductType, "ProductType", (CPosProductType2))               \
  PLAIN(C, ProductSource, "ProductSource", (CPosProductSource))          \
  PLAIN(C, Finish, "Finish", (CPosFinish))                               \
  INDEXED(C, ProductOutput, "ProductOutput", (CPosProductOutput))        \
  INDEXED(C, NumberOfOutput, "NumberOfOutput", (CPosShort<0, 32767, 0>)) \
  PLAIN(C, CustomerLastName, "CustomerLastName", (CString))              \
  PLAIN(C, CustomerFirstName, "CustomerFirstName", (CString))            \
  PLAIN(C, Judge, "Judge", (CPosJudge))                                  \
  PLAIN(C, SpecialInstruction, "SpecialInstruction", (CString))
BRIVANE_DECLARE_COMMAND(CSetOrderInfo, BRIVANE_FIELDS_CSetOrderInfo)

#define BRIVANE_FIELDS_CAscSetOrderInfo(PLAIN, INDEXED, C)               \
  PLAIN(C, VersionOfCommand, "VersionOfCommand", (CPosShort<1, 999, 0>)) \
  PLAIN(C, SequenceNumber, "SequenceNumber", (CPosDword<1, 999999, 0>))  \
  PLAIN(C, EnvelopeNumber, "EnvelopeNumber", (CPosDword<1, 999999, 6>))  \
  PLAIN(C, Result, "Result", (CPosResult2))
BRIVANE_DECLARE_COMMAND(CAscSetOrderInfo, BRIVANE_FIELDS_CAscSetOrderInfo)

#endif  // BRIVANE_ORDERINFOCOMMANDS_H
