// The Gantt scene on the fixture project: time and row conversions, the rebuild walk, item
// geometry and hit zones, link routes and tool tips.

#include "GanttFixture.h"

#include "storage/IConfig.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttChunkBuddies.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/GanttTaskTextItem.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

using Chart = GanttChart;

// The registered item at the point by the plain definition: greatest z, then first registered.
CBaseGanttAbstractItem *linearItemAt(CBaseGanttScene &scene, const QPointF &point) {
    CBaseGanttAbstractItem *best = nullptr;
    for (CBaseGanttAbstractItem *item : scene.getItems()) {
        if (!item->graphicsItem()->isVisible() || !item->contains(point))
            continue;
        if (!best || item->getZValue() > best->getZValue())
            best = item;
    }
    return best;
}

}  // namespace

// --- time and x -------------------------------------------------------------------------------

TEST(GanttConversion, ElapsedTimeWithoutDocument) {
    TestChartView view;
    CBaseGanttScene &scene = *view.scene;
    const QDateTime origin = CBaseGanttScene::origin();
    EXPECT_EQ(scene.dateTimeToX(origin), 0.0);
    EXPECT_EQ(scene.dateTimeToX(origin.addSecs(3600)), 24.0);
    EXPECT_EQ(scene.dateTimeToX(origin.addSecs(1800)), 12.0);
    for (const char *text : {"2027-01-04 08:00", "2027-03-28 02:30", "1999-12-31 23:15"}) {
        const QDateTime t = at(text);
        EXPECT_EQ(scene.xToDateTime(scene.dateTimeToX(t)), t) << text;
    }
    view.setZoomLevel(2);
    EXPECT_EQ(scene.timeUnitSeconds(), 604800);
    // One week is 24 pixels; the origin is a Sunday.
    EXPECT_EQ(scene.dateTimeToX(origin.addDays(7)), 24.0);
    EXPECT_EQ(scene.xToDateTime(36.0), origin.addDays(10).addSecs(12 * 3600));
}

