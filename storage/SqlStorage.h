#pragma once
// The SQL storage of one document: its SQLite database, held in memory in the database stream of
// the document's container file and reached through MEMVFS.
//
// Transactions are logical. SQLite runs in autocommit mode and no BEGIN/COMMIT/ROLLBACK is
// issued: a storage transaction is the range of undo-log rows that the undo triggers write
// between its begin and its end. Rolling back replays the logged inverse statements newest first;
// committing a named top-level transaction turns its range into a CSqlUndoCommand on the
// document's undo stack.
//
// A document file is outside input. Opening one drops every trigger and view it carries, puts
// the schema's own triggers and freshly generated undo triggers in their place, and runs with
// trusted_schema off and SQLite's defensive mode on.

#include "storage/ISqlStorage.h"
#include "storage/KVTStreamFile.h"
#include "storage/SqlReplayRunner.h"
#include "storage/SqlStatementCache.h"
#include "storage/SqlTypes.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <list>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct MemoryDatabase;
class CSqlImageCheck;
class IBaseLinesStore;
class QUndoStack;

class CSqlStorage : public QObject, public ISqlStorage {
    Q_OBJECT
    Q_INTERFACES(IBase ISqlStorage)

public:
    // Version written into every container; lower versions are upgraded, higher ones refused.
    static constexpr int kCurrentVersion = CKVTStreamFile::kCurrentVersion;
    // Name of the undo-log table.
    static const QString kUndoTableName;
    // Logical name of the container stream that holds the database image.
    static const QString kDatabaseStream;

    // undoStack: the document's undo stack (not owned, may be null); named commits go onto it.
    explicit CSqlStorage(QUndoStack *undoStack);
    ~CSqlStorage() override;

    // ISqlStorage
    void BeginTransaction(const QString &sUndoActionName = QString()) override;
    const TransactionID &EndTransaction(bool bCommit, bool bEmitOnModified) override;
    CSqlQueryPtr GetQuery(const QString &sQuery = QString()) override;
    void ExecuteScript(const QString &sScript) override;
    const ChangedTablesMap &GetChangedTables(TransactionID transactionId = TransactionID(0, 0)) override;
    bool IsTablesChanged(const QStringList &tableNames,
                         TransactionID transactionId = TransactionID(0, 0)) override;
    QString GetDocumentUuid() override;

    // Opens the document at path, or creates a new one (schema and initial data) when path is
    // empty. baseLines, when given, receives the file's baselines blob. Throws CSqlException or
    // another std::exception on failure, after closing again: a missing, unreadable or folder
    // path says which, and an image that fails SQLite's integrity check or lacks a table of the
    // schema is refused as damaged. The file itself is only read.
    void Open(const QString &path, IBaseLinesStore *baseLines = nullptr);
    // The same, but SQLite's integrity check of the image runs on a thread beside what the caller
    // does next, until FinishImageCheck; a failure of Open itself is still reported as damage when
    // the check finds any.
    void OpenCheckingBeside(const QString &path, IBaseLinesStore *baseLines = nullptr);
    // Waits for the integrity check OpenCheckingBeside started, if any, and throws CSqlException
    // naming the damage (the message Open gives) when it failed. A caller whose work on the
    // document failed calls it before reporting that failure: damage explains it.
    void FinishImageCheck();
    // Writes the document to path through a temporary file; an empty path does nothing. baseLines,
    // when given, supplies the baselines blob. Throws CSqlException naming the reason (missing
    // folder, no permission, disk full) when the file cannot be written; the previous file then
    // stays as it was. The save-as flag stays as it is. Undo log rows that no undo step owns are
    // dropped first: the file holds the same content at the same size however long it was open.
    void Save(const QString &path, IBaseLinesStore *baseLines = nullptr);
    // Forgets every transaction and closes the database. Throws CSqlException when the
    // connection cannot be closed (a query is still alive).
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // True when the opened file could not be written in place, so saving must ask for a new name.
    bool IsSaveAsRequired() const { return m_saveAsRequired; }
    // The document now lives in a file it wrote itself: saving no longer needs a new name.
    void ClearSaveAsRequired();
    // Version of the container as read (kCurrentVersion once upgraded or created).
    int GetVersion() const { return m_container.GetVersion(); }

