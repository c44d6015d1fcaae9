#pragma once
// CBaseProxyModel: the sort-and-filter proxy between every sheet and its table model. It compares
// rows by their displayed values, maps rows both ways, hands commands it does not know on to the
// source model, turns filter and group changes into steps on the document's undo stack and keeps
// its state in the sheet's view settings.

#include "ui/CmdUITargetImpl.h"
#include "views/sheet/models/IModel.h"

#include <QSortFilterProxyModel>
#include <QUndoCommand>

#include <memory>

class IDocument;
class QDataStream;

class CBaseProxyModel : public QSortFilterProxyModel, public ICmdUITargetImpl, public IModel {
    Q_OBJECT
    Q_INTERFACES(IModel ICmdUITarget)

public:
    // A change of what the proxy shows, as an undoable action.
    class IProxyModelUndoRedoActionIf {
    public:
        virtual ~IProxyModelUndoRedoActionIf() = default;
        virtual QString text() const = 0;
        virtual void undo() = 0;
        virtual void redo() = 0;
    };

    // The undo step that owns one action.
    class CBaseProxyModelUndoRedoStep : public QUndoCommand {
    public:
        explicit CBaseProxyModelUndoRedoStep(IProxyModelUndoRedoActionIf *action);
        void undo() override;
        void redo() override;

    private:
        std::unique_ptr<IProxyModelUndoRedoActionIf> m_action;
    };

    explicit CBaseProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    virtual void restoreProxyState(QDataStream &stream);
    virtual void saveProxyState(QDataStream &stream);
    virtual bool isFilterApplied() const = 0;
    virtual bool isGroupApplied() const = 0;
    virtual int proxyToSourceRow(int proxyRow) const;
    virtual int sourceToProxyRow(int sourceRow) const;

    IDocument *document() const { return m_document; }
    void setDocument(IDocument *document) { m_document = document; }
    // Pushes the action (owned from here on) as one undo step, which runs its redo.
    void pushUndoAction(IProxyModelUndoRedoActionIf *action);

signals:
    void sortByGroupChanged();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    IDocument *m_document = nullptr;  // not owned; set by the table view
};
