#pragma once

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/TableField.h"

namespace FPM {

class CTableObj;

class CTableFields : public TItemList<CTableFields, CTableField, CTableObj, true> {
public:
    void DeleteFields() { deleteItems(); }
};

}  // namespace FPM