TEST(GanttConversion, ZonedTimesCountAsWallClock) {
    TestChartView view;
    CBaseGanttScene &scene = *view.scene;
    // The night of the clock change in Berlin is a day of 24 hours on the chart.
    EXPECT_EQ(scene.dateTimeToX(at("2027-03-29 00:00")) - scene.dateTimeToX(at("2027-03-28 00:00")), 24 * 24.0);
    const QDateTime berlin(QDate(2027, 3, 28), QTime(12, 0), QTimeZone("Europe/Berlin"));
    const QDateTime local(QDate(2027, 3, 28), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(scene.dateTimeToX(berlin), scene.dateTimeToX(at("2027-03-28 12:00")));
    EXPECT_EQ(scene.dateTimeToX(local), scene.dateTimeToX(at("2027-03-28 12:00")));
}

TEST(GanttConversion, WorkingTimeFillsEachUnit) {
    Chart chart;
    chart.view.setZoomLevel(1);  // day units
    CBaseGanttScene &scene = chart.scene();
    // The standard calendar works 09:00-13:00 and 14:00-18:00. The end of a working day is the
    // right edge of its day, whatever the length of the night.
    EXPECT_EQ(scene.dateTimeToX(at("2027-01-04 18:00")), scene.dateTimeToX(at("2027-01-05 00:00")));
    EXPECT_EQ(scene.dateTimeToX(at("2027-01-04 08:00")), scene.dateTimeToX(at("2027-01-04 00:00")));
    EXPECT_EQ(scene.dateTimeToX(at("2027-01-04 13:30")), scene.dateTimeToX(at("2027-01-04 13:00")));
    EXPECT_NEAR(scene.dateTimeToX(at("2027-01-04 13:00")) - scene.dateTimeToX(at("2027-01-04 00:00")), 12.0, 1e-9);
    // A unit without working time maps everything to its left edge.
    EXPECT_EQ(scene.dateTimeToX(at("2027-01-09 13:00")), scene.dateTimeToX(at("2027-01-09 00:00")));
    // x -> time -> x keeps x inside working units.
    const double monday = scene.dateTimeToX(at("2027-01-04 00:00"));
    for (double dx : {0.0, 3.0, 6.0, 12.0, 18.0, 23.0}) {
        const QDateTime t = scene.xToDateTime(monday + dx);
        EXPECT_NEAR(scene.dateTimeToX(t), monday + dx, 1e-3) << dx << " " << t.toString().toStdString();
    }
    EXPECT_EQ(scene.xToDateTime(monday + 6.0), at("2027-01-04 11:00"));
}

// --- rows -------------------------------------------------------------------------------------

TEST(GanttRows, BinarySearchFollowsTheBoundaryRule) {
    FakeSheet sheet;
    TestChartView view;
    std::vector<DBOID> rows(40, INVALID_DBOID);
    sheet.setRows(rows);
    QRandomGenerator random(52);
    for (int row = 0; row < 40; ++row)
        sheet.header.resizeSection(row, 20 + int(random.bounded(30)));
    sheet.header.resizeSection(3, 0);  // a hidden-size row counts with the default height
    view.scene->setTable(&sheet);
    view.scene->applySceneRect(QRectF(0, 0, 1000, 800));
    CBaseGanttScene &scene = *view.scene;
    EXPECT_EQ(scene.rowToY(0), 0.0);
    EXPECT_EQ(scene.rowToY(-1), -25.0);
    double y = 0;
    for (int row = 0; row < 40; ++row) {
        EXPECT_EQ(scene.rowToY(row), y) << row;
        const double height = sheet.rowHeight(row, false);
        EXPECT_EQ(scene.yToRow(y + height), y + height <= 800 ? row : (y <= 800 ? row : -1)) << row;
        EXPECT_EQ(scene.yToRow(y + 0.5), y <= 800 ? row : -1) << row;
        y += height;
    }
    EXPECT_EQ(sheet.rowHeight(3, false), 25);
    EXPECT_EQ(scene.yToRow(-0.5), -1);
    EXPECT_EQ(scene.yToRow(5000), -1);
    // A resized row moves the rows below it.
    const double before = scene.rowToY(10);
    sheet.header.resizeSection(2, sheet.header.sectionSize(2) + 10);
    EXPECT_EQ(scene.rowToY(10), before + 10);

    TestChartView bare;
    EXPECT_EQ(bare.scene->rowToY(3), 75.0);
    EXPECT_EQ(bare.scene->yToRow(74.0), 2);
    EXPECT_EQ(bare.scene->rowOfTaskId(DBOID(5)), -1);
}

// --- the rebuild walk -------------------------------------------------------------------------

TEST(GanttRebuild, WalkSkipsHiddenStaleAndSummaryRows) {
    GanttProject project;
    FakeSheet sheet;
    TestChartView view;
    std::vector<DBOID> rows = {DBOID(1), project.design, INVALID_DBOID, DBOID(9999), project.draft, project.review};
    sheet.setRows(rows);
    sheet.rows.back() = project.test;  // the model's last row never gets items
    sheet.reindex();
    view.attach(project.doc.document.get(), &sheet);
    view.scene->modelUpdated();
    CBaseGanttScene &scene = *view.scene;
    EXPECT_EQ(scene.getTaskItemByTaskId(DBOID(1)), nullptr);
    EXPECT_NE(scene.getTaskItemByTaskId(project.design), nullptr);
    EXPECT_NE(scene.getTaskItemByTaskId(project.review), nullptr);
    EXPECT_EQ(scene.getTaskItemByTaskId(project.test), nullptr);
    // Draft -> Review is the one link between two bars.
    int links = 0;
    for (CBaseGanttAbstractItem *item : scene.getItems())
        links += item->type() == GanttItemType::Link;
    EXPECT_EQ(links, 1);
    // The scene starts at -H and holds the items.
    EXPECT_EQ(scene.sceneRect().top(), -28.0);
    EXPECT_GE(scene.sceneRect().left(), 0.0);

    project.doc.document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), true);
    scene.modelUpdated();
    EXPECT_NE(scene.getTaskItemByTaskId(DBOID(1)), nullptr);
}

