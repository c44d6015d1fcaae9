#pragma once
// DelegatData: what one cell of the resource graph carries for the bar delegate: the allocation
// limit and the scale maximum (both in the unit of the value), the value, the period unit code and
// the cell text. e_ResourceGraphFieldType names the field the graph shows.

#include <QMetaType>
#include <QString>
#include <QVariant>

enum e_ResourceGraphFieldType { RGF_PeakUnits = 1, RGF_Work = 2, RGF_Overallocation = 3, RGF_Cost = 4 };

struct DelegatData {
    float limit = 0;         // the part of a bar above it is overallocated
    float scaleMax = 0;      // the value at the top of the bar row
    float value = 0;         // the period's value
    int timeUnit = 86400;    // period unit code (labels carry the model's unit)
    QString text;            // label or value text

    // Registers the type under "DelegatData" (once).
    static void registerType();
    QVariant toVariant() const;
    // The record a variant holds; a default record when it holds none.
    static DelegatData fromVariant(const QVariant &value);
};

Q_DECLARE_METATYPE(DelegatData)
Q_DECLARE_METATYPE(e_ResourceGraphFieldType)
