#pragma once

// The unset time that most time fields of the model start with: the project's reference time
// (1983-12-31 00:00:00 UTC unless changed), read when an object is constructed.

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

TTime UnsetTime();

}  // namespace FPM
