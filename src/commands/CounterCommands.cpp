// SPDX-License-Identifier: MIT
// Field accessors of the classes in <brivane/CounterCommands.h>.
#include <brivane/CounterCommands.h>

#include "commands/FieldAccess.h"

BRIVANE_DEFINE_FIELDS(CRequestClickCounts)
BRIVANE_DEFINE_FIELDS(CAscRequestClickCounts)
BRIVANE_DEFINE_FIELDS(CRequestTotalCounts)
BRIVANE_DEFINE_FIELDS(CAscRequestTotalCounts)
