// Minilab status: status reports and notifications, quit, and their answers.
#ifndef BRIVANE_MINILABSTATUSCOMMANDS_H
#define BRIVANE_MINILABSTATUSCOMMANDS_H

#include <brivane/PosCommandClass.h>

#define BRIVANE_FIELDS_CMiniLabStatus(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CMiniLabStatus, BRIVANE_FIELDS_CMiniLabStatus)

#define BRIVANE_FIELDS_CAscMiniLabStatus(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscMiniLabStatus, BRIVANE_FIELDS_CAscMiniLabStatus)

#define BRIVANE_FIELDS_CNotifyMinilabStatus(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CNotifyMinilabStatus, BRIVANE_FIELDS_CNotifyMinilabStatus)

#define BRIVANE_FIELDS_CAscNotifyMinilabStatus(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscNotifyMinilabStatus, BRIVANE_FIELDS_CAscNotifyMinilabStatus)

#define BRIVANE_FIELDS_CQuitProcess(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CQuitProcess, BRIVANE_FIELDS_CQuitProcess)

#define BRIVANE_FIELDS_CAscQuitProcess(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscQuitProcess, BRIVANE_FIELDS_CAscQuitProcess)

#endif  // BRIVANE_MINILABSTATUSCOMMANDS_H
