#pragma once

#include "plugins/foreignimport/model/ExternalRelation.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CExternalRelations
    : public TItemList<CExternalRelations, CExternalRelation, CProject, true> {};

}  // namespace FPM
