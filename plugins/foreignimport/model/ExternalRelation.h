#pragma once

// A task link of an inserted project whose other end lies in another file. The links reader fills
// the fields and the writers read them directly.

#include <cstdint>

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CExternalRelations;

class CExternalRelation : public TModelObject<CExternalRelations> {
public:
    CExternalRelation() = default;
    explicit CExternalRelation(CApplication *application, CExternalRelations *parent = nullptr) {
        m_application = application;
        m_parent = parent;
    }

    int m_fromTaskUID = 0;
    int m_toTaskUID = 0;
    // The unique-id offset of the project the link was read in.
    int m_linkedProjectUIDOffset = 0;
    std::int16_t m_linkType = 0;
    // Time unit code of the lag.
    std::int16_t m_lagFormat = 0;
    // Lag as stored, in tenths of a minute.
    int m_lag = 0;
};

}  // namespace FPM
