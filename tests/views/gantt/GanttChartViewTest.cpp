// The Gantt-like chart views in view groups made by the view class factory on a real document:
// the group wiring, the View_Settings row and the chart style read back from the saved file with
// the SQLite C API, the context menu, zoom passed once to a linked chart, row-snapped scrolling,
// the printed period and a printout to PDF.

#include "GanttGroupFixture.h"
#include "TestSupport.h"

#include "print/PrintableObjRender.h"
#include "storage/KVTStreamFile.h"
#include "storage/SqlException.h"
#include "ui/CommandIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/ViewStream.h"
#include "views/gantt/GanttChartView.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>

using namespace kvt::test;

namespace {
// The document's database image inside its saved container file.
QByteArray imageOf(const QString &path) {
    CKVTStreamFile container;
    EXPECT_TRUE(container.Open(path));
    const CKVTStream *stream = container.FindStream(QStringLiteral("baseline_0"));
    if (!stream)
        return {};
    QByteArray bytes(qsizetype(stream->size()), '\0');
    stream->read(bytes.data(), stream->size(), 0);
    return bytes;
}

// The View_Settings row of the view read with the SQLite C API: NULL columns as "NULL".
struct SettingsRow {
    bool found = false;
    QString vertical, horizontal;
    QByteArray hidden;
};

SettingsRow settingsRowIn(const QByteArray &image, const QUuid &viewId) {
    SettingsRow row;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    std::memcpy(copy, image.constData(), size_t(image.size()));
    sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT Vertical_Header, Horizontal_Header, Hidden_Objects FROM View_Settings WHERE View_ID = ?1;";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray id = viewId.toString().toUtf8();
        sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            row.found = true;
            auto text = [&](int column) {
                return sqlite3_column_type(stmt, column) == SQLITE_NULL
                           ? QStringLiteral("NULL")
                           : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
            };
            row.vertical = text(0);
            row.horizontal = text(1);
            row.hidden = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 2)), sqlite3_column_bytes(stmt, 2));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

QByteArray styleBytes(const CGanttChartRenderInfo &style) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    style.save(out);
    return bytes;
}

class RecordingLauncher : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int number, QWidget *, bool notes) override {
        calls << QStringLiteral("%1%2").arg(number).arg(notes ? QStringLiteral(" notes") : QString());
        return true;
    }
    bool runQuickDialog(int, IDocument *, ITask *, QWidget *) override { return false; }
    QStringList calls;
};

struct GanttGroupTest : ::testing::Test {
    GanttProject project;
    ActionsFrame frame;
    GroupFactory factory{&frame, project.doc.document.get()};

    ~GanttGroupTest() override {
        CBaseGanttChartView::setMenuRunner({});
        CBaseGanttChartView::setDialogRunner({});
    }
};
}  // namespace

TEST_F(GanttGroupTest, FactoryBuildsEachChartInItsGroupWithItsSettingsRow) {
    for (int index = 0; index < groupKinds().size(); ++index) {
        const GroupKind &kind = groupKinds().at(index);
        SCOPED_TRACE(kind.chart.toString().toStdString());
        auto group = factory.group(kind);
        ASSERT_TRUE(group);
        CBaseGanttChartView *chart = group.chart();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->getViewClassId(), kind.chart);
        EXPECT_EQ(chart->getCompanionViewId(), kind.sheet);
        EXPECT_EQ(chart->sheet(), static_cast<IGanttAccTableView *>(group.sheet()));
        EXPECT_EQ(group->getViewClassId(), kind.group);
        EXPECT_EQ(chart->rowHeight(0), kind.rowHeight);
        EXPECT_EQ(chart->zoomIndex(), 1);
        EXPECT_TRUE(chart->hasSettingsRow());
        EXPECT_EQ(chart->mainFrame(), &frame);
        EXPECT_GE(countOf(*chart->ganttScene(), GanttItemType::TaskBar), 4);
        CSqlQueryPtr query = project.doc.storage().GetQuery(
            QStringLiteral("SELECT COUNT(*) FROM View_Settings WHERE View_ID = :id;"));
        query->bindValue(QStringLiteral("id"), kind.chart.toString());
        query->execute();
        ASSERT_TRUE(query->next());
        EXPECT_EQ(query->value(0).toInt(), 1);
        // The sheet links vertically; a sheet of another group is refused.
        const GroupKind &other = groupKinds().at((index + 1) % 3);
        auto foreign = factory.group(other);
        EXPECT_FALSE(chart->linkScrollable(foreign.sheet(), Qt::Vertical));
        EXPECT_FALSE(chart->linkScrollable(foreign.sheet(), Qt::Horizontal));
        EXPECT_TRUE(chart->linkScrollable(foreign.chart(), Qt::Horizontal));
        EXPECT_FALSE(chart->linkScrollable(foreign.chart(), Qt::Vertical));
    }
}

