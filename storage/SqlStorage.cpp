#include "storage/SqlStorage.h"
#include "storage/KvtUndoStack.h"

#include "storage/FileAccess.h"
#include "storage/IBaseLinesStore.h"
#include "storage/MemVfs.h"
#include "storage/SqlConstraintMessage.h"
#include "storage/SqlException.h"
#include "storage/SqlImageCheck.h"
#include "storage/SqlLog.h"
#include "storage/SqlQuery.h"
#include "storage/SqlUndoCommand.h"

#include "storage/ComObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QUndoStack>

#include <utility>

#include <sqlite3.h>

#include <stdexcept>

namespace {

const QString kBaseLinesStream = QStringLiteral("baseline_0_BaseLinesData");

}  // namespace

const QString CSqlStorage::kUndoTableName = QStringLiteral("__UNDO_TABLE");
const QString CSqlStorage::kDatabaseStream = QStringLiteral("baseline_0");

CSqlStorage::CSqlStorage(QUndoStack *undoStack) : m_undoStack(undoStack) {
    registerMemVfs();
    qRegisterMetaType<ChangedTablesMap>("ChangedTablesMap");
}

CSqlStorage::~CSqlStorage() {
    // Queries still alive let go of the connection first: a connection closed under a live
    // statement would stay open over its freed memory file.
    emit OnConnectionClosing();
    closeQueries();
    // Queries that outlive the storage no longer belong to its list.
    for (CSqlQuery *query = std::exchange(m_liveQueries, nullptr); query;) {
        CSqlQuery *next = query->m_liveNext;
        query->m_live = false;
        query->m_livePrev = query->m_liveNext = nullptr;
        query = next;
    }
    m_statements.clear();
    m_memoryDb.reset();
    m_db = nullptr;
    m_imageCheck.reset();
}

// --- lifecycle ---------------------------------------------------------------------------------

void CSqlStorage::Close() {
    m_imageCheck.reset();  // waits for a check still running: its outcome no longer matters
    m_saveAsRequired = false;
    m_transactionName.clear();
    m_trimPoint = 0;
    m_currentTransaction = TransactionID(0, 0);
    m_transactionStack.clear();
    m_failed = false;
    if (m_db) {
        emit OnConnectionClosing();
        closeQueries();
        m_statements.clear();
        const int rc = sqlite3_close(m_db);
        if (rc != SQLITE_OK)
            throw CSqlException(rc, QString());
        m_memoryDb->db = nullptr;  // closed above
        m_memoryDb.reset();
        m_db = nullptr;
    }
}

void CSqlStorage::Open(const QString &path, IBaseLinesStore *baseLines) { OpenChecked(path, baseLines, false); }

void CSqlStorage::OpenCheckingBeside(const QString &path, IBaseLinesStore *baseLines) {
    OpenChecked(path, baseLines, true);
}

void CSqlStorage::OpenChecked(const QString &path, IBaseLinesStore *baseLines, bool checkBeside) {
    Close();
    try {
        OpenDatabase(path, checkBeside);
        UpdateNextUndoID();
        emit OnReloadQueries();
        reloadQueries();
        LoadBaseLines(baseLines);
    } catch (...) {
        // Damage found beside explains whatever failed after the check started.
        const auto closeQuietly = [this] {
            try {
                Close();
            } catch (const std::exception &) {
            }
        };
        try {
            FinishImageCheck();
        } catch (...) {
            closeQuietly();
            throw;
        }
        closeQuietly();
        throw;
    }
}

void CSqlStorage::FinishImageCheck() {
    if (!m_imageCheck)
        return;
    const CSqlImageCheck::Outcome outcome = m_imageCheck->wait();
    m_imageCheck.reset();
    if (outcome.code != 0)
        throw CSqlException(outcome.code, DamagedSqliteMessage(outcome.message));
}

