// SPDX-License-Identifier: MIT
// Field accessors of the classes in <brivane/OrderUpdateCommands.h>.
#include <brivane/OrderUpdateCommands.h>

#include "commands/FieldAccess.h"

BRIVANE_DEFINE_FIELDS(CUpdateMinilab)
BRIVANE_DEFINE_FIELDS(CAscUpdateMinilab)
BRIVANE_DEFINE_FIELDS(CUpdatePCP)
BRIVANE_DEFINE_FIELDS(CAscUpdatePCP)
BRIVANE_DEFINE_FIELDS(CUpdatePCPUsage)
BRIVANE_DEFINE_FIELDS(CAscUpdatePCPUsage)
