#pragma once
// CNetworkTaskItemModel: one task seen through one box template as a flat table. Display and
// tooltip texts come from the field layer with the cell's label mode; the edit role gives the
// field's editor data. An edit is not applied in setData: it is posted to the event loop with the
// task's identifier and a guarded document, and there it looks the task up again, writes the
// field through the field layer's undoable edit and shows a refusal as a warning. Nothing is
// editable while the main window's editing lock is on.

#include <QAbstractItemModel>

class INetworkTaskItemModelTemplate;
class ITask;

class CNetworkTaskItemModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CNetworkTaskItemModel(ITask *task, QObject *parent = nullptr);
    ~CNetworkTaskItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Takes the template and announces the new layout (layoutAboutToBeChanged, layoutChanged).
    void setItemTemplate(INetworkTaskItemModelTemplate *newTemplate);

    INetworkTaskItemModelTemplate *itemTemplate = nullptr;  // not owned
    ITask *task;                                            // not owned

private:
    bool validIndex(const QModelIndex &index) const;
};
