/*
 * Checks what CProject answers for its tasks, resources, links and calendars, and how it handles
 * working times, view selections and retired objects. The fixture fills a project with three tasks
 * and three resources; the tests outside it start from an empty project. Selection changes travel
 * through the Qt event queue, so those tests must call processEvents before the other views have
 * heard of them.
 */
#include "Fakes.h"

#include "model/IObjectsDisplay.h"
#include "model/Project.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A project with tasks numbered 0 (ID 1), 1 (ID 2), 2 (ID 3) and resources numbered 0 (ID 1),
// 1 (ID 2, "Ann") and 2 (ID 3, "Ann").
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            project.tasks().add(new CFakeTask(&project.tasks(), i + 1, i, i == 0 ? 0 : 1));
        project.resources().add(new CFakeResource(&project.resources(), 1, 0, QStringLiteral("Unassigned")));
        project.resources().add(new CFakeResource(&project.resources(), 2, 1, QStringLiteral("Ann")));
        project.resources().add(new CFakeResource(&project.resources(), 3, 2, QStringLiteral("Ann")));
    }

    static std::string messageOf(const std::function<void()> &call) {
        try {
            call();
        } catch (const std::logic_error &error) {
            // The text is copied into the returned string, because the pointer from what() does
            // not outlive the exception.
            return error.what();
        }
        return "no exception";
    }

    // GoogleTest makes a new fixture for each test, so a test may clear the tasks without
    // affecting the next one.
    CProject project{nullptr};
};

// Gives a day of two shifts with a break from 12:00 to 13:00. Only the outer ends come from the
// caller, so a change of start or finish can be told apart from one at the break.
DayCalendar workingDay(QTime start, QTime finish) {
    DayCalendar day;
    day.shifts = {TimeShift(start, QTime(12, 0)), TimeShift(QTime(13, 0), finish)};
    return day;
}

// Registers itself with a project and records the selections it was asked to follow.
class CFakeView : public IObjectsView {
public:
    // Takes just the type; the tests do the registering and unregistering on the project.
    explicit CFakeView(int type) : m_type(type) {}
    int getObjectsType() const override { return m_type; }
    // Keeps the bare pointer without reading through it, so the tests can compare addresses.
    void syncSelectionFrom(const IObjectsView *view) override { followed.append(view); }
    const ObjectsSelection &getSelection() const override { return selection; }
    QList<const IObjectsView *> followed;
    ObjectsSelection selection;

private:
    int m_type;
};

}  // namespace

// Most of these lookups throw for an identifier that is not held. Calendars and numbers answer
// null instead, and links do both: null for a default identifier but an exception for an unknown
// one.
TEST_F(ProjectTest, LookupsByIdentifierThrowOrAnswerNull) {
    EXPECT_EQ(project.GetTask(DBOID(2))->GetNumber(), 1);
    EXPECT_EQ(messageOf([&] { project.GetTask(DBOID()); }), "Invalid task ID!");
    EXPECT_EQ(messageOf([&] { project.GetTask(DBOID(99)); }), "Invalid task ID!");
    EXPECT_EQ(messageOf([&] { project.GetResource(DBOID(99)); }), "Invalid resource ID!");
    EXPECT_EQ(messageOf([&] { project.GetRateGroup(DBOID(1)); }), "Invalid rate group ID!");
    EXPECT_EQ(messageOf([&] { project.GetAssignment(DBOID(1)); }), "Invalid assignment ID!");
    EXPECT_EQ(messageOf([&] { project.GetAssignmentOf(DBOID(1), DBOID(1)); }), "Invalid task and/or resource ID!");
    EXPECT_EQ(messageOf([&] { project.GetTaskLink(DBOID(5)); }), "Invalid task link ID!");
    EXPECT_EQ(project.GetTaskLink(DBOID()), nullptr);
    EXPECT_EQ(project.GetCalendar(DBOID()), nullptr);
    EXPECT_EQ(project.GetCalendar(DBOID(4)), nullptr);
    EXPECT_EQ(project.GetTaskByNumber(7), nullptr);
    EXPECT_FALSE(project.GetIssue(DBOID(1)));
}

TEST_F(ProjectTest, TaskLinksAreFoundPredecessorFirst) {
    // The predecessor comes first: this link leads from task 2 to task 3. Its own identifier is
    // set separately.
    TaskLink link(DBOID(2), DBOID(3));
    link.ID = DBOID(8);
    project.taskLinks().AddLinks({link});
    EXPECT_EQ(project.GetTaskLink(DBOID(8))->SuccessorID, DBOID(3));
    // Both lookups must give the same object, not equal copies.
    EXPECT_EQ(project.FindTaskLink(DBOID(2), DBOID(3)), project.GetTaskLink(DBOID(8)));
    EXPECT_EQ(project.FindTaskLink(DBOID(3), DBOID(2)), nullptr);
}

