// SPDX-License-Identifier: MIT
// Field accessors of the classes in <brivane/MinilabStatusCommands.h>.
#include <brivane/MinilabStatusCommands.h>

#include "commands/FieldAccess.h"

BRIVANE_DEFINE_FIELDS(CMiniLabStatus)
BRIVANE_DEFINE_FIELDS(CAscMiniLabStatus)
BRIVANE_DEFINE_FIELDS(CNotifyMinilabStatus)
BRIVANE_DEFINE_FIELDS(CAscNotifyMinilabStatus)
BRIVANE_DEFINE_FIELDS(CQuitProcess)
BRIVANE_DEFINE_FIELDS(CAscQuitProcess)
