/*
 * Keeps a column record's owned objects in step with its two kind fields. resetAttributes reads
 * the kinds and builds matching empty objects, so callers set the kinds first and fill the objects
 * afterwards; assignment follows that order. setDisplayKind touches only the indicators, leaving
 * the table or formula alone.
 */
#include "fields/CustomFieldSettings.h"

CustomFieldSettings &CustomFieldSettings::operator=(const CustomFieldSettings &other) {
    // Self-assignment would otherwise destroy the table or formula in resetAttributes before it
    // could be copied.
    if (this == &other)
        return *this;
    displayKind = other.displayKind;
    valueKind = other.valueKind;
    // Creates the target that the next lines dereference; if the source has a kind but no object,
    // the empty one stays.
    resetAttributes();
    if (valueKind == CustomValueLookup && other.lookupTable())
        *attributes->lookupTable = *other.lookupTable();
    else if (valueKind == CustomValueFormula && other.formula())
        *attributes->formula = *other.formula();
    if (displayKind == CustomDisplayIndicators && other.indicators)
        indicators = std::make_unique<CustomFieldIndicators>(*other.indicators);  // empty conditions dropped
    return *this;
}

void CustomFieldSettings::resetAttributes() {
    attributes.reset();
    indicators.reset();
    if (valueKind == CustomValueLookup || valueKind == CustomValueFormula) {
        attributes = std::make_unique<CustomFieldAttributes>();
        if (valueKind == CustomValueLookup)
            attributes->lookupTable = std::make_unique<CustomFieldLookupTable>();
        else
            attributes->formula = std::make_unique<CScriptFormula>();
    }
    if (displayKind == CustomDisplayIndicators)
        indicators = std::make_unique<CustomFieldIndicators>();
}

void CustomFieldSettings::setFormulaText(const QString &text) {
    if (CScriptFormula *own = formula())
        own->setText(text);
}

void CustomFieldSettings::setDisplayKind(int kind) {
    if (kind == displayKind)
        return;
    displayKind = kind;
    if (kind == CustomDisplayData)
        indicators.reset();
    else if (kind == CustomDisplayIndicators && !indicators)
        indicators = std::make_unique<CustomFieldIndicators>();
}

CustomFieldSettings *getCustomFieldSettings(int field, CustomFieldSettingsMap &settings) {
    if (!isCustomColumn(field))
        return nullptr;
    // Looking up a missing field inserts a null pointer, which is filled at once. The returned
    // pointer stays valid while other fields are added, because the map owns each record through
    // its own allocation.
    std::unique_ptr<CustomFieldSettings> &record = settings[field];
    if (!record)
        record = std::make_unique<CustomFieldSettings>();
    return record.get();
}
