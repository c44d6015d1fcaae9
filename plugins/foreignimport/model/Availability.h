#pragma once

// One period of a resource's availability.

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CAvailabilities;

class CAvailability : public TModelObject<CAvailabilities> {};

}  // namespace FPM