TEST_F(ProjectTest, NeighboursByNumberWrapOnlyWhenAsked) {
    // One table serves tasks and resources, since the fixture numbers both from 0 to 2.
    struct Case {
        bool next;
        int number;
        bool wrap;
        int expectedNumber;  // -1: null
    };
    // With wrapping, the one before 0 is 2 and the one after 2 is 0; without it both are null.
    // Number 7 is not held, so it has no neighbour even with wrapping.
    const Case cases[] = {{false, 0, true, 2},  {false, 0, false, -1}, {false, 2, false, 1},
                          {true, 2, true, 0},   {true, 2, false, -1},  {true, 0, false, 1},
                          {true, 7, true, -1},  {true, 7, false, -1},  {false, 7, true, -1}};
    for (const Case &c : cases) {
        ITask *task = c.next ? project.GetNextTask(c.number, c.wrap) : project.GetPrevTask(c.number, c.wrap);
        IResource *resource =
            c.next ? project.GetNextResource(c.number, c.wrap) : project.GetPrevResource(c.number, c.wrap);
        const int taskNumber = task ? task->GetNumber() : -1;
        const int resourceNumber = resource ? resource->GetNumber() : -1;
        EXPECT_EQ(taskNumber, c.expectedNumber) << c.next << " " << c.number << " " << c.wrap;
        EXPECT_EQ(resourceNumber, c.expectedNumber) << c.next << " " << c.number << " " << c.wrap;
    }
    // The identifier is first turned into a number: ID 1 is number 0, and the next number, 1,
    // belongs to ID 2. Going back from number 0 wraps to number 2, which is ID 3.
    EXPECT_EQ(project.GetNextTaskByID(DBOID(1), false)->GetID(), DBOID(2));
    EXPECT_EQ(project.GetPrevResourceByID(DBOID(1), true)->GetID(), DBOID(3));
    // A bad identifier throws, while an unknown number in the table above gives null.
    EXPECT_EQ(messageOf([&] { project.GetNextTaskByID(DBOID(), true); }), "Invalid task ID!");
}

TEST_F(ProjectTest, LastNumbersAndNames) {
    EXPECT_EQ(project.GetLastTaskNumber(), 2);
    EXPECT_EQ(project.GetLastResourceNumber(), 2);
    EXPECT_EQ(project.GetResourcesCount(), 3);
    EXPECT_EQ(project.FindResourceByName(QStringLiteral("Ann"))->GetID(), DBOID(2));  // the first
    // Names are matched with regard to case, and a null name matches nothing.
    EXPECT_EQ(project.FindResourceByName(QStringLiteral("ann")), nullptr);
    EXPECT_EQ(project.FindResourceByName(QString()), nullptr);
    project.tasks().clear();
    // An empty project answers 0, which is also the number of the fixture's first task. The result
    // therefore does not tell whether there are tasks.
    EXPECT_EQ(project.GetLastTaskNumber(), 0);
}

TEST(Project, CurrentDateIsAFixedMidnight) {
    CProject first(nullptr), second(nullptr);
    const QDateTime date = first.GetCurrentDate();
    EXPECT_EQ(date.time(), QTime(0, 0));
    EXPECT_EQ(date.timeSpec(), Qt::UTC);
    EXPECT_EQ(second.GetCurrentDate(), date);
    // Even the address is shared, so the date is one object for all projects and not a member of
    // each.
    EXPECT_EQ(&second.GetCurrentDate(), &first.GetCurrentDate());
}

TEST(Project, DefaultWorkingTimesComeFromTheStandardWeek) {
    CProject project(nullptr);
    // The times are found by way of the project's calendar and its standard week. If either is
    // missing, the answer is a null QTime, not an exception.
    EXPECT_TRUE(project.GetDefaultStartTime().isNull());  // no project calendar
    project.SetDefaultStartTime(QTime(8, 0));             // does nothing

    auto *calendar = new CFakeCalendar(1, true);
    project.calendars().add(calendar);
    project.setCalendarID(DBOID(1));
    EXPECT_TRUE(project.GetDefaultEndTime().isNull());  // no standard week

    // Day 1 off, days 2 to 6 working 09:00-18:00, day 7 off.
    WorkWeek week;
    // Days 1 and 7 get a default DayCalendar, which has no shifts and so counts as a day off.
    for (int day = 1; day <= 7; ++day)
        week.setDayCalendar(day, day >= 2 && day <= 6 ? workingDay(QTime(9, 0), QTime(18, 0)) : DayCalendar());
    calendar->setStdWeek(week);
    EXPECT_EQ(project.GetDefaultStartTime(), QTime(9, 0));  // a day off does not hide the others
    EXPECT_EQ(project.GetDefaultEndTime(), QTime(18, 0));

    project.SetDefaultStartTime(QTime(8, 0));
    project.SetDefaultEndTime(QTime(17, 30));
    // Fetched after both setters, because they give the calendar a new week and an earlier pointer
    // would still show the old times.
    const WorkWeekPtr changed = calendar->stdWeek();
    for (int day = 1; day <= 7; ++day) {
        const QList<TimeShift> &shifts = changed->dayCalendar(day)->shifts;
        if (day == 1 || day == 7) {
            EXPECT_TRUE(shifts.isEmpty()) << day;  // days off stay off
            continue;
        }
        ASSERT_EQ(shifts.size(), 2) << day;
        // Only the outer ends move: 09:00-12:00 becomes 08:00-12:00 and 13:00-18:00 becomes
        // 13:00-17:30. The break stays as it was.
        EXPECT_EQ(shifts.first(), TimeShift(QTime(8, 0), QTime(12, 0))) << day;
        EXPECT_EQ(shifts.last(), TimeShift(QTime(13, 0), QTime(17, 30))) << day;
    }
    EXPECT_EQ(week.dayCalendar(2)->shifts.first().start, QTime(9, 0));  // the old week is untouched

    // A shift that ends at 00:00 ends at midnight, the latest end of all.
    week.setDayCalendar(3, workingDay(QTime(9, 0), QTime(0, 0)));
    calendar->setStdWeek(week);
    EXPECT_EQ(project.GetDefaultEndTime(), QTime(0, 0));
}

