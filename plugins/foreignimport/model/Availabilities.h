#pragma once

#include "plugins/foreignimport/model/Availability.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CResource;

class CAvailabilities : public TItemList<CAvailabilities, CAvailability, CResource, true> {
public:
    void DeleteAvailabilities() { deleteItems(); }
};

}  // namespace FPM