// Setting up a window (restored state, the open's change notice) lays out nothing until the chart
// is shown, and then once: at 100,000 tasks each layout takes seconds.
TEST_F(GanttGroupTest, AHiddenChartIsLaidOutOnceWhenShown) {
    auto group = factory.group(groupKinds().first(), false);
    ASSERT_TRUE(group);
    CBaseGanttChartView *chart = group.chart();
    CBaseGanttScene &scene = *chart->ganttScene();
    scene.modelUpdated();
    chart->onProjectChanged(ChangedTablesMap());
    EXPECT_EQ(scene.rebuildCount(), 0);
    group->show();
    EXPECT_EQ(scene.rebuildCount(), 1);
    EXPECT_GE(countOf(scene, GanttItemType::TaskBar), 4);
}

TEST_F(GanttGroupTest, ChartStyleIsSavedWithNullHeadersAndRestoredFromTheFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    QByteArray expected;
    {
        auto group = factory.group(groupKinds().at(0));
        CGanttChartRenderInfo *style = group.chart()->chartStyle();
        style->setShowVerticalLines(false);
        style->setShowWorkingTime(true);
        style->setLinkPen(QPen(QColor(200, 10, 10), 2, Qt::DashLine));
        style->timeScale()->setTextColor(QColor(0, 0, 128));
        expected = styleBytes(*style);
        group->saveViewState();
        project.doc.document->Save(path);
    }
    const SettingsRow row = settingsRowIn(imageOf(path), ViewId::GanttChartView);
    ASSERT_TRUE(row.found);
    EXPECT_EQ(row.vertical, QStringLiteral("NULL"));
    EXPECT_EQ(row.horizontal, QStringLiteral("NULL"));
    EXPECT_EQ(row.hidden, expected);

    LiveDocument reopened(path);
    GroupFactory again(&frame, reopened.document.get());
    auto group = again.group(groupKinds().at(0));
    EXPECT_EQ(styleBytes(*group.chart()->chartStyle()), expected);
    EXPECT_FALSE(group.chart()->chartStyle()->showVerticalLines());
    // A roll-up chart of the same document keeps its own row and the default style.
    auto rollUp = again.group(groupKinds().at(1));
    EXPECT_EQ(styleBytes(*rollUp.chart()->chartStyle()), styleBytes(CGanttChartRenderInfo()));
}