TEST(Project, SelectionReachesOtherViewsOfTheSameTypeOnTheNextTurn) {
    CProject project(nullptr);
    CFakeView sender(1), follower(1), otherType(2);
    project.RegisterObjectsView(&sender);
    project.RegisterObjectsView(&follower);
    // The second registration of the same view must have no effect, or the follower would be told
    // twice and the one-entry check below would fail.
    project.RegisterObjectsView(&follower);
    project.RegisterObjectsView(&otherType);
    project.RegisterObjectsView(nullptr);

    project.synchronizeSelectedObjects(&sender);
    EXPECT_TRUE(follower.followed.isEmpty());  // queued
    QCoreApplication::processEvents();
    EXPECT_EQ(follower.followed, QList<const IObjectsView *>{&sender});
    EXPECT_TRUE(sender.followed.isEmpty());
    EXPECT_TRUE(otherType.followed.isEmpty());
    // The answer is the view that last announced its selection for this type, so the sender gets
    // itself. No view of type 2 has announced anything, which gives null.
    EXPECT_EQ(project.GetObjectsDisplay(&follower), &sender);
    EXPECT_EQ(project.GetObjectsDisplay(&sender), &sender);
    EXPECT_EQ(project.GetObjectsDisplay(&otherType), nullptr);
    EXPECT_EQ(project.GetObjectsDisplay(nullptr), nullptr);

    // The project must forget the view at once, since it may be destroyed right after
    // unregistering.
    project.UnregisterObjectsView(&sender);
    EXPECT_EQ(project.GetObjectsDisplay(&follower), nullptr);
}

TEST(Project, AnAnnouncementOfAViewThatUnregisteredMeanwhileIsDropped) {
    CProject project(nullptr);
    CFakeView follower(1);
    project.RegisterObjectsView(&follower);
    {
        CFakeView sender(1);
        project.RegisterObjectsView(&sender);
        // This only queues the announcement. The queued call has to check that the view is still
        // registered before it uses the pointer.
        project.synchronizeSelectedObjects(&sender);
        project.UnregisterObjectsView(&sender);
    }  // the sender is gone before the queued call runs
    QCoreApplication::processEvents();
    EXPECT_TRUE(follower.followed.isEmpty());
    EXPECT_EQ(project.GetObjectsDisplay(&follower), nullptr);
}

TEST(Project, QtInterfaceIdentifiers) {
    CProject project(nullptr);
    QObject *object = &project;
    // qobject_cast finds the interface by its identifier string and must arrive at the same
    // subobject as the compile-time cast.
    EXPECT_EQ(qobject_cast<IProject *>(object), static_cast<IProject *>(&project));
    // The strings have to match exactly, version included; qt_metacast answers null for a name it
    // does not know.
    EXPECT_NE(project.qt_metacast("KVT.IProjectEngine/1.0"), nullptr);
    EXPECT_NE(project.qt_metacast("KVT.IBase/1.0"), nullptr);
    EXPECT_NE(project.qt_metacast("CProject"), nullptr);
}

// Objects taken out of their containers stay alive while the project holds them retired, and
// the project frees live and retired objects once each (retiring twice changes nothing).
TEST(Project, RetiredObjectsLiveUntilTheProjectReleasesThemOnce) {
    CProject project(nullptr);
    auto *kept = new CFakeTask(&project.tasks(), 7, 1);
    auto *retired = new CFakeTask(&project.tasks(), 8, 2);
    project.tasks().add(kept);
    project.tasks().add(retired);
    project.tasks().Remove(DBOID(8));
    project.retire(static_cast<ITask *>(retired));
    project.retire(static_cast<ITask *>(retired));
    // Read after both retire calls, so an object freed too early would be missing from the
    // difference of 2 below.
    const int before = CFakeTask::destroyed;
    EXPECT_EQ(retired->GetID(), DBOID(8));  // still readable
    // Each destructor calls Remove on the task container, so the container must still exist while
    // the live and the retired task are freed.
    project.releaseObjects();
    EXPECT_EQ(CFakeTask::destroyed - before, 2);
    EXPECT_TRUE(project.tasks().objects().isEmpty());
}
