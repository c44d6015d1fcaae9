// Every plan the program writes as project XML opens back without a word in the import report,
// and as the plan it was where the format carries it: plans made by editing (summary tasks made by
// indenting, progress, a split task, assignments, a baseline, a task of no duration and a milestone
// after a summary task, a day off in the project calendar),
// the small plan of the fixture (calendars with exceptions and a work week, rates), and every
// project XML file of the shared test data once opened.

#include "ProjectXmlFixture.h"
#include "RefusalWords.h"

#include "engine/IScheduleEngine.h"
#include "model/CalendarTypes.h"
#include "model/ICalendar.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace kvt::test;

namespace {

constexpr qint64 kDay = 8 * 3600;

// What a plan holds that the format carries, one line per record, sorted. A constraint date is
// left out: the file carries the start of a task's work in its place.
QStringList describePlan(CBaseDocument &document) {
    static const QRegularExpression constraintDate(QStringLiteral(" constraint (\\d+) \\S*"));
    QStringList lines;
    for (QString line : describeTasks(document))
        lines << line.replace(constraintDate, QStringLiteral(" constraint \\1"));
    lines += describeLinks(document) + describeCalendars(document);
    IProject *project = document.GetProject();
    for (ITask *task : project->GetTasksList()) {
        if (task->GetID() == DBOID(1))
            continue;
        lines << QStringLiteral("task %1 start %2 finish %3 duration %4 work %5 done %6 actual %7..%8 parent %9")
                     .arg(task->GetNumber())
                     .arg(task->GetStart().toString(Qt::ISODate), task->GetFinish().toString(Qt::ISODate))
                     .arg(task->GetDuration().value())
                     .arg(task->GetWork().value())
                     .arg(task->GetPercentComplete())
                     .arg(task->GetActualStart().toString(Qt::ISODate), task->GetActualFinish().toString(Qt::ISODate))
                     .arg(task->GetParent() ? task->GetParent()->GetNumber() : -1);
    }
    for (IAssignment *assignment : project->GetAssignmentsList()) {
        const ITask *task = assignment->GetTask();
        // The project's own row, the placeholder of a summary task and a placeholder without work
        // hold no work of the plan; an assignment without work is not written (the export names
        // it).
        const bool placeholder = assignment->GetResourceID() == DBOID(1);
        if (!task || task->GetID() == DBOID(1) || (placeholder && (task->IsSummary() || assignment->GetWork() == Duration(0))) ||
            assignment->GetTimePhases().empty())
            continue;
        lines << QStringLiteral("assignment %1/%2 units %3 work %4 done %5 start %6 finish %7")
                     .arg(task->GetNumber())
                     .arg(assignment->GetResource() ? assignment->GetResource()->GetName() : QString())
                     .arg(assignment->GetUnits(), 0, 'g', 12)
                     .arg(assignment->GetWork().value())
                     .arg(assignment->GetActualWork().value())
                     .arg(assignment->GetStart().toString(Qt::ISODate), assignment->GetFinish().toString(Qt::ISODate));
    }
    lines.sort();
    return lines;
}

// Three tasks, the last two made subtasks of the first and linked, and Test after them: Design is
// a summary task that was a task of one day first. Test keeps the duration given, none when 0 (a
// new task's).
void summaryTasks(IScheduleEngine &engine, qint64 testDuration = kDay) {
    ITask *design = engine.addTask(-1);
    engine.editTaskName(design->GetID(), QStringLiteral("Design"));
    engine.editTaskDuration(design->GetID(), Duration(kDay), false);
    ITask *spec = engine.addTask(-1);
    engine.editTaskName(spec->GetID(), QStringLiteral("Spec"));
    engine.editTaskDuration(spec->GetID(), Duration(2 * kDay), false);
    ITask *build = engine.addTask(-1);
    engine.editTaskName(build->GetID(), QStringLiteral("Build"));
    engine.editTaskDuration(build->GetID(), Duration(3 * kDay), false);
    engine.editTaskParent(spec->GetID(), design->GetID());
    engine.editTaskParent(build->GetID(), design->GetID());
    engine.addTaskPredecessors(build->GetID(), {TaskLink(spec->GetID(), build->GetID())});
    ITask *test = engine.addTask(-1);
    engine.editTaskName(test->GetID(), QStringLiteral("Test"));
    if (testDuration != 0)
        engine.editTaskDuration(test->GetID(), Duration(testDuration), false);
    engine.editTaskParent(test->GetID(), DBOID());
    engine.addTaskPredecessors(test->GetID(), {TaskLink(design->GetID(), test->GetID())});
}

ITask *taskNamed(IScheduleEngine &engine, const char *name) {
    for (ITask *task : engine.getProject()->GetTasksList())
        if (task->GetName() == QLatin1String(name))
            return task;
    return nullptr;
}

IResource *newResource(IScheduleEngine &engine, const QString &name) {
    IResource *resource = engine.addResource(-1);
    engine.editResourceName(resource->GetID(), name);
    return resource;
}

struct Plan {
    const char *name;
    std::function<void(IScheduleEngine &)> make;
};

const Plan kPlans[] = {
    {"summary tasks made by indenting", [](IScheduleEngine &engine) { summaryTasks(engine); }},
    {"progress on subtasks and a task done",
     [](IScheduleEngine &engine) {
         summaryTasks(engine);
         engine.editTaskPercentComplete(taskNamed(engine, "Spec")->GetID(), 100);
         engine.editTaskPercentComplete(taskNamed(engine, "Build")->GetID(), 50);
     }},
    {"a split task",
     [](IScheduleEngine &engine) {
         summaryTasks(engine);
         engine.recalculate();
         ITask *build = taskNamed(engine, "Build");
         ASSERT_TRUE(engine.splitTask(build->GetID(), build->GetStart().addDays(1), DurationType(EDurationType::Day)));
     }},
    {"assignments of work resources",
     [](IScheduleEngine &engine) {
         summaryTasks(engine);
         IResource *ann = newResource(engine, QStringLiteral("Ann"));
         IResource *bob = newResource(engine, QStringLiteral("Bob"));
         engine.assignResourceWithUnits(taskNamed(engine, "Spec")->GetID(), ann->GetID(), QString(), 50, true);
         engine.assignResourceWithUnits(taskNamed(engine, "Build")->GetID(), ann->GetID(), QString(), 100, true);
         engine.assignResourceWithUnits(taskNamed(engine, "Build")->GetID(), bob->GetID(), QString(), 100, true);
         engine.editTaskPercentComplete(taskNamed(engine, "Spec")->GetID(), 25);
     }},
    {"a baseline",
     [](IScheduleEngine &engine) {
         summaryTasks(engine);
         engine.getProject()->CreateBaseLine(QStringLiteral("Approved"), QStringLiteral("as agreed"));
         engine.editTaskDuration(taskNamed(engine, "Spec")->GetID(), Duration(4 * kDay), false);
     }},
    // Design ends at the end of a working day. A task of no duration after it starts the next
    // working day; a flagged milestone (a duration typed as 0 flags it) sits at Design's finish.
    {"a task of no duration right after a summary task", [](IScheduleEngine &engine) { summaryTasks(engine, 0); }},
    {"a milestone right after a summary task",
     [](IScheduleEngine &engine) {
         summaryTasks(engine);
         engine.recalculate();
         taskNamed(engine, "Test")->SetDuration(Duration(0), false);
     }},
    {"a day off in the project calendar",
     [](IScheduleEngine &engine) {
         summaryTasks(engine);
         CalendarException dayOff;
         dayOff.name = QStringLiteral("Holiday");
         dayOff.start = dayOff.finish = taskNamed(engine, "Build")->GetStart().date().addDays(1);
         dayOff.setDayCalendar(DayCalendar());
         engine.addCalendarException(dayOff, engine.getProject()->GetCalendarID());
     }},
};

// The plan written and read back: the import report says nothing, and the plan read is the plan.
void expectReadBackUnchanged(CBaseDocument &first) {
    IETool::ProjectXmlTool writer(first.GetScheduleEngine(), nullptr);
    const QString text = writer.exportToText();
    auto second = newXmlDocument();
    IETool::ProjectXmlTool reader(second->GetScheduleEngine(), nullptr);
    ASSERT_NO_THROW(reader.importFromText(text));
    EXPECT_EQ(reader.warnings(), QStringList());
    EXPECT_EQ(reader.details(), QStringList());
    EXPECT_EQ(describePlan(*second), describePlan(first));
}

}  // namespace

