#pragma once

// One criterion of a grouping.

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CGroupCriteria;

class CGroupCriterion : public TModelObject<CGroupCriteria> {};

}  // namespace FPM
