#pragma once
// CUserColumnsStorage: the custom-field settings of every open document, one table per document
// and sheet kind (tasks, resources, assignments). Tables are keyed by the document's process-wide
// identifier, which no other document ever gets, so a table can never be taken over by a later
// document.
//
// The settings belong to the document: a table is read from the document's configuration
// (Project_Config) when it is first asked for, and storeDocumentTable writes it back after the
// custom-field dialogs have changed it; the next save puts it into the file. Closing the window
// removes the document's tables from memory only.
//
// One store per process, built on first use. GUI thread only.

#include "fields/CustomFieldSettings.h"
#include "storage/Singleton.h"

#include <QtGlobal>

#include <map>
#include <memory>

class IDocument;

class CUserColumnsStorage : public CKvtLongLiveSingleton<CUserColumnsStorage> {
public:
    using DocumentKey = quint64;
    using TableMap = std::map<DocumentKey, std::unique_ptr<CustomFieldSettingsTable>>;

    // The document's table in map, created empty with modelKind on first request.
    static CustomFieldSettingsTable &documentTable(TableMap &map, DocumentKey key, int modelKind);
    // Drops the document's table from map, if there is one.
    static void removeDocument(TableMap &map, DocumentKey key);

    // The map of a sheet kind (ColumnType::TaskKind, ResourceKind, AssignmentKind); null for
    // another kind.
    TableMap *tablesOf(int modelKind);
    // The document's table of a sheet kind; read from the document's configuration when it is
    // created. Settings that cannot be read are skipped with a warning, and stay stored as they
    // were until the table is stored again. Throws std::invalid_argument for an unknown kind or a
    // null document.
    CustomFieldSettingsTable &documentTable(IDocument *document, int modelKind);
    // Writes the document's table of a sheet kind to its configuration; a changed text leaves the
    // undo stack's clean state, so closing asks to save. Throws like IConfig::SetProperty (nothing
    // written then) and like documentTable.
    void storeDocumentTable(IDocument *document, int modelKind);
    // Drops the document's tables (task, assignment, resource); the stored settings stay.
    void removeDocument(IDocument *document);

    TableMap taskTables;        // model kind 0x1000
    TableMap resourceTables;    // model kind 0x2000
    TableMap assignmentTables;  // model kind 0x3000
};

// The Project_Config name of a sheet kind's settings; empty for another kind.
QString customFieldSettingsProperty(int modelKind);
