// The calendar model, the day fractions and the day delegate on a real document: levels of
// touching and nearly touching tasks, what is listed, the week label, the fractions of a day
// and back, and the bar geometry of painted cells.

#include "CalendarFixture.h"

#include "storage/IConfig.h"
#include "views/calendar/CalendarDayGeometry.h"
#include "views/calendar/CalendarDelegat.h"
#include "views/calendar/CalendarModel.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct CalendarModelTest : ::testing::Test {
    CalendarDocument doc;
    IDocument *document() { return doc.document.get(); }
    ICalendar *projectCalendar() { return doc.document->GetProject()->GetProjectCalendar(); }
};

// Paints the model's cell (row, column) into an image of the size and answers the image.
QImage paintCell(CCalendarDelegat &delegate, CCalendarModel &model, int row, int column, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    delegate.paint(&painter, option, model.index(row, column));
    return image;
}

}  // namespace

TEST_F(CalendarModelTest, TouchingTasksStackAndOneSecondLaterSharesTheLevel) {
    ITask *first = doc.add("First", 2, "2027-01-04 09:00");
    ITask *touching = doc.add("Touching", 2, "2027-01-04 11:00");
    ITask *later = doc.add("Later", 2, "2027-01-05 09:00");
    ASSERT_EQ(calendarIso(first->GetFinish()), "2027-01-04 11:00:00");
    ASSERT_EQ(calendarIso(touching->GetStart()), "2027-01-04 11:00:00");
    CCalendarModel model(QDate(2026, 1, 1), nullptr, document());
    EXPECT_EQ(model.taskLevel(first->GetID()), 0);
    EXPECT_EQ(model.taskLevel(touching->GetID()), 1);
    EXPECT_EQ(model.taskLevel(later->GetID()), 0);
    // One second after the first one's finish the level is free again.
    doc.engine().editTaskStartDate(touching->GetID(), calendarAt("2027-01-04 11:00:01"));
    LiveDocument::settle();
    ASSERT_EQ(calendarIso(touching->GetStart()), "2027-01-04 11:00:01");
    model.OnShowSummaryTask();
    EXPECT_EQ(model.taskLevel(touching->GetID()), 0);
    EXPECT_EQ(model.taskLevel(later->GetID()), 0);
    // The rebuild shows the week of the earliest task.
    EXPECT_EQ(model.startDate(), QDate(2027, 1, 4));
}

TEST_F(CalendarModelTest, AProjectWithoutPlainTasksListsNothingAndKeepsItsWeek) {
    CCalendarModel model(QDate(2030, 5, 15), nullptr, document());
    EXPECT_EQ(model.startDate(), QDate(2030, 5, 13));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 7; ++column)
            EXPECT_TRUE(model.data(model.index(row, column)).value<CCalendarDelegatData>().entries.empty());
    // The project summary task (number 0) joins only with "show_summary_task" on.
    ITask *summary = doc.document->GetProject()->GetTaskByNumber(0);
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(model.isListed(summary->GetID()));
    doc.document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), 1);
    EXPECT_TRUE(model.isListed(summary->GetID()));
    doc.document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), 0);
    EXPECT_FALSE(model.isListed(summary->GetID()));
    // A summary task with its child lists the child only.
    ITask *child = doc.add("Child", 8, "2027-01-04 09:00");
    ITask *parent = doc.add("Parent", 8, "2027-01-04 09:00");
    doc.engine().editTaskParent(child->GetID(), parent->GetID());
    LiveDocument::settle();
    ASSERT_TRUE(parent->IsSummary());
    model.OnShowSummaryTask();
    EXPECT_TRUE(model.isListed(child->GetID()));
    EXPECT_FALSE(model.isListed(parent->GetID()));
}

TEST_F(CalendarModelTest, WeekLabelHasFourLines) {
    doc.add("A", 8, "2027-01-04 09:00");
    doc.add("B", 8, "2027-01-04 09:00");
    doc.add("C", 16, "2027-01-04 09:00");
    doc.add("D", 8, "2027-01-05 09:00");
    CCalendarModel model(QDate(2027, 1, 4), nullptr, document());
    const QString label = model.headerData(0, Qt::Vertical).toString();
    EXPECT_EQ(label.toStdString(),
              (QDate(2027, 1, 4).toString(Qt::TextDate) + QStringLiteral("\nWeek 1\n40 working hours\nTask peak 3"))
                  .toStdString());
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString().section(QLatin1Char('\n'), 1),
              QStringLiteral("Week 2\n40 working hours\nTask peak 0"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QLocale().dayName(1));
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QLocale().dayName(7));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
}

