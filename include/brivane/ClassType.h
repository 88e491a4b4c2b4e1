// SPDX-License-Identifier: MIT
// tagClassType: the command classes, numbered by their place in the registry.
//
// BRIVANE_COMMAND_CLASSES is the one table of the 28 command classes: class,
// enumerator and tag text, in registry order. Each request stands directly
// before its answer, whose value is the request's plus one.
#ifndef BRIVANE_CLASSTYPE_H
#define BRIVANE_CLASSTYPE_H

#define BRIVANE_COMMAND_CLASSES(X)                                                          \
  X(CUpdateMinilab, ctUpdateMinilab, "[UpdateMinilab]")                                     \
  X(CAscUpdateMinilab, ctAscUpdateMinilab, "[AscUpdateMinilab]")                            \
  X(CUpdatePCP, ctUpdatePCP, "[UpdateVU+]")                                                 \
  X(CAscUpdatePCP, ctAscUpdatePCP, "[AscUpdateVU+]")                                        \
  X(CMiniLabStatus, ctMiniLabStatus, "[MiniLabStatus]")                                     \
  X(CAscMiniLabStatus, ctAscMiniLabStatus, "[AscMiniLabStatus]")                            \
  X(CRequestClickCounts, ctRequestClickCounts, "[RequestClickCounts]")                      \
  X(CAscRequestClickCounts, ctAscRequestClickCounts, "[AscRequestClickCounts]")             \
  X(CUpdatePCPUsage, ctUpdatePCPUsage, "[UpdateVU+Usage]")                                  \
  X(CAscUpdatePCPUsage, ctAscUpdatePCPUsage, "[AscUpdateVU+Usage]")                         \
  X(CNotifyMediaConsumption, ctNotifyMediaConsumption, "[NotifyMediaConsumption]")          \
  X(CAscNotifyMediaConsumption, ctAscNotifyMediaConsumption, "[AscNotifyMediaConsumption]") \
  X(CNotifyMinilabStatus, ctNotifyMinilabStatus, "[NotifyMinilabStatus]")                   \
  X(CAscNotifyMinilabStatus, ctAscNotifyMinilabStatus, "[AscNotifyMinilabStatus]")          \
  X(CNotifyOrderCompletion, ctNotifyOrderCompletion, "[NotifyOrderCompletion]")             \
  X(CAscNotifyOrderCompletion, ctAscNotifyOrderCompletion, "[AscNotifyOrderCompletion]")    \
  X(CNotifyOrderUpdate, ctNotifyOrderUpdate, "[NotifyOrderUpdate]")                         \
  X(CAscNotifyOrderUpdate, ctAscNotifyOrderUpdate, "[AscNotifyOrderUpdate]")                \
  X(CQuitProcess, ctQuitProcess, "[QuitProcess]")                                           \
  X(CAscQuitProcess, ctAscQuitProcess, "[AscQuitProcess]")                                  \
  X(CReleaseOrder, ctReleaseOrder, "[ReleaseOrder]")                                        \
  X(CAscReleaseOrder, ctAscReleaseOrder, "[AscReleaseOrder]")                               \
  X(CRequestOrderInfo, ctRequestOrderInfo, "[RequestOrderInfo]")                            \
  X(CAscRequestOrderInfo, ctAscRequestOrderInfo, "[AscRequestOrderInfo]")                   \
  X(CRequestTotalCounts, ctRequestTotalCounts, "[RequestTotalCounts]")                      \
  X(CAscRequestTotalCounts, ctAscRequestTotalCounts, "[AscRequestTotalCounts]")             \
  X(CSetOrderInfo, ctSetOrderInfo, "[SetOrderInfo]")                                        \
  X(CAscSetOrderInfo, ctAscSetOrderInfo, "[AscSetOrderInfo]")

#define BRIVANE_CLASS_TYPE_ENUMERATOR(cls, ct, tag) ct,
// A fixed underlying type, so that any int a caller passes (-1, 28) is a
// valid value for the factory to refuse.
enum tagClassType : int { BRIVANE_COMMAND_CLASSES(BRIVANE_CLASS_TYPE_ENUMERATOR) };
#undef BRIVANE_CLASS_TYPE_ENUMERATOR

#define BRIVANE_COUNT_ONE(cls, ct, tag) +1
// The number of command classes in the registry.
const int kPosCommandClassCount = 0 BRIVANE_COMMAND_CLASSES(BRIVANE_COUNT_ONE);
#undef BRIVANE_COUNT_ONE

#endif  // BRIVANE_CLASSTYPE_H
