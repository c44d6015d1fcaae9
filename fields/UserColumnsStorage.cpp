/*
 * Keeps one settings table per document and sheet kind, filled from the document's configuration
 * on first use and written back on request. Tables are found by document id, not by pointer. After
 * loading, the table in memory is the one that counts: later lookups do not read the configuration
 * again, and changes reach it only through storeDocumentTable.
 */
#include "fields/UserColumnsStorage.h"

#include "engine/IDocument.h"
#include "fields/CustomFieldSettingsText.h"
#include "storage/IConfig.h"

#include <QDebug>
#include <QUndoStack>

#include <stdexcept>

QString customFieldSettingsProperty(int modelKind) {
    switch (modelKind) {
    case ColumnType::TaskKind: return QStringLiteral("custom_fields_task");
    case ColumnType::ResourceKind: return QStringLiteral("custom_fields_resource");
    case ColumnType::AssignmentKind: return QStringLiteral("custom_fields_assignment");
    default: return {};
    }
}

CustomFieldSettingsTable &CUserColumnsStorage::documentTable(TableMap &map, DocumentKey key, int modelKind) {
    // The index operator adds a null pointer for a new key, which is filled at once. The map owns
    // the table through that pointer, so the returned reference holds until the document's entry
    // is removed.
    std::unique_ptr<CustomFieldSettingsTable> &table = map[key];
    if (!table)
        table = std::make_unique<CustomFieldSettingsTable>(modelKind);
    return *table;
}

void CUserColumnsStorage::removeDocument(TableMap &map, DocumentKey key) { map.erase(key); }

CUserColumnsStorage::TableMap *CUserColumnsStorage::tablesOf(int modelKind) {
    switch (modelKind) {
    case ColumnType::TaskKind: return &taskTables;
    case ColumnType::ResourceKind: return &resourceTables;
    case ColumnType::AssignmentKind: return &assignmentTables;
    default: return nullptr;
    }
}

CustomFieldSettingsTable &CUserColumnsStorage::documentTable(IDocument *document, int modelKind) {
    TableMap *map = tablesOf(modelKind);
    if (!map || !document)
        throw std::invalid_argument("No custom field settings for this document and sheet kind");
    const DocumentKey key = document->GetDocumentId();
    // Returning the existing table before any reading keeps changes that are not stored yet from
    // being overwritten.
    if (const auto found = map->find(key); found != map->end())
        return *found->second;
    CustomFieldSettingsTable &table = documentTable(*map, key, modelKind);
    if (IConfig *config = document->GetConfig()) {
        const QString property = customFieldSettingsProperty(modelKind);
        QStringList problems;
        readCustomFieldSettingsText(config->GetProperty(property, QVariant()).toString(), table, &problems);
        // Problems in the stored text are only logged; the table stays in the map with what was
        // read.
        for (const QString &problem : problems)
            qWarning().noquote() << "Custom field settings of" << document->GetName() << "(" << property << "):" << problem;
    }
    return table;
}

void CUserColumnsStorage::storeDocumentTable(IDocument *document, int modelKind) {
    // Loads the table if this is its first use, and throws for a null document or unknown kind
    // before the document is used below.
    const CustomFieldSettingsTable &table = documentTable(document, modelKind);
    IConfig *config = document->GetConfig();
    if (!config)
        return;
    const QString property = customFieldSettingsProperty(modelKind);
    const QString text = customFieldSettingsText(table);
    const QVariant stored = config->GetProperty(property, QVariant());
    if (stored.isValid() && stored.toString() == text)
        return;
    // Compares with the text of a fresh table, so a document that never had custom fields does not
    // gain a property or become modified. If a property is stored, emptying the table does get
    // written.
    if (!stored.isValid() && text == customFieldSettingsText(CustomFieldSettingsTable(modelKind)))
        return;  // nothing stored and nothing to store
    config->SetProperty(property, text);
    // The change is no undo command, so the clean state is dropped by hand; isClean() then returns
    // false until the stack is next marked clean or cleared.
    if (QUndoStack *undoStack = document->GetUndoStack())
        undoStack->resetClean();
}

void CUserColumnsStorage::removeDocument(IDocument *document) {
    if (!document)
        return;
    // The id is read from the document, so this call must come while the document still exists.
    // References to its tables end here.
    const DocumentKey key = document->GetDocumentId();
    removeDocument(taskTables, key);
    removeDocument(assignmentTables, key);
    removeDocument(resourceTables, key);
}
