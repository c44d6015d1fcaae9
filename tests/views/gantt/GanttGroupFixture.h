#pragma once
// The Gantt-like charts inside view groups built by the view class factory on a real document. The
// sheet half is a stand-in: a table view over the project's tasks (one row per task, 25 or 50
// pixels high) that answers the sheet's row interface and follows the chart's scrolling.

#include "GanttFixture.h"

#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/framework/Scrollable.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewGroup.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/GanttViews.h"

#include <QAction>
#include <QMap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

namespace kvt::test {

class StandInSheet : public QTableView, public CScrollable, public IGanttAccTableView {
    Q_OBJECT
    Q_INTERFACES(IBase IView IScrollable ITableView IGanttAccTableView)

public:
    StandInSheet(const QUuid &id, const QUuid &chartId, int rowHeight, IDocument *document)
        : m_id(id), m_chartId(chartId), m_document(document) {
        QTableView::verticalHeader()->setDefaultSectionSize(rowHeight);
        QTableView::verticalHeader()->setMinimumSectionSize(10);
        m_proxy.setSourceModel(&m_model);
        setModel(&m_proxy);
        reload();
    }

    // One row per task of the project (the project summary task left out), then a blank row.
    void reload() {
        m_rows.clear();
        if (IProject *project = m_document ? m_document->GetProject() : nullptr)
            for (ITask *task : project->GetTasksList())
                if (task->GetID().value() != 1)
                    m_rows.push_back(task->GetID());
        m_rows.push_back(INVALID_DBOID);
        m_model.clear();
        m_model.setColumnCount(1);
        for (const DBOID &id : m_rows) {
            ITask *task = isValid(id) ? m_document->GetProject()->GetTask(id) : nullptr;
            m_model.appendRow(new QStandardItem(task ? task->GetName() : QString()));
        }
    }

    // IView
    bool isKindOf(int) override { return false; }
    const QUuid &getViewClassId() override { return m_id; }
    const QUuid &getCompanionViewId() override { return m_chartId; }
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *companion) override { chart = dynamic_cast<CBaseGanttChartView *>(companion); }
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return 200; }
    QWidget *getFocusWidget() override { return this; }
    void selectObject(int) override {}

    // IScrollable
    bool linkScrollable(IScrollable *other, int orientation) override {
        return addLinkedScrollable(orientation, other) || hasLinkedScrollable(orientation, other);
    }
    void onLinkedScroll(IScrollable *source, int orientation, int value) override {
        if (hasLinkedScrollable(orientation, source))
            scrolledRows.append(value);
    }
    void onLinkedScrollEnd(IScrollable *, int) override { ++scrollEnds; }
    void onLinkedRangeChanged(IScrollable *, int, int, int) override {}
    int scrollValue(int) override { return 0; }

    // IGanttAccTableView
    int hiddenObjectCount() override { return 0; }
    QHeaderView *verticalHeader() const override { return QTableView::verticalHeader(); }
    QSortFilterProxyModel *proxyModel() override { return &m_proxy; }
    QScrollBar *verticalScrollBar() const override { return QTableView::verticalScrollBar(); }
    void appendRow() override {}
    int rowCount() override { return int(m_rows.size()); }
    const DBOID &objectIdOfRow(int row) override {
        return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : INVALID_DBOID;
    }
    int sourceRow(int row) override {
        ITask *task = isValid(objectIdOfRow(row)) ? m_document->GetProject()->GetTask(objectIdOfRow(row)) : nullptr;
        return task ? task->GetNumber() : -1;
    }
    int rowHeight(int row, bool) override {
        const int size = row >= 0 && row < verticalHeader()->count() ? verticalHeader()->sectionSize(row) : 0;
        return size > 0 ? size : verticalHeader()->defaultSectionSize();
    }
    int rowOfTask(const DBOID &taskId) override {
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (m_rows[row] == taskId)
                return int(row);
        return -1;
    }
    int visualRowOfTask(const DBOID &taskId) override { return rowOfTask(taskId); }
    void showTaskInformationOfNumber(int) override {}
    void showLinkDialog(const DBOID &, const DBOID &) override {}

    CBaseGanttChartView *chart = nullptr;
    QList<int> scrolledRows;  // rows the chart scrolled this sheet to
    int scrollEnds = 0;

private:
    QUuid m_id;
    QUuid m_chartId;
    IDocument *m_document;
    QStandardItemModel m_model;
    QSortFilterProxyModel m_proxy;
    std::vector<DBOID> m_rows;
};

// A view group made by the factory with its two halves.
struct ChartGroup {
    std::shared_ptr<QWidget> widget;  // keeps the group alive
    CViewGroup *view = nullptr;

    StandInSheet *sheet() const { return view ? dynamic_cast<StandInSheet *>(view->firstView()) : nullptr; }
    CBaseGanttChartView *chart() const { return view ? dynamic_cast<CBaseGanttChartView *>(view->secondView()) : nullptr; }
    CViewGroup *operator->() const { return view; }
    explicit operator bool() const { return view != nullptr; }
    void reset() {
        widget.reset();
        view = nullptr;
    }
};

// The main window's command actions, one per identifier, named after it.
class ActionsFrame : public QWidget, public IMainFrame {
    Q_OBJECT
    Q_INTERFACES(IMainFrame)

public:
    QAction *createAction(const QString &id) override {
        QAction *&action = actions[id];
        if (!action) {
            action = new QAction(id, this);
            action->setObjectName(id);
        }
        return action;
    }
    void setUpdatesLocked(bool) override {}
    QMap<QString, QAction *> actions;
};

// The three groups: group, sheet and chart identifiers and the sheet's row height.
struct GroupKind {
    QUuid group, sheet, chart;
    int rowHeight;
};

inline const QList<GroupKind> &groupKinds() {
    static const QList<GroupKind> kinds{
        {ViewId::GanttSheetViewGroup, ViewId::GanttSheetView, ViewId::GanttChartView, 25},
        {ViewId::MilestoneRollupGroup, ViewId::RollUpSheetView, ViewId::RollUpChartView, 50},
        {ViewId::MilestoneDateRollupGroup, ViewId::DateRollUpSheetView, ViewId::DateRollUpChartView, 50}};
    return kinds;
}

// The stand-in sheets and the real charts and groups in the process-wide registry (the groups
// create their halves through it); a second call changes nothing.
inline void registerStandInViews() {
    CViewClassFactory &factory = CViewClassFactory::registry();
    for (const GroupKind &kind : groupKinds())
        factory.registerView(kind.sheet, [kind](CViewClassFactory &f) -> CViewClassFactory::ViewPtr {
            return CHeapComObject<StandInSheet>::Create(kind.sheet, kind.chart, kind.rowHeight, f.document());
        });
    registerGanttViews(factory);
}

// A factory for the frame and document that knows the charts, the groups and the stand-ins.
struct GroupFactory {
    GroupFactory(IMainFrame *frame, IDocument *document) : factory((registerStandInViews(), frame), document) {}
    // A group of the kind, restored and (unless told otherwise) shown at 900 x 400.
    ChartGroup group(const GroupKind &kind, bool show = true) {
        ChartGroup created;
        created.widget = factory.createView(kind.group);
        created.view = dynamic_cast<CViewGroup *>(created.widget.get());
        if (created.view) {
            created.view->restoreViewState();
            created.view->resize(900, 400);
            if (show)
                created.view->show();
        }
        return created;
    }
    CViewClassFactory factory;
};

}  // namespace kvt::test
