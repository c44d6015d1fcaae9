#pragma once
// The undoable filter and grouping actions of CResourceSheetProxyModel. Each keeps the old and
// the new value; redo applies the new one, undo the old one. Their texts are translated in the
// context "CResProxyMdlUndoRedoAction".

#include "views/sheet/models/ResourceSheetProxyModel.h"

#include <QPointer>

class CResourceSheetProxyModel::CResProxyMdlUndoRedoAction : public CBaseProxyModel::IProxyModelUndoRedoActionIf {
public:
    CResProxyMdlUndoRedoAction(CResourceSheetProxyModel *proxy, int oldValue, int newValue)
        : m_proxy(proxy), m_old(oldValue), m_new(newValue) {}
    CResProxyMdlUndoRedoAction(const CResProxyMdlUndoRedoAction &) = delete;
    CResProxyMdlUndoRedoAction &operator=(const CResProxyMdlUndoRedoAction &) = delete;

protected:
    // The steps stay on the document's undo stack after the sheet closed: then they do nothing.
    QPointer<CResourceSheetProxyModel> m_proxy;
    int m_old;
    int m_new;
};

class CResourceSheetProxyModel::CResFilterUndoRedoAction : public CResProxyMdlUndoRedoAction {
public:
    using CResProxyMdlUndoRedoAction::CResProxyMdlUndoRedoAction;
    QString text() const override;
    void undo() override;
    void redo() override;
};

class CResourceSheetProxyModel::CResGroupUndoRedoAction : public CResProxyMdlUndoRedoAction {
public:
    using CResProxyMdlUndoRedoAction::CResProxyMdlUndoRedoAction;
    QString text() const override;
    void undo() override;
    void redo() override;
};
