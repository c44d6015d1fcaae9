#pragma once
// CBulkEditScope: many edits made as one undo step (IBulkImport::beginBulkEdit) for the scope's
// lifetime. The edits inside push no commands of their own; commit() pushes the one step over
// everything they wrote, and leaving the scope without commit (an exception) takes everything
// back. Open it inside the undo macro of the step, so that the step's command lands in it:
//
//   CUndoStackMacroGuard macro(undoStack, tr("Paste Task(s)"));
//   CBulkEditScope bulk(engine, tr("Paste Task(s)"));
//   ... edits ...
//   bulk.commit();
//
// An engine without bulk edits, one inside a bulk import already, or one whose storage has a
// transaction open makes the scope do nothing: the edits are then made one by one as usual.

#include "engine/IBulkImport.h"

#include <QString>

#include <stdexcept>
#include <utility>

class CBulkEditScope {
public:
    CBulkEditScope(IScheduleEngine *engine, const QString &undoText) : m_target(dynamic_cast<IBulkImport *>(engine)) {
        if (!m_target || m_target->isBulkImport()) {
            m_target = nullptr;
            return;
        }
        try {
            m_target->beginBulkEdit(undoText);
        } catch (const std::logic_error &) {
            m_target = nullptr;  // a storage transaction is open: edit by edit
        }
    }
    ~CBulkEditScope() {
        if (IBulkImport *target = std::exchange(m_target, nullptr)) {
            try {
                target->endBulkImport(false);
            } catch (...) {
                // Already on the way out of a failure: the first exception is the one to report.
            }
        }
    }
    CBulkEditScope(const CBulkEditScope &) = delete;
    CBulkEditScope &operator=(const CBulkEditScope &) = delete;

    // Ends the step keeping what it wrote; a link cycle throws, with everything taken back.
    void commit() {
        if (IBulkImport *target = std::exchange(m_target, nullptr))
            target->endBulkImport(true);
    }
    // True while the edits are gathered into one step.
    bool isOpen() const { return m_target != nullptr; }
    // Forgets the engine without ending the step: only for an engine that is gone (its document
    // closed while the scope waited for deferred edits).
    void abandon() { m_target = nullptr; }

private:
    IBulkImport *m_target;  // the engine while the step is open; not owned
};
