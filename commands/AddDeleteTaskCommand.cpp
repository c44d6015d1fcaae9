/*
 * Runs both directions of adding and deleting a task in the same order: the rows change inside one
 * transaction, then the task object and the project's container follow, and the engine is told
 * last. The first insertRows builds the rows from the task's stored values. deleteRows leaves
 * copies of the rows in m_rows, and an insertRows after it restores those copies. m_task may
 * change on the way, because whichever object the container holds under the identifier takes its
 * place.
 */
#include "commands/AddDeleteTaskCommand.h"

#include "commands/CommandSupport.h"
#include "commands/TaskRowInsert.h"
#include "model/Task.h"
#include "model/Project.h"
#include "storage/SqlQuery.h"

#include <QMetaObject>
#include <QVariant>

using kvt::commands::inTransaction;
using kvt::commands::reportChange;

namespace {

// A task's texts are stored as empty texts, never as NULL.
QString textOf(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// The first insertion of a task: its Tasks and Tasks_Attributes rows from its stored values.
// Returns the task's identifier (the new one when the task had none).
DBOID insertTaskRows(ISqlStorage *storage, const CTask &task) {
    return CTaskRowInsert(storage).insert(task.storedRecord());
}

}  // namespace

CBaseAddDeleteTaskCommand::CBaseAddDeleteTaskCommand(QObject *engine, ISqlStorage *storage, CProject *project,
                                                     CTask *task, bool filed)
    : m_engine(engine), m_storage(storage), m_project(project), m_task(task), m_everFiled(filed) {}

CBaseAddDeleteTaskCommand::~CBaseAddDeleteTaskCommand() {
    // Without a project an insertion files nothing and leaves the flag false, so the task is still
    // freed here.
    if (!m_everFiled)
        delete m_task;
}

void CBaseAddDeleteTaskCommand::insertRows() {
    if (!m_task || !m_storage)
        return;
    DBOID id = m_task->GetID();
    const ChangedTablesMap tables = inTransaction(m_storage, [&] {
        // No copied rows means that no deletion has run before, so the database may give a new
        // identifier. A restore leaves id at the value read above.
        if (m_rows.isEmpty())
            id = insertTaskRows(m_storage, *m_task);
        else
            m_rows.restore(m_storage);
    });
    // The identifier must be in place before the container is searched and the task added below.
    m_task->setID(id);
    // The texts as stored: '' rather than null, so that an undone text edit writes '' back.
    const TaskRecord stored = m_task->storedRecord();
    m_task->setName(textOf(stored.name));
    m_task->setNotes(textOf(stored.notes));
    m_task->setHyperlink(textOf(stored.hyperlink));
    m_task->setHyperlinkAddress(textOf(stored.hyperlinkAddress));
    m_task->setHyperlinkSubAddress(textOf(stored.hyperlinkSubAddress));
    if (m_project) {
        if (auto *held = dynamic_cast<CTask *>(m_project->tasks().findById(id))) {
            // Already read back by a reload: that object stays, this one retires.
            m_project->retire(m_task);
            m_task = held;
        } else {
            m_project->tasks().add(m_task);
        }
        m_everFiled = true;
    }
    // Reported after the filing, so a receiver that looks the task up finds it in the container.
    reportChange(m_engine, tables);
    emitEngineSignal("onTaskAdded", m_task->GetNumber());
}

void CBaseAddDeleteTaskCommand::deleteRows() {
    if (!m_task || !m_storage)
        return;
    const DBOID id = m_task->GetID();
    // Filled before the DELETE, while the rows still exist, and handed to m_rows after the
    // transaction, so an exception leaves the earlier copy untouched.
    CStoredRows rows;
    const ChangedTablesMap tables = inTransaction(m_storage, [&] {
        rows.capture(m_storage, QStringLiteral("Tasks"), QStringLiteral("ID"), id.value());
        rows.capture(m_storage, QStringLiteral("Tasks_Attributes"), QStringLiteral("Task_ID"), id.value());
        rows.capture(m_storage, QStringLiteral("Recurrent_Tasks"), QStringLiteral("Task_ID"), id.value());
        CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("DELETE FROM Tasks WHERE (ID = :ID);"));
        query->bindValue(QStringLiteral(":ID"), id.value());
        query->execute();
    });
    m_rows = rows;
    if (m_project) {
        // The lookup has to come before Remove, which would leave nothing to find.
        if (auto *held = dynamic_cast<CTask *>(m_project->tasks().findById(id)))
            m_task = held;
        m_project->tasks().Remove(id);
        m_project->retire(m_task);
    }
    reportChange(m_engine, tables);
    // The number is read from the object just retired, so retire must leave it alive.
    emitEngineSignal("onTaskDeleted", m_task->GetNumber());
}

void CBaseAddDeleteTaskCommand::emitEngineSignal(const char *signal, int number) const {
    // The name is completed to a signature, such as onTaskAdded(int), and looked up first; an
    // engine that lacks the signal is passed over silently.
    if (m_engine && m_engine->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(
                        (QByteArray(signal) + "(int)").constData())) >= 0)
        QMetaObject::invokeMethod(m_engine, signal, Qt::DirectConnection, Q_ARG(int, number));
}