TEST(GanttRebuild, EmptyProjectGetsTheDefaultRectangle) {
    CBaseGanttScene::setClock([] { return at("2027-06-01 10:00"); });
    LiveDocument doc;
    FakeSheet sheet;
    sheet.setRows({});
    TestChartView view;
    view.attach(doc.document.get(), &sheet);
    view.scene->modelUpdated();
    const double now = view.scene->dateTimeToX(at("2027-06-01 10:00"));
    EXPECT_EQ(view.scene->sceneRect(), QRectF(now - 24, -28, 4000, 10000));
    CBaseGanttScene::setClock({});
}

// --- item geometry and hit zones --------------------------------------------------------------

TEST(GanttItems, MilestoneSummaryAndSplitGeometry) {
    Chart chart;
    CBaseGanttScene &scene = chart.scene();
    ITask *signOff = chart.project.task(chart.project.signOff);
    CBaseGanttTaskItemEx *milestone = chart.bar(chart.project.signOff);
    ASSERT_NE(milestone, nullptr);
    const double xs = chart.x(signOff->GetStart());
    const double top = scene.rowToY(3) + 4;
    EXPECT_EQ(milestone->getSceneRect(), QRectF(xs - 5, top, 10, 10));
    auto *right = static_cast<CBaseGanttTaskTextItem *>(milestone->getChild(3));
    auto *left = static_cast<CBaseGanttTaskTextItem *>(milestone->getChild(1));
    EXPECT_EQ(right->pos().x(), xs + 15);
    EXPECT_EQ(left->anchor(), xs - 15);
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());

    ITask *design = chart.project.task(chart.project.design);
    CBaseGanttTaskItemEx *summary = chart.bar(chart.project.design);
    const double x0 = chart.x(design->GetStart());
    const double x1 = chart.x(design->GetFinish());
    EXPECT_EQ(summary->getSceneRect(), QRectF(x0 - 7, 4 + 3, x1 - x0 + 14, 14));
    EXPECT_TRUE(summary->segments().isEmpty());

    ITask *review = chart.project.task(chart.project.review);
    ASSERT_EQ(review->GetChunks().size(), 2);
    CBaseGanttTaskItemEx *split = chart.bar(chart.project.review);
    ASSERT_EQ(split->segments().size(), 2);
    CBaseGanttChunkItemEx *first = split->segments().first();
    CBaseGanttChunkItemEx *second = split->segments().last();
    EXPECT_EQ(first->getChild(1), nullptr);
    ASSERT_NE(first->getChild(3), nullptr);
    EXPECT_EQ(first->getChild(3)->type(), GanttItemType::ChunksSpacer);
    EXPECT_EQ(second->getChild(3)->type(), GanttItemType::ChunkFinish);
    const QRectF span = split->getSceneRect();
    EXPECT_EQ(span.left(), chart.x(review->GetChunks().first().first) - 7);
    EXPECT_EQ(span.right(), chart.x(review->GetChunks().last().second) + 7);
    EXPECT_EQ(span.top(), scene.rowToY(2) + 4);
    EXPECT_EQ(span.height(), 14);
    // z values follow the types; spacers and handles stay at 0.
    EXPECT_EQ(first->getZValue(), 65543.0);
    EXPECT_EQ(split->getZValue(), 65539.0);
    EXPECT_EQ(static_cast<CBaseGanttAbstractItem *>(first->getChild(3))->getZValue(), 0.0);
}

