#pragma once

// The definition of a custom field of a foreign project.

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CCustomFields;

class CCustomField : public TModelObject<CCustomFields> {
public:
    // The field identifier.
    unsigned GetUID() const { return m_UID; }
    void SetUID(unsigned uid) { m_UID = uid; }

private:
    unsigned m_UID = 0;
};

}  // namespace FPM
