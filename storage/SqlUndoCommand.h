#pragma once
// The undo command of a committed named storage transaction: undo replays the transaction's own
// logged range, redo replays the range that the first undo logged. The command owns both ranges
// and deletes their rows from the log when the undo stack deletes it.

#include "storage/SqlTypes.h"

#include <QPointer>
#include <QUndoCommand>
#include <QtGlobal>

class CSqlStorage;

class CSqlUndoCommand : public QUndoCommand {
public:
    // undoRange: the committed range; emitModified: emit OnStorageModified after undo and redo.
    CSqlUndoCommand(CSqlStorage *storage, TransactionID undoRange, bool emitModified);
    ~CSqlUndoCommand() override;

    // Both throw the storage's exceptions; a command whose storage is gone does nothing.
    void undo() override;
    void redo() override;

    TransactionID undoRange() const { return m_undoRange; }
    // The next redo (the first one, run by the push) does nothing: the change is in the model already.
    void skipNextRedo() { m_skipRedo = true; }
    TransactionID redoRange() const { return m_redoRange; }

private:
    TransactionID m_undoRange;        // the transaction's own rows
    TransactionID m_redoRange{0, 0};  // rows logged by the first undo; (0,0) before it
    QPointer<CSqlStorage> m_storage;  // null once the storage is destroyed
    bool m_emitModified;              // bEmitOnModified of the commit
    bool m_skipRedo = false;          // the next redo does nothing
};

// The undo log rows that undoing (undo true) or redoing the command replays, its children's
// included: the measure of how long that takes. A command of another kind counts one row; a
// range not replayed yet counts nothing.
qint64 replayedRows(const QUndoCommand &command, bool undo);

// While it lives, the undo or redo of one step of totalRows rows (replayedRows) reports its
// progress (platform/ProgressReport.h) by the rows replayed: each CSqlUndoCommand of the step
// covers its share of the whole, in the order they run. Without one, a command's replay reports
// over the whole span. Not nested.
class CReplayProgressScope {
public:
    explicit CReplayProgressScope(qint64 totalRows);
    ~CReplayProgressScope();
    CReplayProgressScope(const CReplayProgressScope &) = delete;
    CReplayProgressScope &operator=(const CReplayProgressScope &) = delete;
};
