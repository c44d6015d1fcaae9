/*
 * Packs a graph cell's record into a QVariant and back, registering its types with Qt on first
 * use.
 */
#include "views/timephased/graph/DelegatData.h"

void DelegatData::registerType() {
    static const int id = qRegisterMetaType<DelegatData>("DelegatData");
    static const int field = qRegisterMetaType<e_ResourceGraphFieldType>("e_ResourceGraphFieldType");
    Q_UNUSED(id);
    Q_UNUSED(field);
}

QVariant DelegatData::toVariant() const {
    registerType();
    return QVariant::fromValue(*this);
}

DelegatData DelegatData::fromVariant(const QVariant &value) {
    registerType();
    // Only an exact type match is unpacked; no conversion is tried.
    if (value.metaType() != QMetaType::fromType<DelegatData>())
        return DelegatData();
    return value.value<DelegatData>();
}