TEST_F(CalendarModelTest, FractionsOfADayAndBack) {
    ICalendar *calendar = projectCalendar();
    const QDate tuesday(2027, 1, 5);
    struct Case {
        ECalendarDayEdge edge;
        float fraction;
        const char *expected;
    };
    const Case cases[] = {
        {CalendarFinishEdge, 0.05f, "2027-01-04 18:00:00"},  // the end of the day before
        {CalendarStartEdge, 0.05f, "2027-01-05 09:00:00"},
        {CalendarStartEdge, 0.5f, "2027-01-05 14:00:00"},    // the middle falls into the lunch break
        {CalendarFinishEdge, 0.5f, "2027-01-05 13:00:00"},
        {CalendarStartEdge, 0.95f, "2027-01-06 09:00:00"},   // the start of the next day
        {CalendarFinishEdge, 0.95f, "2027-01-05 18:00:00"},
        {CalendarStartEdge, 0.2f, "2027-01-05 10:48:00"},    // 0.2 of the nine hours from 09:00
    };
    for (const Case &c : cases)
        EXPECT_EQ(calendarIso(dateTimeAtDayFraction(tuesday, c.edge, c.fraction, nullptr, calendar)), c.expected)
            << c.fraction << " edge " << c.edge;
    // A Sunday has no working span: its first working time, never a time before it.
    EXPECT_EQ(calendarIso(dateTimeAtDayFraction(QDate(2027, 1, 10), CalendarStartEdge, 0.3f, nullptr, calendar)),
              "2027-01-11 09:00:00");

    ITask *task = doc.add("Half", 9, "2027-01-05 09:00");
    EXPECT_FLOAT_EQ(taskStartDayFraction(task), 0.0f);
    EXPECT_NEAR(taskFinishDayFraction(task), 1.0f / 9.0f, 1e-5);  // Wednesday 10:00
    EXPECT_NEAR(taskLengthInDays(task), 1.0f + 1.0f / 9.0f, 1e-5);
}

TEST_F(CalendarModelTest, DelegatePaintsBarsWithTheirGeometry) {
    // Friday 08:00 to Tuesday 17:00: two week rows on one level.
    ITask *across = doc.add("Across", 24, "2027-01-08 09:00");
    ASSERT_EQ(calendarIso(across->GetFinish()), "2027-01-12 18:00:00");
    ITask *milestone = doc.add("Stone", 0, "2027-01-06 10:00");
    doc.engine().setTaskMilestone(milestone->GetID(), true);
    LiveDocument::settle();
    CCalendarModel model(QDate(2027, 1, 4), nullptr, document());
    CCalendarDelegat delegate(document(), nullptr);
    const QSize cell(150, 100);

    paintCell(delegate, model, 0, 4, cell);  // Friday: the start
    paintCell(delegate, model, 1, 0, cell);  // Monday: through
    const QImage tuesday = paintCell(delegate, model, 1, 1, cell);
    const CCalendarModel::BarExtent extent = model.barExtents().at(across->GetID());
    const int level = model.taskLevel(across->GetID());
    EXPECT_EQ(extent.startDayLeft, 5);
    EXPECT_EQ(extent.startDayRight, 150);
    EXPECT_EQ(extent.finishDayLeft, 0);
    EXPECT_EQ(extent.finishDayRight, 5 + 140);  // the whole working day: 5 + (149 - 0 - 9)
    EXPECT_EQ(model.finishDayBarEnd(across->GetID()), 145);
    // The end line on Tuesday, in the pen of a normal task, over the band top + 23 .. + 37.
    const int top = 20 * level + 23;
    const QColor pen = across->IsCritical() ? QColor(Qt::red) : QColor(Qt::blue);
    EXPECT_EQ(tuesday.pixelColor(145, top + 7), pen);
    EXPECT_NE(tuesday.pixelColor(145, top - 3), pen);
    // Hit tests against the painted extents; the through day needs none.
    EXPECT_EQ(model.taskAt(0, 4, 100, level), across->GetID());
    EXPECT_EQ(model.taskAt(0, 4, 3, level), INVALID_DBOID);
    EXPECT_EQ(model.taskAt(1, 0, 0, level), across->GetID());
    EXPECT_EQ(model.taskAt(1, 1, 146, level), INVALID_DBOID);
    EXPECT_EQ(model.taskAt(1, 0, 0, level + 1), INVALID_DBOID);

    // The milestone: a 5-pixel bar on its day.
    paintCell(delegate, model, 0, 2, cell);
    const CCalendarModel::BarExtent stone = model.barExtents().at(milestone->GetID());
    EXPECT_EQ(stone.startDayRight - stone.startDayLeft, 5);

    // Size hints: 60 without entries, 20 x level + 40 with them.
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate.sizeHint(option, model.index(3, 6)).height(), 60);
    EXPECT_EQ(delegate.width(), 150);
}