TEST(GanttItems, HitZonesOfSegments) {
    Chart chart;
    ITask *draft = chart.project.task(chart.project.draft);
    CBaseGanttChunkItemEx *segment = chart.bar(chart.project.draft)->segments().first();
    const QRectF body = segment->bodyHandle();
    const double progressEnd = chart.x(draft->GetProgressDate());
    const double middle = body.center().y();
    ASSERT_GT(progressEnd, body.left());
    EXPECT_EQ(segment->progressHandle(), QRectF(progressEnd, body.top(), 24, 14));
    EXPECT_EQ(segment->hitZone(QPointF(progressEnd + 5, middle)), GanttHitZone::Progress);
    EXPECT_EQ(segment->hitZone(QPointF(body.left() - 3, middle)), GanttHitZone::Progress);  // start cap
    EXPECT_EQ(segment->hitZone(QPointF(body.right() + 3, middle)), GanttHitZone::Resize);
    EXPECT_EQ(segment->hitZone(QPointF(body.left() + 10, middle)), GanttHitZone::Move);
    EXPECT_EQ(segment->hitZone(QPointF(body.right() + 30, middle)), GanttHitZone::None);

    // Without progress only the first piece has a progress handle, at its start.
    CBaseGanttTaskItemEx *split = chart.bar(chart.project.review);
    CBaseGanttChunkItemEx *first = split->segments().first();
    CBaseGanttChunkItemEx *second = split->segments().last();
    EXPECT_EQ(first->progressHandle(),
              QRectF(first->bodyHandle().left(), first->bodyHandle().top(), std::min(24.0, first->bodyHandle().width() / 2), 14));
    EXPECT_TRUE(second->progressHandle().isNull());
    EXPECT_TRUE(second->startHandle().isNull());
    auto *spacer = static_cast<CBaseGanttChunksSpacer *>(first->getChild(3));
    EXPECT_EQ(spacer->hitZone(spacer->getPaintRect().center()), GanttHitZone::None);
}

TEST(GanttItems, HitTestAgreesWithThePlainDefinition) {
    Chart chart;
    CBaseGanttScene &scene = chart.scene();
    const QRectF area = scene.itemsBoundingRect();
    QRandomGenerator random(7);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const QPointF point(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
        CBaseGanttAbstractItem *expected = linearItemAt(scene, point);
        EXPECT_EQ(scene.itemAt(point), expected) << point.x() << "," << point.y();
        hits += expected != nullptr;
    }
    EXPECT_GT(hits, 100);
}

// --- links ------------------------------------------------------------------------------------

TEST(GanttLinks, RoutesOfTheFourTypes) {
    const QRectF p(100, 0, 50, 14);
    QPolygonF points;
    QPolygonF arrow;
    // FS to a later, lower successor: right 5, along to S.left, down to 6 above S's middle.
    CGanttChartContentPEV2::routeLink(p, QRectF(200, 50, 40, 14), 1, points, arrow);
    EXPECT_EQ(points, QPolygonF({{150, 7}, {155, 7}, {200, 7}, {200, 17}, {200, 17}, {200, 51}, {200, 51}}));
    EXPECT_EQ(arrow, QPolygonF({{200, 51}, {204, 47}, {196, 47}, {200, 51}}));
    // FS to a successor starting before the finish: back left to 9 before S.left, then right into S.
    CGanttChartContentPEV2::routeLink(p, QRectF(120, 50, 40, 14), 1, points, arrow);
    EXPECT_EQ(points, QPolygonF({{150, 7}, {155, 7}, {155, 7}, {155, 17}, {111, 17}, {111, 57}, {120, 57}}));
    EXPECT_EQ(arrow, QPolygonF({{120, 57}, {116, 61}, {116, 53}, {120, 57}}));
    // SS leaves the left edge going left and arrives vertically at S.left.
    CGanttChartContentPEV2::routeLink(p, QRectF(60, 50, 40, 14), 2, points, arrow);
    EXPECT_EQ(points.at(0), QPointF(100, 7));
    EXPECT_EQ(points.at(1), QPointF(95, 7));
    EXPECT_EQ(points.last(), QPointF(60, 51));
    // FF arrives at the right edge from the right.
    CGanttChartContentPEV2::routeLink(p, QRectF(60, 50, 40, 14), 3, points, arrow);
    EXPECT_EQ(points.at(1), QPointF(155, 7));
    EXPECT_EQ(points.last(), QPointF(100, 57));
    EXPECT_EQ(arrow.at(1), QPointF(104, 61));
    // SF to a successor in the same row counts as higher: the arrow points up.
    CGanttChartContentPEV2::routeLink(p, QRectF(20, 0, 40, 14), 4, points, arrow);
    EXPECT_EQ(points.at(1), QPointF(95, 7));
    EXPECT_EQ(points.last(), QPointF(60, 13));
    EXPECT_EQ(arrow.at(1), QPointF(64, 17));
}