void CSqlStorage::OpenDatabase(const QString &path, bool checkBeside) {
    m_referencedSchemaVersion = -1;  // another database: its foreign keys are read again
    const bool isNew = path.isEmpty();
    if (isNew) {
        m_container.Clear();
        m_container.SetVersion(kCurrentVersion);
        m_container.CreateStream(kDatabaseStream, KVT_STREAM_DATABASE);
    } else {
        const QString problem = fileReadProblem(path);
        if (!problem.isEmpty()) {
            m_container.Clear();  // nothing of an earlier document may be taken for this one
            throw CSqlException(0, tr("Cannot open the file. %1").arg(problem));
        }
        QFile probe(path);
        if (openRegularFile(probe) && probe.read(15) == QByteArrayLiteral("SQLite format 3")) {
            m_container.Clear();
            RefuseBareSqliteFile(path);
        }
        probe.close();
        if (!m_container.Open(path)) {
            // A stream larger than what holds it is said in words; any other refusal is the bare one.
            if (const QString &why = m_container.GetOpenError(); !why.isEmpty())
                throw CSqlException(0, DamagedFileMessage(why));
            throw CSqlException(0, tr("Cannot open the file."));
        }
        m_saveAsRequired = m_container.IsReadOnly();
    }

    auto *stream = dynamic_cast<CKVTStreamDatabase *>(m_container.FindStream(kDatabaseStream));
    if (!stream)
        throw CSqlException(0, tr("Cannot open the file with unknown format"));

    m_memoryDb = openMemoryDatabase(stream);
    m_db = m_memoryDb->db;
    if (m_memoryDb->openResult != SQLITE_OK)
        throw CSqlException(m_memoryDb->openResult, QString::fromUtf8(sqlite3_errstr(m_memoryDb->openResult)));
    if (isNew) {
        ConfigureConnection();
    } else {
        // A damaged image is refused before anything reads the model from it.
        // Bytes 18 and 19 of the image give its journal mode: documents are always written with
        // 1 (a rollback journal); 2 asks for a write-ahead log, which an image in memory cannot
        // have, and anything else is no mode at all.
        char modes[2] = {1, 1};
        if (stream->size() >= 100 && stream->read(modes, 2, 18) == 2 && (modes[0] != 1 || modes[1] != 1))
            throw CSqlException(0, DamagedFileMessage(tr("its database is marked for a journal mode that documents "
                                                          "never use.")));
        try {
            ConfigureConnection();
            if (checkBeside)
                m_imageCheck = std::make_unique<CSqlImageCheck>(*stream);
            else
                CheckDatabaseImage();
        } catch (const CSqlException &error) {
            if (error.code() == 0)
                throw;
            throw CSqlException(error.code(), DamagedSqliteMessage(error.message()));
        }
    }

    const int version = m_container.GetVersion();
    if (version > kCurrentVersion)
        throw CSqlException(0, tr("This file was created with a newer version of Kavetra (v %1). "
                                  "Please download the latest version").arg(version));
    // Versions count from 1: anything below is no file Kavetra wrote.
    if (version < 1 && !isNew)
        throw CSqlException(0, DamagedFileMessage(tr("its format version %1 is not one Kavetra wrote.").arg(version)));

    if (isNew) {
        CreateDatabase();
        FillDefaultData();
        return;
    }
    // SQLite's own text of a failure below says nothing a user can act on: the words say what
    // is wrong with the document, SQLite's text follows as the details.
    const auto worded = [](const CSqlException &error, const QString &words) {
        if (error.code() == 0 && error.message().startsWith(DamagedFileMessage(QString())))
            return error;  // said in words already
        return CSqlException(error.code(), DamagedFileMessage(words, error.message()));
    };
    // Nothing the file brings along may run: its triggers and views go before anything else.
    QStringList views;
    try {
        views = DropTriggersAndViews();
    } catch (const CSqlException &error) {
        throw worded(error, tr("the description of its tables cannot be read."));
    }
    // Also for a file of the current version: a column kept since may be missing.
    try {
        UpgradeDatabase();
    } catch (const CSqlException &error) {
        throw worded(error, tr("its tables do not match its format version %1.").arg(version));
    }
    try {
        RunScript(QStringLiteral("PRAGMA encoding = \"UTF-8\";"));
        DropTriggersAndViews();
        CheckSchemaTables(views);
        CreateSchemaTriggers();
        CreateSchemaIndexes();
        RebuildUndoLog();
    } catch (const CSqlException &error) {
        throw worded(error, tr("its tables are not laid out as Kavetra writes them."));
    }
}

