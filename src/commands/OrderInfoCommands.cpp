// SPDX-License-Identifier: MIT
// Field accessors of the classes in <brivane/OrderInfoCommands.h>.
#include <brivane/OrderInfoCommands.h>

#include "commands/FieldAccess.h"

BRIVANE_DEFINE_FIELDS(CRequestOrderInfo)
BRIVANE_DEFINE_FIELDS(CAscRequestOrderInfo)
BRIVANE_DEFINE_FIELDS(CSetOrderInfo)
BRIVANE_DEFINE_FIELDS(CAscSetOrderInfo)