TEST(GanttLinks, ItemsHitsAndToolTips) {
    Chart chart;
    const QList<CBaseGanttLinkItem *> links = chart.links();
    ASSERT_EQ(links.size(), 4);
    QList<int> types;
    for (CBaseGanttLinkItem *link : links)
        types.append(link->linkType());
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, QList<int>({1, 2, 3, 4}));
    CBaseGanttLinkItem *fs = nullptr;
    for (CBaseGanttLinkItem *link : links)
        if (link->linkType() == 1)
            fs = link;
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(fs->getZValue(), 65544.0);
    const QString tip = fs->toolTipText();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<u>Task Link</u>:<b>Finish-to-Start (FS)</b>\tLag:<b>"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("From: (ID <b>2</b>) <b>Draft</b>"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("To: (ID <b>3</b>) <b>Review</b>"))) << tip.toStdString();
    // Picked on its lines and inside the arrow, not two pixels beside a vertical line.
    const QVector<QLineF> &segments = fs->segments();
    ASSERT_EQ(segments.size(), 6);
    for (const QLineF &line : segments) {
        if (line.p1().x() != line.p2().x() || line.length() < 4)
            continue;
        const QPointF middle = (line.p1() + line.p2()) / 2;
        EXPECT_TRUE(fs->contains(middle - QPointF(0.5, 0.5)));
        EXPECT_FALSE(fs->contains(middle + QPointF(2, 0)));
    }
    const QPolygonF &arrow = fs->arrow();
    EXPECT_TRUE(fs->contains((arrow.at(0) + arrow.at(1) + arrow.at(2)) / 3));
}

TEST(GanttItems, BarToolTips) {
    Chart chart;
    const QString draft = chart.bar(chart.project.draft)->toolTipText();
    EXPECT_TRUE(draft.startsWith(QStringLiteral("<center><u>Task</u></center>Task:&nbsp;<b>Draft</b><br>Start:&nbsp;<b>")))
        << draft.toStdString();
    EXPECT_TRUE(draft.contains(QStringLiteral("CompleteThrough:&nbsp;<b>"))) << draft.toStdString();
    EXPECT_TRUE(draft.contains(QStringLiteral("%&nbsp;Complete:&nbsp;<b>50&nbsp;%</b>"))) << draft.toStdString();
    EXPECT_FALSE(draft.contains(QLatin1Char(' ')));
    const QString review = chart.bar(chart.project.review)->toolTipText();
    EXPECT_FALSE(review.contains(QStringLiteral("CompleteThrough")));
    const QString summary = chart.bar(chart.project.design)->toolTipText();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("<center><u>Summary</u></center>Task:&nbsp;<b>Design&nbsp;phase</b>")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("CompleteThrough")));
    const QString milestone = chart.bar(chart.project.signOff)->toolTipText();
    EXPECT_TRUE(milestone.startsWith(
        QStringLiteral("<center><u>Milestone</u></center>Task:&nbsp;<b>Sign&nbsp;&lt;off&gt;</b><br>Finish:&nbsp;<b>")))
        << milestone.toStdString();
}

