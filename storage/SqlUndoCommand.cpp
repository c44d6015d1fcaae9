#include "storage/SqlUndoCommand.h"

#include "platform/ProgressReport.h"
#include "storage/SqlLog.h"
#include "storage/SqlStorage.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

// The step a CReplayProgressScope measures: its rows in all and those replayed so far; total 0
// outside one.
struct ReplayedStep {
    qint64 total = 0;
    qint64 done = 0;
};
thread_local ReplayedStep replayedStep;

qint64 rowsOf(TransactionID range) {
    return range.first > 0 && range.second >= range.first ? qint64(range.second) - range.first + 1 : 0;
}

// Opens the span of the step that the replay of a range of rows covers, after the rows before it;
// none outside a step.
void openReplaySpan(std::optional<kvt::platform::CProgressSpan> &span, TransactionID range) {
    ReplayedStep &step = replayedStep;
    if (step.total <= 0)
        return;
    const qint64 rows = rowsOf(range);
    span.emplace(double(step.done) / double(step.total), double(step.done + rows) / double(step.total));
    step.done += rows;
}

}  // namespace

qint64 replayedRows(const QUndoCommand &command, bool undo) {
    qint64 rows = 0;
    if (const auto *sql = dynamic_cast<const CSqlUndoCommand *>(&command))
        rows = rowsOf(undo ? sql->undoRange() : sql->redoRange());
    else if (command.childCount() == 0)
        rows = 1;
    for (int i = 0; i < command.childCount(); ++i)
        rows += replayedRows(*command.child(i), undo);
    return rows;
}

CReplayProgressScope::CReplayProgressScope(qint64 totalRows) { replayedStep = ReplayedStep{std::max<qint64>(0, totalRows), 0}; }

CReplayProgressScope::~CReplayProgressScope() { replayedStep = ReplayedStep{}; }

CSqlUndoCommand::CSqlUndoCommand(CSqlStorage *storage, TransactionID undoRange, bool emitModified)
    : m_undoRange(undoRange), m_storage(storage), m_emitModified(emitModified) {}

CSqlUndoCommand::~CSqlUndoCommand() {
    if (!m_storage || !m_storage->IsOpen())
        return;
    try {
        m_storage->DeleteUndoRange(m_undoRange, m_redoRange);
    } catch (...) {
        // The rows stay in the log, owned by nobody; nothing depends on them.
    }
}

void CSqlUndoCommand::undo() {
    std::optional<kvt::platform::CProgressSpan> span;
    openReplaySpan(span, m_undoRange);
    if (m_storage)
        m_redoRange = m_storage->UndoRange(m_undoRange, m_redoRange, m_emitModified);
}

void CSqlUndoCommand::redo() {
    if (std::exchange(m_skipRedo, false) || !m_storage)
        return;
    std::optional<kvt::platform::CProgressSpan> span;
    openReplaySpan(span, m_redoRange);
    try {
        m_storage->RedoRange(m_undoRange, m_redoRange, m_emitModified);
    } catch (const std::exception &e) {
        qCDebug(lcSql) << "CSqlUndoCommand::redo()" << e.what();
        throw;
    }
}
