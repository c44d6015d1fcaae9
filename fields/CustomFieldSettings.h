#pragma once
// CustomFieldSettings: what one custom column computes and shows. The value comes from nowhere
// (the column shows the field's ordinary data), from a lookup table or from a formula; the
// display is the data itself or graphical indicators. The record owns the lookup table or the
// formula that fits its value kind, and its indicators in indicator display.
//
// CustomFieldSettingsTable holds the records of one document and sheet kind by custom field
// identifier (0x5000..0x5FFF); CUserColumnsStorage owns the tables. GUI thread only.

#include "fields/ColumnTypes.h"
#include "fields/CustomFieldIndicators.h"
#include "fields/CustomFieldLookupTable.h"
#include "fields/ScriptFormula.h"

#include <map>
#include <memory>

enum ECustomFieldValueKind { CustomValueNone = 0, CustomValueLookup = 1, CustomValueFormula = 2 };
enum ECustomFieldDisplayKind { CustomDisplayData = 0, CustomDisplayIndicators = 1 };

// The lookup table (lookup value kind) or the formula (formula value kind); the other is null.
struct CustomFieldAttributes {
    std::unique_ptr<CustomFieldLookupTable> lookupTable;
    std::unique_ptr<CScriptFormula> formula;
};

class CustomFieldSettings {
public:
    CustomFieldSettings() = default;
    CustomFieldSettings(const CustomFieldSettings &other) { *this = other; }
    // Takes the other's kinds, then a copy of its table or formula and of its indicators; empty
    // table rows and empty conditions are dropped.
    CustomFieldSettings &operator=(const CustomFieldSettings &other);

    // Drops the attributes and indicators and creates empty ones that fit the kinds.
    void resetAttributes();
    // Sets the formula's text; nothing without a formula.
    void setFormulaText(const QString &text);
    // Kind 0 drops the indicators, kind 1 creates empty ones when there are none.
    void setDisplayKind(int kind);

    CustomFieldLookupTable *lookupTable() const { return attributes ? attributes->lookupTable.get() : nullptr; }
    CScriptFormula *formula() const { return attributes ? attributes->formula.get() : nullptr; }

    int valueKind = CustomValueNone;      // ECustomFieldValueKind
    int displayKind = CustomDisplayData;  // ECustomFieldDisplayKind
    std::unique_ptr<CustomFieldAttributes> attributes;  // with a lookup or formula value kind
    std::unique_ptr<CustomFieldIndicators> indicators;  // with the indicator display kind
};

using CustomFieldSettingsMap = std::map<int, std::unique_ptr<CustomFieldSettings>>;

struct CustomFieldSettingsTable {
    explicit CustomFieldSettingsTable(int kind) : modelKind(kind) {}
    CustomFieldSettingsMap settings;  // by custom field identifier
    int modelKind;                    // ColumnType::TaskKind, ResourceKind or AssignmentKind
};

// The record of a custom field, created empty on first request; null for an identifier outside
// 0x5000..0x5FFF.
CustomFieldSettings *getCustomFieldSettings(int field, CustomFieldSettingsMap &settings);
