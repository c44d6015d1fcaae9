// Feeds arbitrary text to the reader of stored custom-field settings (a document's Project_Config
// value). Reading must never crash; whatever it keeps must be valid records, and writing them and
// reading that text back must give the same text again.

#include "fields/CustomFieldSettingsText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CustomFieldSettingsTable table(ColumnType::TaskKind);
    QStringList problems;
    if (!readCustomFieldSettingsText(text, table, &problems))
        return 0;
    for (const auto &[field, settings] : table.settings) {
        if (!isCustomColumn(field) || settings->valueKind < 0 || settings->valueKind > 2 ||
            settings->displayKind < 0 || settings->displayKind > 1)
            std::abort();
        if ((settings->valueKind == CustomValueLookup) != (settings->lookupTable() != nullptr) ||
            (settings->valueKind == CustomValueFormula) != (settings->formula() != nullptr) ||
            (settings->displayKind == CustomDisplayIndicators) != (settings->indicators != nullptr))
            std::abort();
        if (const CustomFieldLookupTable *lookup = settings->lookupTable())
            if (lookup->defaultIndex < -1 || lookup->defaultIndex >= lookup->entries.size())
                std::abort();
    }
    const QString written = customFieldSettingsText(table);
    CustomFieldSettingsTable again(ColumnType::TaskKind);
    if (!readCustomFieldSettingsText(written, again, nullptr) || customFieldSettingsText(again) != written)
        std::abort();
    return 0;
}
