#pragma once
// CPageSetupOptionsUndoCmd: an undoable change of one view's page setup in the store. redo puts
// the new record blob into the document's hash, undo the previous one. The command refers to the
// hash inside the store: it lives on the document's undo stack, which is cleared before the
// document's entry is removed.

#include "print/PageSetupStore.h"

#include <QUndoCommand>

#include <functional>

class CPageSetupOptionsUndoCmd : public QUndoCommand {
public:
    // The translated name of the view kind a view identifier stands for; empty when unknown.
    using ViewNameResolver = std::function<QString(const QUuid &)>;

    // Text "Page setup of %1" with the view kind's name.
    CPageSetupOptionsUndoCmd(const QUuid &viewId, const QByteArray &previousBlob, const QByteArray &newBlob,
                             PageSetupHash &hash);

    void redo() override;
    void undo() override;

    // Installed by the application once the view registry exists; until then the name is empty.
    static void setViewNameResolver(ViewNameResolver resolver);

private:
    QUuid m_viewId;          // the view whose page setup changes
    QByteArray m_previous;   // record blob before the change
    QByteArray m_new;        // record blob after the change
    PageSetupHash &m_hash;   // the document's entry in the store
};