TEST(ProjectXmlRoundTrip, EveryPlanWrittenOpensBackWithoutAWordAndUnchanged) {
    for (const Plan &plan : kPlans) {
        SCOPED_TRACE(plan.name);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("plan.kvt"));
        {
            auto made = newXmlDocument();
            plan.make(*made->GetScheduleEngine());
            made->Save(path);
        }
        // As the user has the plan: opened from its file.
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(path);
        expectReadBackUnchanged(*document);
    }
    SCOPED_TRACE("the small plan");
    TempDir dir;
    auto small = documentFromSql(dir, QString::fromUtf8(kSmallPlanSql));
    expectReadBackUnchanged(*small);
}

// A file of another program, once opened, is the program's plan: written again, it opens without a
// word, whatever its first import said.
TEST(ProjectXmlRoundTrip, EveryTestFileOpenedAndWrittenOpensBackWithoutAWord) {
    QStringList files;
    QDirIterator it(testDataDir() + QStringLiteral("/mspdi"), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    if (files.isEmpty())
        GTEST_SKIP() << missingTestDataMessage();
    files.sort();
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        auto first = newXmlDocument();
        ASSERT_NO_THROW(IETool::ProjectXmlTool(first->GetScheduleEngine(), nullptr).importFromFile(path));
        const QString text = IETool::ProjectXmlTool(first->GetScheduleEngine(), nullptr).exportToText();
        auto second = newXmlDocument();
        IETool::ProjectXmlTool reader(second->GetScheduleEngine(), nullptr);
        ASSERT_NO_THROW(reader.importFromText(text));
        EXPECT_EQ(reader.warnings(), QStringList());
        EXPECT_EQ(reader.details(), QStringList());
    }
}

