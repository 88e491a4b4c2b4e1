// SPDX-License-Identifier: MIT
// The process-wide heap that holds every command object.
#ifndef BRIVANE_RUNTIME_SHAREDHEAP_H
#define BRIVANE_RUNTIME_SHAREDHEAP_H

#include <brivane/PrivateHeap.h>

// 1 MiB initial, 5 MiB maximum; constructed before the log, destroyed after.
extern CPrivateHeap g_SharedHeap;

#endif  // BRIVANE_RUNTIME_SHAREDHEAP_H
