#pragma once

// One level of a grouping: the grouped field's mode, order and cell format.

#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CGroup;
class CGroupCriteria;

class CGroupCriterion : public TModelObject<CGroupCriteria> {
public:
    // The grouping mode of a grouping index for a field of the given data type code: the index
    // itself for codes 1, 2, 5, 7, 10 and 12, plus 10 for 3, 20 for 4, 30 for 8, 40 for 9, 50 for
    // 11 and 14; -2 for any other code.
    static int Index2GroupOn(int index, int dataType);

    // The grouping the level belongs to; not owned.
    CGroup *GetGroup() const { return m_group; }
    void SetGroup(CGroup *group) { m_group = group; }

    // Values as the readers derive them from the file.
    FPM_FIELD(int, Pattern, 0)
    FPM_FIELD(int, CellColor, 0)
    FPM_FIELD(int, GroupOn, 0)
    FPM_FIELD(bool, IsAscending, true)
    FPM_FIELD(bool, Assignment, false)

private:
    CGroup *m_group = nullptr;
};

}  // namespace FPM
