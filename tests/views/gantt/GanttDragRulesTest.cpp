// The arithmetic of the Gantt drag actions on the fixture project's standard calendar (Monday to
// Friday, 09:00-13:00 and 14:00-18:00).

#include "GanttFixture.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "views/gantt/actions/GanttDragRules.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kvt::test;

namespace {

struct DragRulesCalendar : ::testing::Test {
    LiveDocument doc;
    const ICalendar *calendar() { return doc.project().GetProjectCalendar(); }
};

}  // namespace

TEST(GanttDragRules, SegmentModesAndLimits) {
    EXPECT_EQ(GanttDrag::segmentMoveMode(true, 2, 4), GanttDrag::MoveWholeTask);
    EXPECT_EQ(GanttDrag::segmentMoveMode(false, 0, 1), GanttDrag::MoveByFirstSegment);
    EXPECT_EQ(GanttDrag::segmentMoveMode(false, 0, 3), GanttDrag::MoveByFirstSegment);
    EXPECT_EQ(GanttDrag::segmentMoveMode(false, 1, 3), GanttDrag::MoveMiddleSegment);
    EXPECT_EQ(GanttDrag::segmentMoveMode(false, 2, 3), GanttDrag::MoveLastSegment);

    // Bounds 100..150 pressed at x 120, between a left limit of 80 and a right limit of 200.
    const QRectF bounds(100, 10, 50, 14);
    const GanttDrag::DragLimits limits{true, 80.0, true, 200.0};
    const struct {
        double x;
        double expected;
    } cases[] = {{120, 120}, {100, 100}, {90, 100}, {0, 100}, {170, 170}, {171, 170}, {400, 170}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GanttDrag::limitMoveX(c.x, 120, bounds, limits), c.expected) << c.x;
    EXPECT_DOUBLE_EQ(GanttDrag::limitMoveX(-500, 120, bounds, GanttDrag::DragLimits{}), -500);

    EXPECT_EQ(GanttDrag::dayStart(at("2027-01-05 16:59")), at("2027-01-05 00:00"));
    EXPECT_FALSE(GanttDrag::dayStart(QDateTime()).isValid());
}

TEST(GanttDragRules, ProgressPointSnapsIntoSegments) {
    // Segments 100..200 and 300..400; the task spans 100..400.
    const QList<GanttDrag::SegmentSpan> segments{{100, 200}, {300, 400}};
    const struct {
        double px;
        double expected;
    } cases[] = {{50, 100}, {100, 100}, {150, 150}, {200, 200}, {250, 200}, {300, 200}, {301, 301}, {500, 400}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GanttDrag::progressPointX(segments, c.px, 100, 400), c.expected) << c.px;
    // A raised minimum (the painter's outline start) holds.
    EXPECT_DOUBLE_EQ(GanttDrag::progressPointX(segments, 120, 130, 400), 130);

    EXPECT_DOUBLE_EQ(GanttDrag::limitResizeX(350, true, 300), 300);
    EXPECT_DOUBLE_EQ(GanttDrag::limitResizeX(250, true, 300), 250);
    EXPECT_DOUBLE_EQ(GanttDrag::limitResizeX(900, false, 300), 900);
}

TEST(GanttDragRules, ResizedSegmentEndsAtTheNextMidnight) {
    const QDateTime finish = at("2027-01-08 17:00");
    EXPECT_EQ(GanttDrag::resizedSegmentEnd(at("2027-01-05 10:30"), finish, false), at("2027-01-06 00:00"));
    EXPECT_EQ(GanttDrag::resizedSegmentEnd(at("2027-01-05 00:00"), finish, true), at("2027-01-06 00:00"));
    // The day of the finish: a middle segment stops one second short of the finish, the last
    // segment takes the midnight.
    EXPECT_EQ(GanttDrag::resizedSegmentEnd(at("2027-01-08 09:00"), finish, false), finish.addSecs(-1));
    EXPECT_EQ(GanttDrag::resizedSegmentEnd(at("2027-01-08 09:00"), finish, true), at("2027-01-09 00:00"));
}

