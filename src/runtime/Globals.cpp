// The library's two global objects, defined in one translation unit so that
// their order does not depend on the link order: the shared heap is built
// before the log and destroyed after it.
#include "log/PosLogFile.h"
#include "runtime/SharedHeap.h"

CPrivateHeap g_SharedHeap(0x100000, 0x500000);
CPosLogFile g_PosLog(65536, nullptr);
