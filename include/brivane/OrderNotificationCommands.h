// Order notifications: updates, completions, media consumption, releases, and their answers.
#ifndef BRIVANE_ORDERNOTIFICATIONCOMMANDS_H
#define BRIVANE_ORDERNOTIFICATIONCOMMANDS_H

#include <brivane/PosCommandClass.h>

#define BRIVANE_FIELDS_CNotifyMediaConsumption(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CNotifyMediaConsumption, BRIVANE_FIELDS_CNotifyMediaConsumption)

#define BRIVANE_FIELDS_CAscNotifyMediaConsumption(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscNotifyMediaConsumption, BRIVANE_FIELDS_CAscNotifyMediaConsumption)

#define BRIVANE_FIELDS_CNotifyOrderCompletion(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CNotifyOrderCompletion, BRIVANE_FIELDS_CNotifyOrderCompletion)

#define BRIVANE_FIELDS_CAscNotifyOrderCompletion(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscNotifyOrderCompletion, BRIVANE_FIELDS_CAscNotifyOrderCompletion)

#define BRIVANE_FIELDS_CNotifyOrderUpdate(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CNotifyOrderUpdate, BRIVANE_FIELDS_CNotifyOrderUpdate)

#define BRIVANE_FIELDS_CAscNotifyOrderUpdate(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscNotifyOrderUpdate, BRIVANE_FIELDS_CAscNotifyOrderUpdate)

#define BRIVANE_FIELDS_CReleaseOrder(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CReleaseOrder, BRIVANE_FIELDS_CReleaseOrder)

#define BRIVANE_FIELDS_CAscReleaseOrder(PLAIN, INDEXED)
BRIVANE_DECLARE_COMMAND(CAscReleaseOrder, BRIVANE_FIELDS_CAscReleaseOrder)

#endif  // BRIVANE_ORDERNOTIFICATIONCOMMANDS_H