    // Runs SQL text as a script. Throws CSqlException (code, message, script) at the first
    // failing statement; the statements before it keep their effect.
    void RunScript(const QString &script);
    // Emits OnStorageModified with the changed tables of the current transaction.
    void EmitOnStorageModified();
    // Throws std::runtime_error while a nested level has ended without commit.
    void CheckTransactionState();

    // Undo log, for CSqlUndoCommand. Ranges are (first, last) undo-log identifiers.
    TransactionID UndoRange(TransactionID undoRange, TransactionID redoRange, bool emitModified);
    void RedoRange(TransactionID undoRange, TransactionID redoRange, bool emitModified);
    void DeleteUndoRange(TransactionID undoRange, TransactionID redoRange);

    // Table names of the schema script, in script order.
    static QStringList GetSchemaTables();

    // Bulk writing (SqlBulkWrite.cpp): everything up to EndBulkWrite runs in one database
    // transaction and pushes no undo command; the storage's transactions keep their undo log
    // ranges (reloads read them) until the end drops every row logged since the begin. Ending
    // without commit rolls the database back to the begin. Not nested.
    // With an undo text the bulk write is one undo step instead: the end with commit keeps the
    // logged rows and pushes one CSqlUndoCommand of that text over the whole range (its undo and
    // redo replay the range in one go and report the change; its first run reports nothing, since
    // whoever wrote the rows has brought the model up to date).
    void BeginBulkWrite(const QString &undoText = QString());
    void EndBulkWrite(bool commit);
    bool IsBulkWrite() const { return m_bulkFirstLogId > 0; }
    // The undo log range written since the begin of the open bulk write; (0,0) outside one.
    TransactionID BulkWriteRange();
    // Inside a bulk write only: the undo triggers of the tables are taken away until
    // ResumeUndoLog puts them back, so that rows written meanwhile log nothing. Whatever the
    // writes in between need (a reload, a nested rollback, the changed tables) must not rest on
    // the log. A rollback of the bulk write brings the triggers back with the rows. A bulk write
    // that is one undo step logs every row: both do nothing there.
    void SuspendUndoLog(const QStringList &tables);
    void ResumeUndoLog(const QStringList &tables);
    // Inside a bulk write only (SqlReferenceChecks.cpp): the schema's per-row reference checks on
    // inserting into the tables (the BEFORE INSERT triggers that raise when a referenced row is
    // missing) are taken away until ResumeReferenceChecks. That puts them back and checks every
    // row inserted meanwhile with one query per trigger; the first row that fails throws the
    // CSqlException the trigger would have raised (its code and message). Updates and deletes
    // stay checked row by row. A rollback of the bulk write brings the triggers back with the rows.
    void SuspendReferenceChecks(const QStringList &tables);
    void ResumeReferenceChecks(const QStringList &tables);
    bool ReferenceChecksSuspended(const QString &table) const { return m_suspendedChecks.count(table) > 0; }

    // A foreign key of one column that holds the ID (the rowid) of a row of table (SqlUndoLog.cpp).
    using RowReference = CSqlReplayRunner::RowReference;

signals:
    void OnCleanupQueries();
    void OnReloadQueries();
    // The connection is about to close: every query finalizes its statement and forgets the
    // connection, so none outlives it.
    void OnConnectionClosing();
    void OnStorageModified(const ChangedTablesMap &arTables);

private:
    friend class CSqlQuery;  // takes its statements from m_statements and gives them back

    // The queries alive on this storage (GetQuery enlists each, its destructor delists it).
    void enlistQuery(CSqlQuery *query);
    void delistQuery(CSqlQuery *query);
    // Every live query reads again (onReload) or lets go of the connection (onConnectionClosing).
    void reloadQueries();
    void closeQueries();

    // Schema (SqlSchema.cpp)
    void ConfigureConnection();
    void CreateDatabase();
    void FillDefaultData();
    void UpgradeDatabase();
    // Drops every trigger and view of the file; returns the names of the views.
    QStringList DropTriggersAndViews();
    // Refuses an image that fails SQLite's integrity check ("The file is damaged: ...").
    void CheckDatabaseImage();
    // Refuses a file that lacks a table of the schema or holds a view in its place.
    void CheckSchemaTables(const QStringList &droppedViews);
    static QString DamagedFileMessage(const QString &problem);
    // The same with the stored names or SQLite's own text after "\nDetails: ".
    static QString DamagedFileMessage(const QString &problem, const QString &details);
    // The words for a damaged image or schema that SQLite found, its own text as the details.
    static QString DamagedSqliteMessage(const QString &sqliteText);
    // A stored table in words for the messages ("the tasks", "the task links").
    static QString TableInWords(const QString &table);
    // A bare SQLite file: "Old KVT format is not supported yet" for a database that holds the
    // project tables, else that it is no project; thrown as CSqlException.
    [[noreturn]] static void RefuseBareSqliteFile(const QString &path);
    void CreateSchemaTriggers();
    // Creates the indexes of the schema that the file lacks (files written before they existed).
    void CreateSchemaIndexes();
    void RebuildUndoLog();

