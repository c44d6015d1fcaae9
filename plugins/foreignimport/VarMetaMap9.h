#pragma once
// The format-9 layout of "VarMeta": 8-byte items of a 16-bit low part and a signed 8-bit high
// part of the row unique id (a high byte of 0x80 or more makes the id negative), an 8-bit value
// type and a 32-bit offset.

#include "plugins/foreignimport/VarMetaMap.h"

class CVVMetaMap9 : public CVVMetaMap {
public:
    static constexpr int ItemSize = 8;
    bool Load(CVIStream *stream) override;
};