// What the plan holds that project XML does not carry is named by the export, one line a kind,
// and only what the plan holds: a plan without any of it is written without a word.
TEST(ProjectXmlRoundTrip, TheExportNamesWhatTheFileDoesNotCarry) {
    auto plain = newXmlDocument();
    summaryTasks(*plain->GetScheduleEngine());
    IETool::ProjectXmlTool quiet(plain->GetScheduleEngine(), nullptr);
    quiet.exportToText();
    EXPECT_EQ(quiet.warnings(), QStringList());

    auto document = newXmlDocument();
    IScheduleEngine &engine = *document->GetScheduleEngine();
    summaryTasks(engine);
    engine.getProject()->CreateBaseLine(QStringLiteral("Approved"), QString());
    engine.getProject()->CreateBaseLine(QStringLiteral("Second"), QString());
    const DBOID spec = taskNamed(engine, "Spec")->GetID();
    const DBOID build = taskNamed(engine, "Build")->GetID();
    const auto [begin, end] = engine.getProject()->GetCalendars();
    for (auto it = begin; it != end; ++it)
        if ((*it)->GetName() == QLatin1String("NightShift"))
            engine.editTaskCalendar(build, (*it)->getID());
    engine.editTaskHyperlink(spec, QStringLiteral("Drawings"));
    engine.editTaskAddress(spec, QStringLiteral("http://example.com/drawings"));
    IResource *ann = newResource(engine, QStringLiteral("Ann"));
    IResource *bob = newResource(engine, QStringLiteral("Bob"));
    const DBOID test = taskNamed(engine, "Test")->GetID();
    engine.assignResourceWithUnits(test, ann->GetID(), QString(), 100, true);
    engine.assignResourceWithUnits(test, bob->GetID(), QString(), 100, true);
    engine.recalculate();
    IETool::ProjectXmlTool writer(&engine, nullptr);
    writer.exportToText();
    EXPECT_EQ(writer.warnings(),
              QStringList({QStringLiteral("Baselines: the plan's 2 baseline(s) (\"Approved\", \"Second\") were not "
                                          "written; project XML of this program carries none, and the file opens "
                                          "without them."),
                           QStringLiteral("Task calendars: 1 task(s) on a calendar of their own were written without "
                                          "it; they open scheduled by their resources' calendars or the project "
                                          "calendar: task 3 \"Build\"."),
                           QStringLiteral("Hyperlinks: the address and sub-address of 1 task(s) were not written, only "
                                          "the hyperlink's text: task 2 \"Spec\"."),
                           QStringLiteral("Assignments: 1 assignment(s) without work were not written: \"Bob\" on task "
                                          "4 \"Test\".")}));
    // The file opens without them, as said.
    const QString text = IETool::ProjectXmlTool(&engine, nullptr).exportToText();
    auto reopened = newXmlDocument();
    IETool::ProjectXmlTool(reopened->GetScheduleEngine(), nullptr).importFromText(text);
    EXPECT_TRUE(reopened->GetProject()->GetBaseLines().empty());
}

