/*
 * Decides whether a sheet cell belongs to a custom column and, for task sheets, has a handler
 * built for this one call compute it. Both functions find the column through settingsOf, where
 * null means that the column has no settings here.
 */
#include "fields/UserColumnCellData.h"

#include "fields/UserColumnTaskDataHandler.h"
#include "fields/UserColumnsStorage.h"

namespace {

// The column's settings in the document's table of the sheet kind; null for another column.
CustomFieldSettings *settingsOf(IDocument *document, int modelKind, int column) {
    // documentTable throws for a null document or an unknown sheet kind, so both are ruled out
    // first.
    if (!isCustomColumn(column) || !document || !CUserColumnsStorage::instance().tablesOf(modelKind))
        return nullptr;
    return getCustomFieldSettings(column, CUserColumnsStorage::instance().documentTable(document, modelKind).settings);
}

}  // namespace

std::optional<QVariant> userColumnCellData(IDocument *document, int modelKind, ITask *task, int column, int role) {
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::EditRole)
        return std::nullopt;
    const CustomFieldSettings *settings = settingsOf(document, modelKind, column);
    if (!settings || settings->valueKind == CustomValueNone)
        return std::nullopt;
    // An empty QVariant, unlike nullopt, keeps the sheet from falling back to the field's ordinary
    // data.
    if (modelKind != ColumnType::TaskKind || !task)
        return QVariant();
    CUserColumnTaskDataHandler handler(document, task);
    return handler.value(settings, column, role);
}

bool isUserColumnEditable(IDocument *document, int modelKind, int column) {
    const CustomFieldSettings *settings = settingsOf(document, modelKind, column);
    return settings && settings->valueKind == CustomValueLookup;
}
