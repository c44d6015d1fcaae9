/*
 * Presents a tree of CProjectFilesItem nodes to Qt's views and carries out the two context menu
 * actions on a file. Indexes carry raw item pointers into the tree that m_root owns, so replacing
 * the tree has to happen inside a model reset. Control runs from onItemMenuCalled, which remembers
 * the clicked item, through the chosen action to onDoAction, which edits the project's tasks and
 * then rebuilds the tree.
 */
#include "dialogs/objects/ProjectFilesModel.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ExceptionReport.h"

#include <QActionGroup>
#include <QApplication>
#include <QBrush>
#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace {
QString filesTr(const char *text) { return QCoreApplication::translate("CProjectFilesModel", text); }
}  // namespace

CProjectFilesModel::CProjectFilesModel(IProject *project, IScheduleEngine *engine, CProjectFilesItem *root,
                                       QObject *parent)
    : QAbstractItemModel(parent), m_project(project), m_engine(engine), m_root(root) {}

CProjectFilesModel::~CProjectFilesModel() = default;

// Translated once, at the first call, and kept. The menu and onDoAction both get the text from
// here, and onDoAction tells the actions apart by comparing it, so the two must not differ.
QString CProjectFilesModel::removeTasksText() {
    static const QString text = filesTr("Remove tasks from project");
    return text;
}

QString CProjectFilesModel::brokeLinksText() {
    static const QString text = filesTr("Broke links");
    return text;
}

// An invalid index stands for the invisible root, as Qt's models have it. The answer is null only
// when the model was given no root, which the callers check.
CProjectFilesItem *CProjectFilesModel::itemOf(const QModelIndex &index) const {
    return index.isValid() ? static_cast<CProjectFilesItem *>(index.internalPointer()) : m_root.get();
}

QModelIndex CProjectFilesModel::index(int row, int column, const QModelIndex &parent) const {
    const CProjectFilesItem *item = itemOf(parent);
    if (!item || column != 0 || row < 0 || row >= int(item->children.size()))
        return {};
    return createIndex(row, column, item->children[size_t(row)].get());
}

QModelIndex CProjectFilesModel::parent(const QModelIndex &index) const {
    const CProjectFilesItem *item = index.isValid() ? itemOf(index) : nullptr;
    CProjectFilesItem *up = item ? item->parent : nullptr;
    // A file item's parent is the root, which has no index of its own, so files answer an invalid
    // parent and only task items get a real one.
    if (!up || !up->parent)
        return {};
    return createIndex(up->row(), 0, up);
}

int CProjectFilesModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const CProjectFilesItem *item = itemOf(parent);
    return item ? int(item->children.size()) : 0;
}

int CProjectFilesModel::columnCount(const QModelIndex &) const { return 1; }

QVariant CProjectFilesModel::data(const QModelIndex &index, int role) const {
    const CProjectFilesItem *item = index.isValid() ? itemOf(index) : nullptr;
    if (!item)
        return {};
    if (role == Qt::DisplayRole) {
        switch (item->kind) {
        case CProjectFilesItem::File:
            return filesTr("File ") + item->text + (item->exists ? filesTr(" ...ok") : filesTr(" ...not founded"));
        case CProjectFilesItem::Task:
            return filesTr("Task: ") + item->text;
        default:
            return QString();
        }
    }
    if (role == Qt::ForegroundRole) {
        if (item->kind == CProjectFilesItem::File)
            return QBrush(item->exists ? Qt::green : Qt::red);
        return QBrush(Qt::black);
    }
    return {};
}

QVariant CProjectFilesModel::headerData(int, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return filesTr("Following dependencies were founded for project");
    return {};
}

void CProjectFilesModel::rebuild() {
    // The assignment below frees the old tree and with it the items that existing indexes point
    // to; the reset makes views drop those indexes.
    beginResetModel();
    m_menuItem = nullptr;  // it pointed into the tree that goes now
    m_root = CProjectFilesItem::build(m_project);
    endResetModel();
}

void CProjectFilesModel::onItemMenuCalled(const QModelIndex &index) {
    CProjectFilesItem *item = index.isValid() ? itemOf(index) : nullptr;
    if (!item || item->kind != CProjectFilesItem::File)
        return;
    QMenu menu(filesTr("Actions"), QApplication::activeWindow());
    auto *group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (const QString &text : {removeTasksText(), brokeLinksText()}) {
        QAction *action = menu.addAction(text);
        group->addAction(action);
        // The text is captured by value, because the loop's list is gone by the time the action
        // fires.
        connect(action, &QAction::triggered, this, [this, text] { onDoAction(text); });
    }
    // Set before exec(), since the action fires while exec() is still running and onDoAction does
    // nothing without an item. Closing the menu without a choice leaves it set.
    m_menuItem = item;
    menu.exec(QCursor::pos());
}

void CProjectFilesModel::onDoAction(const QString &text) {
    if (!m_menuItem)
        return;
    // A copy of its own, because the rebuild below frees the item.
    const QString path = m_menuItem->text;
    runReportingExceptions([&] {
        if (text == brokeLinksText())
            breakLinks(path);
        else if (text == removeTasksText())
            removeTasks(path);
    });
    // Also after a refusal: the tree shows what the project holds now.
    rebuild();
}

void CProjectFilesModel::breakLinks(const QString &path) {
    // The loop walks its own copy of the list while the tasks are being changed.
    const QList<ITask *> tasks = m_project->GetTasksList();
    for (ITask *task : tasks) {
        if (!task || task->GetExternalPath() != path)
            continue;
        task->SetExternalPath(QString());
        task->SetExternalID(DBOID(0));
    }
}

void CProjectFilesModel::removeTasks(const QString &path) {
    // IDs and numbers are gathered before the first deletion, because deleting changes the task
    // list and the numbers could not be read from it afterwards.
    std::vector<DBOID> ids;
    std::vector<int> numbers;
    for (const ITask *task : m_project->GetTasksList()) {
        if (!task || task->GetExternalPath() != path)
            continue;
        ids.push_back(task->GetID());
        numbers.push_back(task->GetNumber());
    }
    for (const DBOID &id : ids)
        m_engine->deleteTask(id, false);
    if (numbers.empty())
        return;
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] - numbers[i - 1] > 1)
            return;  // gaps: nothing is renumbered
    // One unbroken run: the tasks after it move down over the gap in one step.
    const int first = numbers.front();
    const int last = numbers.back();
    // With 4, 5, 6 deleted, the tasks from 7 on move by -3, so 7 becomes 4. When the run stood at
    // the end, nothing follows it and no shift is asked for.
    if (last + 1 <= m_project->GetLastTaskNumber())
        m_engine->shiftTaskNumbers(last + 1, -(last - first + 1));
}
