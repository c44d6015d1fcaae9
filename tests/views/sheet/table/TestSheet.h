#pragma once
// A minimal sheet over the task sheet model of a real document, for the table view tests and
// benchmarks: rows are task numbers, a row without a task is empty, row insertion and deletion
// are recorded instead of run. A stand-in main window hands out one action per command id.

#include "model/ITask.h"
#include "ui/MainFrame.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/table/BaseTableViewWithOutline.h"

#include <QAction>
#include <QHash>
#include <QWidget>

namespace kvt::test {

class CTestFrame : public QWidget, public IMainFrame {
    Q_OBJECT
    Q_INTERFACES(IMainFrame)

public:
    QAction *createAction(const QString &commandId) override {
        if (commandId == QLatin1String("{482A362F-56FC-4bdc-976A-8C5089BE4765}")) {
            auto *separator = new QAction(this);
            separator->setSeparator(true);
            return separator;
        }
        QAction *&action = actions[commandId];
        if (!action) {
            action = new QAction(commandId.mid(1, 8), this);
            action->setObjectName(commandId);
        }
        return action;
    }
    void setUpdatesLocked(bool locked) override { setUpdatesLockedFlag(locked); }

    QHash<QString, QAction *> actions;
};

class CTestSheet : public CBaseTableViewWithOutline {
    Q_OBJECT

public:
    static inline const QUuid Id{QStringLiteral("{5b1c7f0e-2f6a-4c1e-9d3b-7a0e4c2d9f11}")};

    explicit CTestSheet(bool withProxy = true) : m_withProxy(withProxy) {}

    CBaseTableModel *createModel() override { return taskModel = new CTaskSheetModel(this, document()); }
    CBaseProxyModel *createProxyModel() override {
        return m_withProxy ? proxy = new CTaskSheetProxyModel(this) : nullptr;
    }
    const QUuid &getViewClassId() override { return Id; }
    void selectObject(int) override {}

    bool isEditing() const { return state() == EditingState; }
    int sourceRow(int row) const { return proxy ? proxy->proxyToSourceRow(row) : row; }
    bool isEmptyRow(int row) override { return allEmpty || !taskModel || !taskModel->taskAtRow(sourceRow(row)); }
    bool insertRows(int first, int count) override {
        inserted.append({first, count});
        return true;
    }
    void deleteRows(const QModelIndexList &indexes) override { deleted.append(indexes.size()); }
    bool canStartDrag() override { return dragging; }
    bool acceptsDrops() override { return dropping; }
    bool canDropData(const QMimeData *, const QPoint &) override { return true; }
    void dropData(const QMimeData *, const QPoint &) override { ++drops; }

    CTaskSheetModel *taskModel = nullptr;
    CTaskSheetProxyModel *proxy = nullptr;
    QList<QPair<int, int>> inserted;  // (first row, count) of each insertRows
    QList<int> deleted;               // index count of each deleteRows
    bool allEmpty = false;  // every row shows no object
    bool dragging = false;
    bool dropping = false;
    int drops = 0;

private:
    bool m_withProxy;
};

}  // namespace kvt::test
