// Order information: requests and settings of one order, and their answers.
#ifndef BRIVANE_ORDERINFOCOMMANDS_H
#define BRIVANE_ORDERINFOCOMMANDS_H

#include <brivane/PosCommandClass.h>

#define BRIVANE_FIELDS_CRequestOrderInfo(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CRequestOrderInfo, BRIVANE_FIELDS_CRequestOrderInfo)

#define BRIVANE_FIELDS_CAscRequestOrderInfo(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscRequestOrderInfo, BRIVANE_FIELDS_CAscRequestOrderInfo)

#define BRIVANE_FIELDS_CSetOrderInfo(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CSetOrderInfo, BRIVANE_FIELDS_CSetOrderInfo)

#define BRIVANE_FIELDS_CAscSetOrderInfo(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscSetOrderInfo, BRIVANE_FIELDS_CAscSetOrderInfo)

#endif  // BRIVANE_ORDERINFOCOMMANDS_H
