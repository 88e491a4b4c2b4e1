// SPDX-License-Identifier: MIT
// All 28 command classes.
#ifndef BRIVANE_COMMANDS_H
#define BRIVANE_COMMANDS_H

#include <brivane/CounterCommands.h>
#include <brivane/MinilabStatusCommands.h>
#include <brivane/OrderInfoCommands.h>
#include <brivane/OrderNotificationCommands.h>
#include <brivane/OrderUpdateCommands.h>

#endif  // BRIVANE_COMMANDS_H
