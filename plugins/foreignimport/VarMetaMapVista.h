#pragma once
// "VarMeta" of format 12: 12-byte items of a 32-bit unique id, a 32-bit offset into "Var2Data"
// and a 16-bit field type (sign-extended), then two unused bytes.

#include "plugins/foreignimport/VarMetaMap.h"

class CVVMetaMapVista : public CVVMetaMap {
public:
    static constexpr int ItemSize = 12;
    bool Load(CVIStream *stream) override;
};
