#include <brivane/PosBaseData.h>

CPosBaseData::~CPosBaseData() = default;
