#pragma once
// The undoable filter and grouping actions of CTaskSheetProxyModel. Each keeps the old and the new
// setting; redo applies the new one, undo the old one.

#include "views/sheet/models/TaskSheetProxyModel.h"

#include <QPointer>

class CTaskSheetProxyModel::CTaskProxyMdlUndoRedoAction : public CBaseProxyModel::IProxyModelUndoRedoActionIf {
public:
    explicit CTaskProxyMdlUndoRedoAction(CTaskSheetProxyModel *proxy) : m_proxy(proxy) {}
    CTaskProxyMdlUndoRedoAction(const CTaskProxyMdlUndoRedoAction &) = delete;
    CTaskProxyMdlUndoRedoAction &operator=(const CTaskProxyMdlUndoRedoAction &) = delete;

protected:
    // The steps stay on the document's undo stack after the sheet closed: then they do nothing.
    QPointer<CTaskSheetProxyModel> m_proxy;
};

class CTaskSheetProxyModel::CTaskFilterUndoRedoAction : public CTaskProxyMdlUndoRedoAction {
public:
    struct Setting {
        int kind = 0;
        QVariant first, second;
    };
    CTaskFilterUndoRedoAction(CTaskSheetProxyModel *proxy, Setting oldSetting, Setting newSetting)
        : CTaskProxyMdlUndoRedoAction(proxy), m_old(std::move(oldSetting)), m_new(std::move(newSetting)) {}
    QString text() const override;
    void undo() override;
    void redo() override;

private:
    Setting m_old, m_new;
};

class CTaskSheetProxyModel::CTaskGroupUndoRedoAction : public CTaskProxyMdlUndoRedoAction {
public:
    CTaskGroupUndoRedoAction(CTaskSheetProxyModel *proxy, int oldKind, int newKind)
        : CTaskProxyMdlUndoRedoAction(proxy), m_oldKind(oldKind), m_newKind(newKind),
          m_oldColumn(proxy->groupSortColumn(oldKind)), m_newColumn(proxy->groupSortColumn(newKind)) {}
    QString text() const override;
    void undo() override;
    void redo() override;

private:
    int m_oldKind, m_newKind;
    int m_oldColumn, m_newColumn;
};