    // Undo log (SqlUndoLog.cpp)
    void CreateUndoTable();
    void CreateUndoTriggers(const QStringList &tableNames);
    // The statements that drop the undo triggers of a table (none fails for a missing trigger).
    static QString DropUndoTriggersScript(const QString &table);
    void UpdateNextUndoID();
    void TrimUndoLog();
    // Outside any transaction: deletes the log rows no undo step owns, keeping the trim point.
    void DropUnownedUndoRows();
    void ReplayUndoRange(TransactionID range);
    // For each schema table, the tables it refers to by its foreign keys, directly or through
    // others; read once per schema version (a macro's undo replays thousands of ranges). Fills
    // m_rowReferences too.
    const QHash<QString, QSet<QString>> &ReferencedTables();
    // The integer in the first column of the first row; whateverState skips the failed-state check.
    int SelectInt(const QString &sql, bool whateverState = false);

    void OpenDatabase(const QString &path, bool checkBeside);
    void OpenChecked(const QString &path, IBaseLinesStore *baseLines, bool checkBeside);
    // An executed query of the given columns over the log rows of a range ((0,0): the current one).
    CSqlQueryPtr SelectLogRange(const QString &columns, TransactionID range);
    void LoadBaseLines(IBaseLinesStore *baseLines);
    // The end with commit of a bulk write that is one undo step (SqlBulkWrite.cpp).
    void EndUndoableBulkWrite(int first);

    sqlite3 *m_db = nullptr;                        // open connection; null while closed
    CSqlStatementCache m_statements;                // idle compiled statements of m_db
    std::unique_ptr<MemoryDatabase> m_memoryDb;     // the connection's memory file; owns m_db
    std::unique_ptr<CSqlImageCheck> m_imageCheck;   // the integrity check still running beside, or null
    CKVTStreamFile m_container;                     // the document's container file
    int m_trimPoint = 0;                            // first log id no undo command owns; 0 inside a named transaction
    QString m_transactionName;                      // name of the open top-level transaction
    TransactionID m_currentTransaction{0, 0};       // range of the last transaction, undo or redo
    std::list<TransactionID> m_transactionStack;    // one entry (first id, 0) per open level
    bool m_failed = false;                          // a nested level ended without commit
    bool m_saveAsRequired = false;                  // the opened file cannot be written in place
    QUndoStack *m_undoStack = nullptr;              // the document's undo stack; not owned
    CSqlQuery *m_liveQueries = nullptr;  // first of the live queries' list
    ChangedTablesMap m_changedTables;               // result of GetChangedTables, overwritten per call
    QHash<QString, QSet<QString>> m_referencedTables;  // ReferencedTables' answer ...
    // ... and each table's keys when every one is a column holding the rowid of a row of another
    // table (a table with a key of any other kind is left out) ...
    QHash<QString, QList<RowReference>> m_rowReferences;
    int m_referencedSchemaVersion = -1;              // ... for this schema version
    int m_bulkFirstLogId = 0;                       // first undo log id of the open bulk write; 0: none
    QUndoStack *m_bulkUndoStack = nullptr;          // the undo stack set aside while bulk writing
    // A reference check taken away from a table while bulk writing.
    struct SuspendedCheck {
        QString sql;        // the trigger as created, to put it back
        QString condition;  // the trigger's WHEN condition over NEW, or empty
        QString failure;    // the condition over NEW under which it raises
        QString message;    // the text it raises
    };
    struct SuspendedChecks {
        qint64 lastRowId = 0;  // the table's largest row id when its checks were taken away
        std::vector<SuspendedCheck> checks;
    };
    std::map<QString, SuspendedChecks> m_suspendedChecks;  // by table, while bulk writing
    QString m_bulkUndoText;                         // undo text of a bulk write that is one undo step
};
