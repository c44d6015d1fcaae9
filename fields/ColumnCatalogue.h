#pragma once
// The column catalogue: short title, long title and description of every column type. Every table
// model carries CModelColumnsTextData as a base and may override getColumnName for single types;
// the descriptions that are long titles follow such an override.

#include "fields/ColumnTypes.h"

#include <QObject>
#include <QString>

class IModelColumnsTextData {
public:
    virtual ~IModelColumnsTextData() = default;
    // The long title when longForm, else the short one; empty for a type not in the catalogue.
    virtual QString getColumnName(e_ColumnType type, bool longForm) const = 0;
    virtual QString getColumnDescription(e_ColumnType type) const = 0;
};

Q_DECLARE_INTERFACE(IModelColumnsTextData, "KVT.IModelColumnsTextData/1.0")

// Translated in the context "CModelColumnsTextData". Holds no data.
class CModelColumnsTextData : public IModelColumnsTextData {
public:
    QString getColumnName(e_ColumnType type, bool longForm) const override;
    QString getColumnDescription(e_ColumnType type) const override;
};
