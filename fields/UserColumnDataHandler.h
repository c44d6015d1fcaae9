#pragma once
// CUserColumnDataHandler: what a sheet shows in a custom column cell of one object: the formula's
// result or the object's lookup value as text, and in indicator display the image of the first
// condition that holds. It is also the decoder that fills the formula's field references from the
// object. Built for one cell and thrown away after it; subclasses supply the object's fields.
// Nothing here throws: failures show as cell texts ("#..." from the formula engine,
// "#OUT OF RANGE" for a lookup value outside the table). GUI thread only.

#include "fields/CustomFieldSettings.h"
#include "fields/ScriptFieldsDecoder.h"

#include <QString>
#include <QVariant>

class CUserColumnDataHandler : public IKvtScriptFieldsDecoderIf {
public:
    // The object's own text of a lookup column.
    virtual QString lookupValueText(int field, const CustomFieldLookupTable &table) = 0;
    // The cell's data for a Qt item role (display, decoration; others give an empty value).
    virtual QVariant value(const CustomFieldSettings *settings, int field, int role);

    // The cell text; success (may be null) tells whether the formula ran without failure or the
    // lookup value is in the table.
    QString computeText(const CustomFieldSettings &settings, int field, bool *success = nullptr);
    // The image of the first condition that holds for the text; -1 for none, and for an image
    // index that names no loaded image.
    int indicatorImageIndex(const CustomFieldIndicators *indicators, const QString &valueText);
};
