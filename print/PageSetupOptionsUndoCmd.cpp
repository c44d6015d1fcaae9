/*
 * Swaps whole record blobs in a document's hash, so undo and redo never decode a page setup.
 */
#include "print/PageSetupOptionsUndoCmd.h"

#include <QCoreApplication>

namespace {
// A function-local static is built at first use, so installing a resolver does not depend on the
// initialisation order of other files.
CPageSetupOptionsUndoCmd::ViewNameResolver &resolver() {
    static CPageSetupOptionsUndoCmd::ViewNameResolver function;
    return function;
}
}  // namespace

CPageSetupOptionsUndoCmd::CPageSetupOptionsUndoCmd(const QUuid &viewId, const QByteArray &previousBlob,
                                                   const QByteArray &newBlob, PageSetupHash &hash)
    : m_viewId(viewId), m_previous(previousBlob), m_new(newBlob), m_hash(hash) {
    const QString name = resolver() ? resolver()(viewId) : QString();
    setText(QCoreApplication::translate("CPageSetupOptionsUndoCmd", "Page setup of %1").arg(name));
}

// Also runs when the command is pushed on a stack, which makes the change itself.
void CPageSetupOptionsUndoCmd::redo() { m_hash.insert(m_viewId, m_new); }

void CPageSetupOptionsUndoCmd::undo() { m_hash.insert(m_viewId, m_previous); }

void CPageSetupOptionsUndoCmd::setViewNameResolver(ViewNameResolver function) { resolver() = std::move(function); }
