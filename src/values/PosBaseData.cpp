// SPDX-License-Identifier: MIT
#include <brivane/PosBaseData.h>

CPosBaseData::~CPosBaseData() = default;
