/*
 * Converts a table of custom field records to compact JSON and back. Writing walks the records in
 * identifier order and adds a formula, lookup or indicators part only where the record holds that
 * object. Reading empties the table, checks the document and its version, then validates each
 * record's identifier and kinds before creating it. The kinds decide which objects exist, and only
 * the parts for those objects are read. A bad number inside a part falls back to a default, while
 * a bad identifier or kind drops the whole record.
 */
#include "fields/CustomFieldSettingsText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Highest version the reader accepts, and the one the writer stores.
constexpr int kSettingsTextVersion = 1;

QJsonObject lookupObject(const CustomFieldLookupTable &table) {
    QJsonArray entries;
    for (const CustomFieldLookupEntry &entry : table.entries)
        entries.append(QJsonObject{{"value", entry.value}, {"description", entry.description}});
    return {{"entries", entries}, {"defaultIndex", table.defaultIndex}, {"allowUserValues", table.allowUserValues}};
}

QJsonObject indicatorsObject(const CustomFieldIndicators &indicators) {
    QJsonArray conditions;
    for (const CustomFieldIndicatorCondition &condition : indicators.conditions)
        conditions.append(QJsonObject{{"test", condition.test}, {"value", condition.value}, {"image", condition.imageIndex}});
    return {{"showDataBeside", indicators.showDataBeside},
            {"showDataInTooltips", indicators.showDataInTooltips},
            {"conditions", conditions}};
}

// A whole number within [low, high], or fallback.
int intIn(const QJsonValue &value, int low, int high, int fallback) {
    // A number written as a string, such as "3", also gives the fallback.
    if (!value.isDouble())
        return fallback;
    // The range first: converting a number beyond any integer's is undefined.
    const double number = value.toDouble();
    // The cast back to double rejects fractions: 2.5 becomes 2, which differs, so the fallback is
    // returned.
    return number >= low && number <= high && number == double(int(number)) ? int(number) : fallback;
}

void readLookup(const QJsonObject &object, CustomFieldLookupTable &table) {
    // An element that is not an object turns into a row with an empty value, which the pruning at
    // the end drops.
    for (const QJsonValue &value : object.value("entries").toArray()) {
        const QJsonObject entry = value.toObject();
        table.entries.append({entry.value("value").toString(), entry.value("description").toString()});
    }
    // Checked against the rows as stored, before empty ones are removed, because the index counts
    // them: values "" and "A" with default 1 end as one row with default 0. Without rows the range
    // is just -1.
    table.defaultIndex = intIn(object.value("defaultIndex"), -1, int(table.entries.size()) - 1, -1);
    table.allowUserValues = object.value("allowUserValues").toBool();
    table.removeEmptyEntries();
}

void readIndicators(const QJsonObject &object, CustomFieldIndicators &indicators) {
    indicators.showDataBeside = object.value("showDataBeside").toBool();
    indicators.showDataInTooltips = object.value("showDataInTooltips").toBool();
    for (const QJsonValue &value : object.value("conditions").toArray()) {
        const QJsonObject condition = value.toObject();
        // An out-of-range test becomes 0 and an out-of-range image -1; the condition itself is
        // still added.
        indicators.conditions.append({intIn(condition.value("test"), 0, 8, 0), condition.value("value").toString(),
                                      intIn(condition.value("image"), -1, 1 << 20, -1)});
    }
    // Has to follow the loop, since conditions are appended without looking at their content.
    indicators.removeEmptyConditions();
}

}  // namespace

QString customFieldSettingsText(const CustomFieldSettingsTable &table) {
    QJsonArray fields;
    for (const auto &[field, settings] : table.settings) {
        // getCustomFieldSettings creates a record on mere request, so records still at both
        // default kinds are left out of the text.
        if (!settings || (settings->valueKind == CustomValueNone && settings->displayKind == CustomDisplayData))
            continue;
        QJsonObject record{{"field", field}, {"valueKind", settings->valueKind}, {"displayKind", settings->displayKind}};
        if (const CScriptFormula *formula = settings->formula())
            record.insert("formula", formula->text());
        if (const CustomFieldLookupTable *lookup = settings->lookupTable())
            record.insert("lookup", lookupObject(*lookup));
        if (settings->indicators)
            record.insert("indicators", indicatorsObject(*settings->indicators));
        fields.append(record);
    }
    const QJsonObject root{{"version", kSettingsTextVersion}, {"fields", fields}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

bool readCustomFieldSettingsText(const QString &text, CustomFieldSettingsTable &table, QStringList *problems) {
    // Cleared before any check, so every early return leaves an empty table instead of the
    // previous records.
    table.settings.clear();
    if (text.isEmpty())
        return true;
    const auto report = [problems](const QString &problem) {
        if (problems)
            problems->append(problem);
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (!document.isObject()) {
        report(QStringLiteral("not a settings text: %1").arg(error.errorString()));
        return false;
    }
    const QJsonObject root = document.object();
    // The fallback 0 lies outside the accepted range and so marks a version that is absent,
    // malformed or too high.
    if (intIn(root.value("version"), 1, kSettingsTextVersion, 0) == 0) {
        report(QStringLiteral("unknown settings version"));
        return false;
    }
    for (const QJsonValue &value : root.value("fields").toArray()) {
        const QJsonObject record = value.toObject();
        // Fallbacks are chosen outside the valid values: 0 is no custom field identifier, and the
        // kinds use -1 because 0 is a valid kind. A valueKind of 3 therefore reads as -1 and the
        // record is skipped.
        const int field = intIn(record.value("field"), ColumnType::CustomFirst, ColumnType::CustomLast, 0);
        const int valueKind = intIn(record.value("valueKind"), CustomValueNone, CustomValueFormula, -1);
        const int displayKind = intIn(record.value("displayKind"), CustomDisplayData, CustomDisplayIndicators, -1);
        // For a repeated identifier the first record wins and later ones are reported.
        if (field == 0 || valueKind < 0 || displayKind < 0 || table.settings.count(field)) {
            report(QStringLiteral("custom field record skipped: %1")
                       .arg(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))));
            continue;
        }
        CustomFieldSettings *settings = getCustomFieldSettings(field, table.settings);
        settings->valueKind = valueKind;
        settings->displayKind = displayKind;
        // Must come after both kinds are set and before the parts are read, because it creates the
        // objects that the following checks look for.
        settings->resetAttributes();
        if (CScriptFormula *formula = settings->formula())
            formula->setText(record.value("formula").toString());
        if (CustomFieldLookupTable *lookup = settings->lookupTable())
            readLookup(record.value("lookup").toObject(), *lookup);
        if (settings->indicators)
            readIndicators(record.value("indicators").toObject(), *settings->indicators);
    }
    // Skipped records do not make the read fail; the caller learns of them through problems.
    return true;
}
