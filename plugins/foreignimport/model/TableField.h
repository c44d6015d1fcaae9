#pragma once

// A column of a view table.

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CTableFields;

class CTableField : public TModelObject<CTableFields> {};

}  // namespace FPM
