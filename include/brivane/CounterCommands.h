// Counter statistics: click counts and total counts, and their answers.
#ifndef BRIVANE_COUNTERCOMMANDS_H
#define BRIVANE_COUNTERCOMMANDS_H

#include <brivane/PosCommandClass.h>

#define BRIVANE_FIELDS_CRequestClickCounts(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CRequestClickCounts, BRIVANE_FIELDS_CRequestClickCounts)

#define BRIVANE_FIELDS_CAscRequestClickCounts(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscRequestClickCounts, BRIVANE_FIELDS_CAscRequestClickCounts)

#define BRIVANE_FIELDS_CRequestTotalCounts(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CRequestTotalCounts, BRIVANE_FIELDS_CRequestTotalCounts)

#define BRIVANE_FIELDS_CAscRequestTotalCounts(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscRequestTotalCounts, BRIVANE_FIELDS_CAscRequestTotalCounts)

#endif  // BRIVANE_COUNTERCOMMANDS_H