// A task on the night shift calendar whose resource works day hours cannot be scheduled: an
// assignment works only where both calendars do, and these share no working time. The export
// is refused as the schedule is, naming the task and both calendars rather than in the
// calendars' bare words; once the task ignores its resources' calendars it is written.
TEST(ProjectXmlRoundTrip, ATaskCalendarSharingNoWorkingTimeWithItsResourcesIsNamed) {
    auto document = newXmlDocument();
    IScheduleEngine &engine = *document->GetScheduleEngine();
    summaryTasks(engine);
    IResource *ann = newResource(engine, QStringLiteral("Ann"));
    const DBOID build = taskNamed(engine, "Build")->GetID();
    engine.assignResourceWithUnits(build, ann->GetID(), QString(), 100, true);
    engine.recalculate();
    const auto [begin, end] = engine.getProject()->GetCalendars();
    for (auto it = begin; it != end; ++it)
        if ((*it)->GetName() == QLatin1String("NightShift"))
            engine.editTaskCalendar(build, (*it)->getID());
    const QString named = QStringLiteral(
        "Working time is absent in the current calendar.\nTask 3 \"Build\" cannot be scheduled: its calendar "
        "\"NightShift\" and the calendar of its resource 1 \"Ann\" share no working time from * on. "
        "Give the task another calendar, or let it ignore its resources' calendars.\nDetails: task ID *, calendar IDs "
        "* and *: no common working time from * to 2054-12-31.");
    for (const auto &[what, step] :
         std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"schedule", [&] { engine.recalculate(); }},
             {"export", [&] { IETool::ProjectXmlTool(&engine, nullptr).exportToText(); }}}) {
        SCOPED_TRACE(what);
        try {
            step();
            ADD_FAILURE() << "not refused";
        } catch (const std::exception &error) {
            EXPECT_TRUE(messageMatches(QString::fromUtf8(error.what()), named)) << error.what();
        }
    }
    engine.setTaskIgnoreResourceCalendars(build, true);
    ASSERT_NO_THROW(engine.recalculate());
    EXPECT_NO_THROW(IETool::ProjectXmlTool(&engine, nullptr).exportToText());
}