void CSqlStorage::LoadBaseLines(IBaseLinesStore *baseLines) {
    if (!baseLines)
        return;
    const CKVTStream *stream = m_container.FindStream(kBaseLinesStream);
    if (!stream)
        return;
    const std::int64_t size = stream->size();
    QByteArray blob(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (stream->read(blob.data(), size, 0) != size)
        return;
    baseLines->LoadBaseLines(blob.constData(), static_cast<int>(size));
}

void CSqlStorage::Save(const QString &path, IBaseLinesStore *baseLines) {
    if (path.isEmpty())
        return;
    // Otherwise every save of a plan left open would carry all that was logged since it opened.
    DropUnownedUndoRows();
    if (baseLines) {
        const int size = baseLines->SaveBaseLines(nullptr, 0);
        if (size > 0) {
            QByteArray blob(size, '\0');
            const int written = baseLines->SaveBaseLines(blob.data(), size);
            if (written > 0 && written <= size) {
                blob.truncate(written);
                m_container.SetBaseLinesData(blob);
            }
        }
    }
    // A read-only document keeps asking for a new name: saving a copy elsewhere (an auto-save)
    // does not make its own file writable. The document clears the flag when it takes the new path.
    if (!m_container.SaveAs(path))
        throw CSqlException(0, tr("Cannot save the file. %1").arg(m_container.GetSaveError()));
}

void CSqlStorage::ClearSaveAsRequired() { m_saveAsRequired = false; }

QString CSqlStorage::GetDocumentUuid() { return m_container.GetDocumentUuid(); }

// --- scripts and queries -----------------------------------------------------------------------

void CSqlStorage::RunScript(const QString &script) {
    if (!m_db)
        throw CSqlException(0, tr("Database not opened"));
    const QByteArray utf8 = script.toUtf8();
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        if ((rc & 0xff) == SQLITE_CONSTRAINT)
            message = constraintMessage(message);
        qCWarning(lcSql).noquote() << "SQL Error:\n" + script + QLatin1Char('\n') + message;
        throw CSqlException(rc, message, script);
    }
    qCDebug(lcSql).noquote() << "SQL Script:\n" + script;
}

void CSqlStorage::ExecuteScript(const QString &sScript) {
    qCDebug(lcSql) << "CSqlStorage::ExecuteScript()";
    CheckTransactionState();
    RunScript(sScript);
}

CSqlQueryPtr CSqlStorage::GetQuery(const QString &sQuery) {
    if (!m_db)
        throw CSqlException(0, tr("Database not opened"));
    CSqlQueryPtr query = CHeapComObject<CSqlQuery>::Create(sQuery, m_db, this);
    enlistQuery(query.get());
    return query;
}

void CSqlStorage::enlistQuery(CSqlQuery *query) {
    query->m_livePrev = nullptr;
    query->m_liveNext = m_liveQueries;
    if (m_liveQueries)
        m_liveQueries->m_livePrev = query;
    m_liveQueries = query;
    query->m_live = true;
}

void CSqlStorage::delistQuery(CSqlQuery *query) {
    if (!query->m_live)
        return;
    if (query->m_livePrev)
        query->m_livePrev->m_liveNext = query->m_liveNext;
    else
        m_liveQueries = query->m_liveNext;
    if (query->m_liveNext)
        query->m_liveNext->m_livePrev = query->m_livePrev;
    query->m_livePrev = query->m_liveNext = nullptr;
    query->m_live = false;
}

void CSqlStorage::reloadQueries() {
    for (CSqlQuery *query = m_liveQueries; query;) {
        CSqlQuery *next = query->m_liveNext;
        query->onReload();
        query = next;
    }
}

void CSqlStorage::closeQueries() {
    for (CSqlQuery *query = m_liveQueries; query;) {
        CSqlQuery *next = query->m_liveNext;
        query->onConnectionClosing();
        query = next;
    }
}

void CSqlStorage::CheckTransactionState() {
    if (m_failed) {
        qCDebug(lcSql) << "CSqlStorage::CheckTransactionState() - Transaction was forced terminated by nested transaction.";
        throw std::runtime_error(tr("Transaction was forced terminated by nested transaction.").toStdString());
    }
}

// --- transactions ------------------------------------------------------------------------------

int CSqlStorage::SelectInt(const QString &sql, bool whateverState) {
    CSqlQueryPtr query = GetQuery(sql);
    const bool failed = m_failed;
    if (whateverState)
        m_failed = false;
    try {
        query->execute();
    } catch (...) {
        m_failed = failed;
        throw;
    }
    m_failed = failed;
    return query->value(0).toInt();
}

