// SPDX-License-Identifier: MIT
// The whole public C++ API of the library (the C interface is brivane_c.h).
//
// Threads: different commands may be used on different threads at once; one
// command, with its store and the values read from it, by one thread at a
// time (so too a CPosCommandReader). PosCommandCreate and PosCommandDelete
// may run on several threads at once. The field schema and the enumeration
// tables are constant. The diagnostic log is shared and takes its own lock.
#ifndef BRIVANE_BRIVANE_H
#define BRIVANE_BRIVANE_H

#include <brivane/CString.h>
#include <brivane/ClassType.h>
#include <brivane/CodePage.h>
#include <brivane/Commands.h>
#include <brivane/FieldSchema.h>
#include <brivane/ParamStringArray.h>
#include <brivane/PosBaseData.h>
#include <brivane/PosCommandBase.h>
#include <brivane/PosCommandCreate.h>
#include <brivane/PosCommandReader.h>
#include <brivane/PosDateTime.h>
#include <brivane/PosEnum.h>
#include <brivane/PosEnumTypes.h>
#include <brivane/PosExceptions.h>
#include <brivane/PosLog.h>
#include <brivane/PosNumeric.h>
#include <brivane/PrivateHeap.h>
#include <brivane/WinTypes.h>

#endif  // BRIVANE_BRIVANE_H
