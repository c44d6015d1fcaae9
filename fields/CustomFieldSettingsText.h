#pragma once
// The stored form of a document's custom-field settings: one JSON text per sheet kind, kept in
// the document's Project_Config so the settings travel with the file.
//
//   {"version": 1, "fields": [{"field": 20480, "valueKind": 2, "displayKind": 1,
//     "formula": "[Duration] / 3600",
//     "lookup": {"entries": [{"value": "A", "description": "..."}], "defaultIndex": -1,
//                "allowUserValues": false},
//     "indicators": {"showDataBeside": true, "showDataInTooltips": false,
//                    "conditions": [{"test": 2, "value": "8", "image": 0}]}}]}
//
// Only records that compute or display something are written. A stored text is outside input:
// reading checks every value and skips what does not fit, reporting it.

#include "fields/CustomFieldSettings.h"

#include <QString>
#include <QStringList>

// The table's records as stored text.
QString customFieldSettingsText(const CustomFieldSettingsTable &table);
// Replaces the table's records with those of the text; records and values that are not valid are
// skipped and described in problems (may be null). False when the text is no settings text at
// all; the table is then left empty. An empty text is an empty table.
bool readCustomFieldSettingsText(const QString &text, CustomFieldSettingsTable &table, QStringList *problems);