void CSqlStorage::BeginTransaction(const QString &sUndoActionName) {
    qCDebug(lcSql) << "CSqlStorage::BeginTransaction()" << sUndoActionName << "level" << m_transactionStack.size();
    const int next = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM main.%1;").arg(kUndoTableName));
    m_currentTransaction = TransactionID(next, 0);
    if (m_transactionStack.empty()) {
        m_transactionName = sUndoActionName;
        // A bulk write drops every row it logged at its end and makes no undo command: nothing
        // needs trimming before.
        if (!sUndoActionName.isEmpty() && IsBulkWrite())
            m_trimPoint = 0;
        else if (!sUndoActionName.isEmpty())
            TrimUndoLog();
    }
    m_transactionStack.push_back(m_currentTransaction);
}

const TransactionID &CSqlStorage::EndTransaction(bool bCommit, bool bEmitOnModified) {
    qCDebug(lcSql) << "CSqlStorage::EndTransaction()" << bCommit;
    if (m_transactionStack.empty())
        throw std::logic_error("CSqlStorage::EndTransaction() without an open transaction");
    m_currentTransaction = m_transactionStack.back();
    m_transactionStack.pop_back();
    // A level can always be ended, even in the failed state.
    m_currentTransaction.second =
        SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM main.%1;").arg(kUndoTableName), true);

    const bool failedBefore = m_failed;
    if (!bCommit)
        m_failed = true;
    if (!m_transactionStack.empty())
        return m_currentTransaction;

    // Top level.
    m_failed = false;
    const QString name = m_transactionName;
    m_transactionName.clear();
    if (!name.isEmpty())
        UpdateNextUndoID();
    if (!bCommit || failedBefore) {
        const TransactionID range = m_currentTransaction;
        m_currentTransaction = TransactionID(0, 0);
        ReplayUndoRange(range);
        return m_currentTransaction;
    }
    if (name.isEmpty())
        return m_currentTransaction;
    if (!m_undoStack && IsBulkWrite()) {
        // What a command run once and dropped would do, without deleting its log rows one range
        // at a time: the bulk write's end drops them all.
        if (bEmitOnModified)
            EmitOnStorageModified();
        return m_currentTransaction;
    }

    auto *command = new CSqlUndoCommand(this, m_currentTransaction, bEmitOnModified);
    command->setText(name);
    if (m_undoStack) {
        pushUndoCommand(m_undoStack, command);
    } else {
        std::unique_ptr<CSqlUndoCommand> owned(command);
        owned->redo();
    }
    return m_currentTransaction;
}

CSqlQueryPtr CSqlStorage::SelectLogRange(const QString &columns, TransactionID range) {
    if (range == TransactionID(0, 0))
        range = m_currentTransaction;
    CSqlQueryPtr query = GetQuery(QStringLiteral("SELECT %1 FROM main.%2 WHERE ID >= :first AND ID <= :last;")
                                      .arg(columns, kUndoTableName));
    query->bindValue(QStringLiteral(":first"), range.first);
    query->bindValue(QStringLiteral(":last"), range.second);
    query->execute();
    return query;
}

const ChangedTablesMap &CSqlStorage::GetChangedTables(TransactionID transactionId) {
    m_changedTables.clear();
    CSqlQueryPtr query = SelectLogRange(QStringLiteral("TableName, RowID, ModificationType"), transactionId);
    // Neighbouring rows mostly name the same table: its entry is looked up again only when the
    // name changes.
    QByteArray name;
    ChangedTable *table = nullptr;
    while (query->next()) {
        const QByteArrayView rowName = query->utf8At(0);
        if (!table || rowName != QByteArrayView(name)) {
            name = rowName.toByteArray();
            table = &m_changedTables[QString::fromUtf8(name)];
        }
        const int type = query->intAt(2);
        table->rows[query->intAt(1)] |= type;
        table->bits |= type;
    }
    return m_changedTables;
}

bool CSqlStorage::IsTablesChanged(const QStringList &tableNames, TransactionID transactionId) {
    qCDebug(lcSql) << "CSqlStorage::IsTablesChanged()" << tableNames;
    CSqlQueryPtr query = SelectLogRange(QStringLiteral("DISTINCT TableName"), transactionId);
    while (query->next()) {
        if (tableNames.contains(query->value(0).toString(), Qt::CaseSensitive))
            return true;
    }
    return false;
}

void CSqlStorage::EmitOnStorageModified() {
    qCDebug(lcSql) << "CSqlStorage::EmitOnStorageModified()";
    const ChangedTablesMap tables = GetChangedTables();
    emit OnStorageModified(tables);
}
