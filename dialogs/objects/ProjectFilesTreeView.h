#pragma once
// CProjectFilesTreeView: the tree of external project files; releasing the right mouse button
// asks for the item's menu (the index under the pointer, invalid over empty space).

#include <QTreeView>

class CProjectFilesTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit CProjectFilesTreeView(QWidget *parent = nullptr);

signals:
    void itemMenuCalled(const QModelIndex &index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