TEST_F(DragRulesCalendar, SnapsToWorkingTime) {
    const ICalendar *cal = calendar();
    ASSERT_NE(cal, nullptr);
    // Progress: a working day ends at its end of work, or at the full hour on the hour zoom; a
    // Saturday moves to Monday's first working time.
    EXPECT_EQ(GanttDrag::snapProgressDate(at("2027-01-05 10:40"), cal, 86400), at("2027-01-05 18:00"));
    EXPECT_EQ(GanttDrag::snapProgressDate(at("2027-01-05 10:40"), cal, 3600), at("2027-01-05 10:00"));
    EXPECT_EQ(GanttDrag::snapProgressDate(at("2027-01-09 10:40"), cal, 86400), at("2027-01-11 09:00"));
    EXPECT_EQ(GanttDrag::snapProgressDate(at("2027-01-05 10:40"), nullptr, 86400), at("2027-01-05 10:40"));
    // Finish in the popups: end of work, a day off goes back to Friday's end.
    EXPECT_EQ(GanttDrag::snapFinishDate(at("2027-01-05 09:00"), cal), at("2027-01-05 18:00"));
    EXPECT_EQ(GanttDrag::snapFinishDate(at("2027-01-10 09:00"), cal), at("2027-01-08 18:00"));
    // Splits: from the start of work of the press day to the end of work of the release day.
    EXPECT_EQ(GanttDrag::splitStart(at("2027-01-06 15:00"), cal), at("2027-01-06 09:00"));
    EXPECT_EQ(GanttDrag::splitStart(at("2027-01-09 15:00"), cal), at("2027-01-08 18:00"));
    EXPECT_EQ(GanttDrag::splitEnd(at("2027-01-07 09:00"), cal), at("2027-01-07 18:00"));
    EXPECT_EQ(GanttDrag::splitEnd(at("2027-01-10 09:00"), cal), at("2027-01-11 09:00"));
}

TEST_F(DragRulesCalendar, ProgressCountsTheWorkOfTheChunksAsTheTaskDoes) {
    const ICalendar *cal = calendar();
    // A three-day task split into Monday and Wednesday-Thursday (gap on Tuesday).
    const DateTimeRanges chunks{{at("2027-01-04 09:00"), at("2027-01-04 18:00")},
                                {at("2027-01-06 09:00"), at("2027-01-07 18:00")}};
    const Duration threeDays(3 * 8 * 3600);
    const struct {
        const char *through;
        std::int64_t hours;  // work done
        int percent;         // rounded as the task's own percent complete
    } cases[] = {
        {"2027-01-03 12:00", 0, 0},    // before the start
        {"2027-01-04 13:00", 4, 17},   // 4 of 24 hours
        {"2027-01-04 18:00", 8, 33},
        {"2027-01-05 18:00", 8, 33},   // the gap does no work
        {"2027-01-06 10:00", 9, 38},
        {"2027-01-07 18:00", 24, 100},
        {"2027-01-08 12:00", 24, 100},  // past the finish: done, not 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.through);
        const Duration done = GanttDrag::progressWorkDone(at(c.through), cal, chunks);
        EXPECT_EQ(done.value(), c.hours * 3600);
        EXPECT_EQ(GanttDrag::progressPercent(done, threeDays), c.percent);
    }
    EXPECT_EQ(GanttDrag::progressWorkDone(at("2027-01-05 12:00"), nullptr, chunks).value(), 0);
    EXPECT_EQ(GanttDrag::progressPercent(Duration(3600), Duration(0)), 0);
    EXPECT_EQ(GanttDrag::progressWorkDone(at("2027-01-05 12:00"), cal, {}).value(), 0);

    // The drop's date: the first chunk's start at the left limit, the last one's finish at the
    // right limit and past it, else the snapped date kept within the chunks.
    const struct {
        const char *under;
        double x;
        const char *expected;
    } drops[] = {{"2027-01-04 10:40", 100, "2027-01-04 09:00"}, {"2027-01-04 10:40", 99, "2027-01-04 09:00"},
                 {"2027-01-04 10:40", 150, "2027-01-04 18:00"}, {"2027-01-07 10:40", 350, "2027-01-07 18:00"},
                 {"2027-01-09 10:40", 399, "2027-01-07 18:00"}, {"2027-01-05 10:40", 400, "2027-01-07 18:00"}};
    for (const auto &d : drops)
        EXPECT_EQ(GanttDrag::progressDropDate(at(d.under), d.x, 100, 400, chunks, cal, 86400), at(d.expected))
            << d.under << " at " << d.x;
}
