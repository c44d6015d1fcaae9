#pragma once

#include "plugins/foreignimport/model/CostRateTable.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CResource;

class CCostRateTables : public TItemList<CCostRateTables, CCostRateTable, CResource, true> {};

}  // namespace FPM