TEST_F(GanttGroupTest, SettingsRowRefusedByTheDatabaseLeavesTheDefaults) {
    project.doc.sql(QStringLiteral(
        "CREATE TRIGGER refuse_views BEFORE INSERT ON View_Settings BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    auto group = factory.group(groupKinds().at(0));
    CBaseGanttChartView *chart = group.chart();
    EXPECT_FALSE(chart->hasSettingsRow());
    EXPECT_EQ(styleBytes(*chart->chartStyle()), styleBytes(CGanttChartRenderInfo()));
    EXPECT_NO_THROW(chart->saveViewState());
    EXPECT_GE(countOf(*chart->ganttScene(), GanttItemType::TaskBar), 4);
}

TEST_F(GanttGroupTest, ContextMenuOnEmptySpaceAndOnABar) {
    auto group = factory.group(groupKinds().at(0));
    CBaseGanttChartView *chart = group.chart();
    QStringList shown;
    QMenu *lastMenu = nullptr;
    CBaseGanttChartView::setMenuRunner([&](QMenu &menu) {
        shown.clear();
        lastMenu = &menu;
        for (QAction *action : menu.actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    });
    const QString split = QString::fromLatin1(CommandId::Edit_Split_Task);
    const QString zoomIn = QString::fromLatin1(CommandId::Zoom_In);
    const QString zoomOut = QString::fromLatin1(CommandId::Zoom_Out);
    const QString info = QString::fromLatin1(CommandId::Task_Information);
    const QString notes = QString::fromLatin1(CommandId::show_Task_Notes);

    chart->showContextMenu(Qt::NoModifier, 0, QPointF(-5000, -5000));
    EXPECT_EQ(shown, (QStringList{split, QStringLiteral("-"), QStringLiteral("Chart S&ettings"), QStringLiteral("-"),
                                  zoomIn, zoomOut}));
    EXPECT_EQ(chart->property("Focused_Item").value<quintptr>(), quintptr(0));

    CBaseGanttTaskItemEx *bar = chart->ganttScene()->getTaskItemByTaskId(project.signOff);
    ASSERT_NE(bar, nullptr);
    chart->showContextMenu(Qt::NoModifier, 0, bar->getSceneRect().center());
    EXPECT_EQ(shown, (QStringList{split, QStringLiteral("-"), QStringLiteral("Format &Bar"), info, notes,
                                  QStringLiteral("-"), zoomIn, zoomOut}));
    EXPECT_EQ(chart->property("Focused_Item").value<quintptr>(), quintptr(static_cast<CBaseGanttAbstractItem *>(bar)));

    // Task information and notes go to the launcher for the focused bar's task number.
    auto launcher = std::make_shared<RecordingLauncher>();
    setTaskDialogLauncher(launcher);
    chart->execute(info, QVariant());
    chart->execute(notes, QVariant());
    chart->setProperty("Focused_Item", QVariant::fromValue(quintptr(0)));
    chart->execute(info, QVariant());
    chart->setProperty("Focused_Item", QVariant::fromValue(quintptr(0x10)));  // not an item of the scene
    chart->execute(info, QVariant());
    setTaskDialogLauncher(nullptr);
    const int number = project.task(project.signOff)->GetNumber();
    EXPECT_EQ(launcher->calls, (QStringList{QString::number(number), QStringLiteral("%1 notes").arg(number)}));
}

TEST_F(GanttGroupTest, ZoomFromAMenuReachesALinkedRollUpChartOnce) {
    auto gantt = factory.group(groupKinds().at(0));
    auto rollUp = factory.group(groupKinds().at(1));
    CBaseGanttChartView *first = gantt.chart();
    CBaseGanttChartView *second = rollUp.chart();
    ASSERT_TRUE(first->linkScrollable(second, Qt::Horizontal));
    ASSERT_TRUE(second->linkScrollable(first, Qt::Horizontal));
    int updates = 0;
    QObject::connect(first, &CBaseGanttChartView::OnUpdateUIState, [&] { ++updates; });
    QAction zoomOut;
    QObject::connect(&zoomOut, &QAction::triggered, first, &CBaseChartView::ZoomOut);
    zoomOut.trigger();
    EXPECT_EQ(first->zoomIndex(), 2);
    EXPECT_EQ(second->zoomIndex(), 2);
    EXPECT_EQ(updates, 1);
    QAction zoomIn;
    QObject::connect(&zoomIn, &QAction::triggered, second, &CBaseChartView::ZoomIn);
    zoomIn.trigger();
    EXPECT_EQ(first->zoomIndex(), 1);
    EXPECT_EQ(second->zoomIndex(), 1);
    // A direct call (no sender) zooms only itself.
    first->ZoomIn();
    EXPECT_EQ(first->zoomIndex(), 0);
    EXPECT_EQ(second->zoomIndex(), 1);
}

TEST_F(GanttGroupTest, VerticalScrollSnapsToRowsAndTellsTheSheet) {
    for (int i = 0; i < 40; ++i)
        project.doc.engine().addTask(-1);
    project.doc.settle();
    auto group = factory.group(groupKinds().at(0));
    group->resize(900, 200);
    CBaseGanttChartView *chart = group.chart();
    StandInSheet *sheet = group.sheet();
    sheet->reload();
    chart->ganttScene()->modelUpdated();
    QRectF rect = chart->ganttScene()->sceneRect();
    rect.setHeight(60 * 25);
    chart->ganttScene()->applySceneRect(rect);
    QScrollBar *bar = chart->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    CBaseGanttScene *scene = chart->ganttScene();
    const int rowTop = int(scene->rowToY(3)) - chart->timeScaleHeight();
    bar->setValue(rowTop + 7);
    EXPECT_EQ(bar->value(), rowTop);
    ASSERT_FALSE(sheet->scrolledRows.isEmpty());
    EXPECT_EQ(sheet->scrolledRows.last(), 3);
    bar->setValue(bar->maximum());
    EXPECT_EQ(sheet->scrollEnds, 1);
    // The sheet scrolling by rows moves the chart to the row's top.
    chart->onLinkedScroll(sheet, Qt::Vertical, 5);
    EXPECT_EQ(bar->value(), int(scene->rowToY(5)) - chart->timeScaleHeight());
}

TEST_F(GanttGroupTest, PrintedPeriodIsWidenedAroundTheBarsAndPrintsToPdf) {
    auto group = factory.group(groupKinds().at(0));
    CBaseGanttChartView *chart = group.chart();
    CBaseGanttScene *scene = chart->ganttScene();
    const QRectF bounds = scene->itemsBoundingRect();
    ITask *summary = project.doc.project().GetTask(DBOID(1));
    const QDate left = scene->xToDateTime(bounds.left() - 10).date();
    const QDate right = scene->xToDateTime(bounds.right() + 10).date();
    EXPECT_EQ(chart->defaultDateFrom(), std::min(summary->GetStart().date(), left));
    EXPECT_EQ(chart->defaultDateTo(), std::max(summary->GetFinish().date(), right));
    EXPECT_LE(chart->defaultDateFrom(), summary->GetStart().date());

    // The chart printed on its own: one PDF page per page of its grid.
    CPrintableObjRender render(chart, chart->title());
    render.setPrinter(QPrinterInfo());
    ASSERT_NE(render.printer(), nullptr);
    // A folder of its own: the suite runs in several time zones at once.
    const kvt::test::TempDir folder;
    const QString pdf = folder.file(QStringLiteral("gantt-print.pdf"));
    render.printer()->setOutputFileName(pdf);
    chart->setDateRange(chart->defaultDateFrom(), chart->defaultDateTo().addDays(60));
    ASSERT_TRUE(render.isPrintable());
    render.exportToPdf();
    ASSERT_TRUE(QFile::exists(pdf));
    const int pages = chart->pageCount();
    EXPECT_GE(pages, 1);
    EXPECT_EQ(chart->horizontalPageCount() * chart->verticalPageCount(), pages);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}