TEST_F(CalendarModelTest, ShortCellsSkipHighLevelsAndSplitGapsStayOutlines) {
    std::vector<ITask *> tasks;
    for (const char *name : {"L0", "L1", "L2", "L3"})
        tasks.push_back(doc.add(name, 8, "2027-01-04 09:00"));
    CCalendarModel model(QDate(2027, 1, 4), nullptr, document());
    CCalendarDelegat delegate(document(), nullptr);
    paintCell(delegate, model, 0, 0, QSize(150, 60));
    for (int level = 0; level < 4; ++level) {
        const DBOID id = tasks[size_t(level)]->GetID();
        ASSERT_EQ(model.taskLevel(id), level);
        // A 60-pixel day holds two lanes in full; with tasks on four levels the second one
        // carries the "+3 more" mark instead of a bar.
        EXPECT_EQ(model.barExtents().count(id), level < 1 ? 1u : 0u) << level;
    }
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).height(), 100);

    // A split task: the day in the gap keeps the outline but no fill.
    ITask *split = doc.add("Split", 16, "2027-01-11 09:00");
    doc.engine().splitTask(split->GetID(), calendarAt("2027-01-11 17:00"), DurationType(EDurationType::Week));
    LiveDocument::settle();
    ASSERT_GE(split->GetChunks().size(), 2);

    CCalendarModel later(QDate(2027, 1, 11), nullptr, document());
    later.setStartDate(QDate(2027, 1, 11));
    const int level = later.taskLevel(split->GetID());
    const int middle = 20 * level + 30;
    const QImage gap = paintCell(delegate, later, 0, 1, QSize(150, 100));
    const QImage work = paintCell(delegate, later, 0, 0, QSize(150, 100));
    const QColor fill = split->IsCritical() ? QColor(255, 210, 209) : QColor(186, 207, 232);
    const QColor pen = split->IsCritical() ? QColor(Qt::red) : QColor(Qt::blue);
    auto filled = [&](const QImage &image) {
        int coloured = 0;
        for (int x = 20; x < 130; ++x)
            coloured += image.pixelColor(x, middle) == fill ? 1 : 0;
        return coloured;
    };
    EXPECT_GT(filled(work), 10);
    EXPECT_EQ(filled(gap), 0);
    EXPECT_EQ(gap.pixelColor(75, 20 * level + 23), pen);  // the top line stays
}

TEST(CalendarTextRect, CentresTheTextOverTheWeekRowExtent) {
    // A task Wednesday (half a day in) to Friday (full): every cell gets the same rectangle.
    const QDate wednesday(2027, 1, 6);
    const QDate friday(2027, 1, 8);
    for (int column = 2; column <= 4; ++column) {
        const int left = column * 100;
        const QRect rect = CCalendarDelegat::taskTextRect(wednesday.addDays(column - 2), wednesday, friday, 0.5f,
                                                          1.0f, column, left, left + 100, 23, 36);
        EXPECT_EQ(rect.left(), 250 + 5) << column;
        EXPECT_EQ(rect.right(), 500 - 5) << column;
    }
}
