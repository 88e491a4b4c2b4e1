// The whole public API of the library.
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