namespace {

// The colour at the middle of a rectangle of a picture painted in scene coordinates.
QColor plainColourAt(const QImage &image, const QRectF &rect) {
    return image.pixelColor(int(rect.center().x()), int(rect.center().y()));
}

}  // namespace

TEST(GanttPainter, ThePlainFamilyDrawsWithFixedColoursAndAnswersItsRectangles) {
    Chart chart;
    CGanttChartContentPEV2 *painter = chart.scene().getContentPainter();
    ASSERT_NE(painter, nullptr);
    IBaseGanttSceneUnit *unit = chart.bar(chart.project.draft)->unit().get();
    ASSERT_NE(unit, nullptr);
    const GanttDates dates(unit->GetStart(), unit->GetFinish());
    const double width = chart.x(dates.second) - chart.x(dates.first);
    ASSERT_GT(width, 20.0);
    const double x0 = 20;  // shapes are drawn at the point given; only their widths come from dates

    // Geometry.
    EXPECT_EQ(CGanttChartContentPEV2::endMarkerRect(QPointF(10, 20), true), QRectF(10, 20, 12, 12));
    EXPECT_EQ(CGanttChartContentPEV2::endMarkerRect(QPointF(10, 20), false), QRectF(13, 23, 6, 6));
    EXPECT_EQ(painter->barWithMarkersRect(QPointF(x0, 0), dates), QRectF(x0 - 6, 0, width + 12, 14));
    EXPECT_EQ(painter->summaryBandRect(QPointF(5, 6), 40), QRectF(5, 6, 40, 7));
    // Progress up to the middle of the task: the progress bar stops 3 short of it.
    const QDateTime middle = dates.first.addSecs(dates.first.secsTo(dates.second) / 2);
    unit->ResizeTaskProgress(middle);
    const double done = chart.x(unit->GetProgressDate()) - chart.x(dates.first);
    if (unit->GetProgressDate() > dates.first && unit->GetProgressDate() < dates.second)
        EXPECT_DOUBLE_EQ(painter->plainProgressRect(QPointF(x0, 0), unit, dates).width(), done - 3);

    // Pictures: the bar filled (over white), the end markers with a turquoise dot, a milestone
    // and a summary cap in violet.
    QImage image(int(x0 + width + 60), 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QRectF unite, bar, progress, left, right;
    {
        QPainter p(&image);
        painter->paintPlainTask(&p, QPointF(x0, 10), unit, dates, &unite, &bar, &progress, &left, &right);
        painter->paintPlainMilestone(&p, QPointF(x0, 40), true);
        QRectF cap;
        painter->paintPlainSummaryCap(&p, QPointF(x0, 80), &cap);
        EXPECT_EQ(cap, QRectF(x0, 80, 14, 14));
    }
    EXPECT_EQ(bar, QRectF(x0, 10, width, 14));
    EXPECT_EQ(left, QRectF(x0, 10, 12, 12));
    EXPECT_DOUBLE_EQ(unite.left(), x0 - 6);
    EXPECT_DOUBLE_EQ(unite.right(), x0 + width + 6);
    EXPECT_NE(image.pixelColor(int(x0 + width / 2), 12), QColor(Qt::white));        // the bar is filled
    EXPECT_EQ(image.pixelColor(int(x0 - 6 + 6), 10 + 6), QColor(29, 215, 214));      // the left marker's dot
    EXPECT_EQ(image.pixelColor(int(x0 + 10), 50), QColor(219, 103, 219));            // the milestone
    EXPECT_EQ(image.pixelColor(int(x0 + 7), 84), QColor(219, 103, 219));             // the summary cap
    image.save(QStringLiteral("gantt-plain-family.png"));
}
