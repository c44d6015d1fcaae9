#pragma once
// CProjectFilesModel: the tree of external project files and their tasks, one column. A file
// shows "File <path> ...ok" in green when it was there at the last rebuild, " ...not founded" in
// red when not. The context menu of a file removes its tasks from the project (closing the number
// gap of one unbroken run in one step) or breaks their link to the file; the tree is rebuilt after
// either, also when the engine refused an edit.

#include "dialogs/objects/ProjectFilesItem.h"

#include <QAbstractItemModel>

#include <memory>

class IProject;
class IScheduleEngine;

class CProjectFilesModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Takes the root (may be null: an empty model).
    CProjectFilesModel(IProject *project, IScheduleEngine *engine, CProjectFilesItem *root, QObject *parent);
    ~CProjectFilesModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Builds a new tree from the project and resets the model.
    void rebuild();
    // The file item whose menu was opened last; null after a rebuild.
    const CProjectFilesItem *menuItem() const { return m_menuItem; }
    const CProjectFilesItem *root() const { return m_root.get(); }

    // The menu's action texts.
    static QString removeTasksText();
    static QString brokeLinksText();

public slots:
    void onItemMenuCalled(const QModelIndex &index);
    void onDoAction(const QString &text);

private:
    CProjectFilesItem *itemOf(const QModelIndex &index) const;
    void removeTasks(const QString &path);
    void breakLinks(const QString &path);

    IProject *m_project;          // not owned
    IScheduleEngine *m_engine;    // not owned
    std::unique_ptr<CProjectFilesItem> m_root;
    CProjectFilesItem *m_menuItem = nullptr;  // points into m_root's tree
};
