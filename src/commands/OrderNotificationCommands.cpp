// SPDX-License-Identifier: MIT
// Field accessors of the classes in <brivane/OrderNotificationCommands.h>.
#include <brivane/OrderNotificationCommands.h>

#include "commands/FieldAccess.h"

// Expands BRIVANE_DEFINE_FIELDS once for each command class below; each notification command and
// CReleaseOrder is followed by its CAsc counterpart.
BRIVANE_DEFINE_FIELDS(CNotifyMediaConsumption)
BRIVANE_DEFINE_FIELDS(CAscNotifyMediaConsumption)
BRIVANE_DEFINE_FIELDS(CNotifyOrderCompletion)
BRIVANE_DEFINE_FIELDS(CAscNotifyOrderCompletion)
BRIVANE_DEFINE_FIELDS(CNotifyOrderUpdate)
BRIVANE_DEFINE_FIELDS(CAscNotifyOrderUpdate)
BRIVANE_DEFINE_FIELDS(CReleaseOrder)
BRIVANE_DEFINE_FIELDS(CAscReleaseOrder)
