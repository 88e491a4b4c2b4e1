// SPDX-License-Identifier: MIT
// The library's two global objects, defined in one translation unit so that
// their order does not depend on the link order: the shared heap is built
// before the log and destroyed after it.
#include <brivane/PosLog.h>
#include <brivane/PrivateHeap.h>

#include "log/PosLogFile.h"
#include "runtime/SharedHeap.h"

CPrivateHeap g_SharedHeap(kPosHeapInitialSize, kPosHeapMaximumSize);
CPosLogFile g_PosLog(kPosLogFileSize, nullptr);
