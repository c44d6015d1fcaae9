#pragma once
// The Gantt core on a real document: a fake sheet (a vertical header over a plain item model and
// a row -> task table), a chart view and scene that make one bar per task row, and the fixture
// project: a summary task with a normal task at 50 %, a split task and a milestone, two more
// normal tasks, and links of all four types.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/ITask.h"
#include "views/framework/ITableView.h"
#include "views/gantt/BaseChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/GanttTaskItemEx.h"

#include <QHash>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTimeZone>

#include <vector>

namespace kvt::test {

inline QDateTime at(const char *text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

// The sheet beside the chart: one row per entry of rows (an invalid id is a blank row) and the
// trailing blank row every sheet has.
class FakeSheet : public IGanttAccTableView {
public:
    FakeSheet() : header(Qt::Vertical) {
        header.setDefaultSectionSize(25);
        header.setMinimumSectionSize(20);
        header.setModel(&model);
    }

    void setRows(const std::vector<DBOID> &ids, const std::vector<int> &numbers = {}) {
        rows = ids;
        rows.push_back(INVALID_DBOID);
        taskNumbers = numbers;
        model.setRowCount(int(rows.size()));
        model.setColumnCount(1);
        reindex();
    }
    // Rebuilds the task -> row index after rows changed.
    void reindex() {
        rowByTask.clear();
        for (size_t row = rows.size(); row-- > 0;)
            if (isValid(rows[row]))
                rowByTask.insert(rows[row].value(), int(row));
    }

    int hiddenObjectCount() override { return 0; }
    QHeaderView *verticalHeader() const override { return const_cast<QHeaderView *>(&header); }
    QSortFilterProxyModel *proxyModel() override { return nullptr; }
    QScrollBar *verticalScrollBar() const override { return nullptr; }
    void appendRow() override {}
    int rowCount() override { return int(rows.size()); }
    const DBOID &objectIdOfRow(int row) override {
        return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : INVALID_DBOID;
    }
    int sourceRow(int row) override {
        return row >= 0 && row < int(taskNumbers.size()) ? taskNumbers[size_t(row)] : -1;
    }
    int rowHeight(int row, bool) override {
        const int size = row >= 0 && row < header.count() ? header.sectionSize(row) : 0;
        return size > 0 ? size : header.defaultSectionSize();
    }
    int rowOfTask(const DBOID &taskId) override { return rowByTask.value(taskId.value(), -1); }
    int visualRowOfTask(const DBOID &taskId) override { return rowOfTask(taskId); }
    void showTaskInformationOfNumber(int number) override { shownInformation.push_back(number); }
    void showLinkDialog(const DBOID &, const DBOID &) override {}

    QStandardItemModel model;
    QHeaderView header;
    std::vector<DBOID> rows;
    std::vector<int> taskNumbers;
    QHash<int, int> rowByTask;  // task id -> first row
    std::vector<int> shownInformation;
};

// A scene that makes one bar per visible task row, as the Gantt chart does.
class TestGanttScene : public CBaseGanttScene {
public:
    using CBaseGanttScene::CBaseGanttScene;
    void createTaskItem(int, ITask *task) override {
        if (!task->IsMilestone() && !task->IsSummary() && task->GetChunks().isEmpty())
            return;
        CGanttBarRenderInfo_X16 *styles = renderInfoContainer()->getRenderInfo(task->GetID(), nullptr);
        auto *bar = new CBaseGanttTaskItemEx(task, getContentPainter(), getDocument(), styles);
        addItem(bar);
        bar->rebuildChildren();
        bar->updateGeometry();
    }
};

class TestChartView : public CBaseChartView {
public:
    TestChartView() : scene(new TestGanttScene(this)) {
        setGanttScene(scene);
        setScene(scene);
        scene->setRenderInfoContainer(this);
    }
    void attach(IDocument *document, IGanttAccTableView *sheet) {
        setDocument(nullptr, document);
        scene->setTable(sheet);
    }
    void setDocument(IMainFrame *, IDocument *document) override {
        setViewDocument(document);
        scene->setDocument(document);
    }
    int rowHeight(int row) override { return int(scene->getRowHeight(row)); }
    void collectTaskIds(QList<DBOID> &ids) override {
        if (IProject *project = document() ? document()->GetProject() : nullptr)
            for (ITask *task : project->GetTasksList())
                ids.append(task->GetID());
    }
    QString title() override { return QStringLiteral("Test chart"); }
    void afterZoomOut() override { ++zoomOutHooks; }
    void afterZoomIn() override { ++zoomInHooks; }

    TestGanttScene *scene;
    int zoomOutHooks = 0;
    int zoomInHooks = 0;
};

// A new task with the name and duration in hours.
inline DBOID addNamedTask(IScheduleEngine &engine, const char *name, int hours) {
    ITask *task = engine.addTask(-1);
    engine.editTaskName(task->GetID(), QString::fromLatin1(name));
    engine.editTaskDuration(task->GetID(), Duration(hours * 3600), false);
    return task->GetID();
}

// The number of registered items of the type.
inline int countOf(CBaseGanttScene &scene, int type) {
    int count = 0;
    for (CBaseGanttAbstractItem *item : scene.getItems())
        count += item->type() == type;
    return count;
}

// The fixture project on a new document, laid out from Monday 2027-01-04.
struct GanttProject {
    LiveDocument doc;
    DBOID design, draft, review, signOff, build, test;

    GanttProject() {
        IScheduleEngine &engine = doc.engine();
        auto add = [&](const char *name, int hours) { return addNamedTask(engine, name, hours); };
        design = add("Design phase", 8);
        draft = add("Draft", 16);
        review = add("Review", 24);
        signOff = add("Sign <off>", 0);
        build = add("Build", 16);
        test = add("Test", 8);
        doc.settle();
        engine.editTaskStartDate(draft, at("2027-01-04 08:00"));
        engine.editTaskParent(draft, design);
        engine.editTaskParent(review, design);
        engine.editTaskParent(signOff, design);
        engine.setTaskMilestone(signOff, true);
        TaskLink fs(draft, review);
        fs.LinkType = TaskLink::FinishToStart;
        engine.addTaskPredecessors(review, {fs});
        TaskLink ss(draft, build);
        ss.LinkType = TaskLink::StartToStart;
        engine.addTaskPredecessors(build, {ss});
        TaskLink ff(build, test);
        ff.LinkType = TaskLink::FinishToFinish;
        engine.addTaskPredecessors(test, {ff});
        TaskLink sf(review, signOff);
        sf.LinkType = TaskLink::StartToFinish;
        engine.addTaskPredecessors(signOff, {sf});
        doc.settle();
        engine.editTaskPercentComplete(draft, 50);
        doc.settle();
        engine.splitTask(review, task(review)->GetStart().addSecs(2 * 3600), DurationType(EDurationType::Day));
        doc.settle();
    }

    ITask *task(const DBOID &id) { return doc.project().GetTask(id); }
    std::vector<DBOID> sheetRows() const { return {design, draft, review, signOff, build, test}; }
};

// A chart on the fixture project with the sheet showing its tasks.
struct GanttChart {
    GanttProject project;
    FakeSheet sheet;
    TestChartView view;

    GanttChart() {
        sheet.setRows(project.sheetRows());
        view.attach(project.doc.document.get(), &sheet);
        view.scene->modelUpdated();
    }
    CBaseGanttScene &scene() { return *view.scene; }
    CBaseGanttTaskItemEx *bar(const DBOID &id) { return scene().getTaskItemByTaskId(id); }
    double x(const QDateTime &t) { return scene().dateTimeToX(t); }
    QList<CBaseGanttLinkItem *> links() {
        QList<CBaseGanttLinkItem *> found;
        for (CBaseGanttAbstractItem *item : scene().getItems())
            if (item->type() == GanttItemType::Link)
                found.append(static_cast<CBaseGanttLinkItem *>(item));
        return found;
    }
};

}  // namespace kvt::test
