// Random sequences of edits, undo, redo, save and reopen on real documents (a new one and
// imported project XML files). After every step the live model and its schedule equal a fresh load
// of the same database; undoing everything gives back the first database row for row. A failing
// sequence is shrunk and printed as a regression case for the table below.
//
// KVT_RANDOM_STEPS sets the number of steps per fixture (a short run by default); KVT_RANDOM_SEED
// the seed (fixed by default).

#include "../engine/LiveDocumentFixture.h"
#include "TestSupport.h"

#include "engine/ScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IRateGroup.h"
#include "model/Resource.h"
#include "model/ResourceRate.h"
#include "model/Task.h"
#include "pluginhost/XmlDocumentServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>

#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

namespace {

using kvt::test::LiveDocument;

// One step; a and b pick tasks, resources and values from the model as it is when the step runs.
struct Step {
    int kind;
    int a;
    int b;
};

enum Kind {
    AddTask, InsertTask, DeleteTask, DeleteTaskAlone, EditDuration, Indent, Outdent, AddLink, DeleteLink, AddResource,
    DeleteResource, Assign, Unassign, EditName, EditFixedCost, Progress, AddCalendar, TaskCalendar, Level, MoveTask,
    EditLink, ActualStart, ActualFinish, PercentWork, RemainingDuration, TaskWork, AssignmentUnits, AssignmentWork,
    ResourceField, ResourceRate, AddException, EditException, RemoveException, AddWorkWeek, EditWorkWeek,
    RemoveWorkWeek, EditStandardWeek, Undo, Redo, UndoAll, SaveAndReopen, DeleteTasks, KindCount
};

const char *const kKindNames[] = {
    "AddTask",       "InsertTask",      "DeleteTask",       "DeleteTaskAlone", "EditDuration",   "Indent",
    "Outdent",       "AddLink",         "DeleteLink",       "AddResource",     "DeleteResource", "Assign",
    "Unassign",      "EditName",        "EditFixedCost",    "Progress",        "AddCalendar",    "TaskCalendar",
    "Level",         "MoveTask",        "EditLink",         "ActualStart",     "ActualFinish",   "PercentWork",
    "RemainingDuration", "TaskWork",    "AssignmentUnits",  "AssignmentWork",  "ResourceField",  "ResourceRate",
    "AddException",  "EditException",   "RemoveException",  "AddWorkWeek",     "EditWorkWeek",   "RemoveWorkWeek",
    "EditStandardWeek", "Undo",         "Redo",             "UndoAll",         "SaveAndReopen",  "DeleteTasks"};
static_assert(std::size(kKindNames) == KindCount);

// How often each kind is drawn: edits weigh more than undo, redo and saving.
const double kKindWeights[] = {6, 3, 2, 2, 4, 3, 2, 4, 3, 2, 2, 3, 2, 2, 1, 2, 1, 2, 1, 1,
                               2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 5, 3, 1, 1, 2};
static_assert(std::size(kKindWeights) == KindCount);

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 8 * kHour;

// The rows one list has and the other lacks, a few of each.
void expectSameRows(const QStringList &now, const QStringList &first) {
    const QSet<QString> a(now.begin(), now.end()), b(first.begin(), first.end());
    QStringList added = (a - b).values(), lost = (b - a).values();
    added.sort();
    lost.sort();
    EXPECT_TRUE(added.isEmpty() && lost.isEmpty())
        << "after undoing everything, rows added: " << added.mid(0, 5).join(QLatin1String(" ; ")).toStdString()
        << " rows lost: " << lost.mid(0, 5).join(QLatin1String(" ; ")).toStdString();
}

QString fixturePath(const QString &file) {
    return file.isEmpty() ? QString() : kvt::test::testDataDir() + QStringLiteral("/mspdi/") + file;
}

// Runs steps on a document made from the fixture and checks the model after each one. Failures go
// through the usual expectations; the caller may intercept them.
class Runner {
public:
    explicit Runner(const QString &fixture) : m_xml(&m_doc.services) {
        if (!fixture.isEmpty())
            m_doc.open(fixturePath(fixture), &m_xml);
        m_doc.document->SetManualLevelingCallback([](CResourceLeveler *) { return true; });
        m_first = m_doc.allRows();
    }

    // Stops at the first step after which failed() says a check failed.
    void run(const std::vector<Step> &steps, const std::function<bool()> &failed) {
        for (const Step &step : steps) {
            apply(step);
            m_doc.expectEqualsFreshLoad();
            if (failed())
                return;
        }
        undoEverything();
    }

private:
    CScheduleEngine &engine() { return m_doc.engine(); }

    // Real tasks in task order (the project summary task left out).
    QList<ITask *> tasks() {
        QList<ITask *> list;
        for (ITask *task : m_doc.project().GetTasks())
            if (task && task->GetID() != CTask::ProjectSummaryTaskID)
                list.append(task);
        return list;
    }
    QList<IResource *> resources() {
        QList<IResource *> list;
        for (IResource *resource : m_doc.project().GetResourcesList())
            if (resource && resource->GetID() != CTask::UnassignedResourceID)
                list.append(resource);
        return list;
    }
    QList<IAssignment *> assignments() { return m_doc.project().assignments().objects(); }
    QList<TaskLink *> links() { return m_doc.project().taskLinks().objects(); }
    QList<ICalendar *> calendars() { return m_doc.project().calendars().objects(); }
    template <class T>
    static T *pick(const QList<T *> &list, int choice) {
        return list.isEmpty() ? nullptr : list.at(choice % list.size());
    }
    template <class T>
    static std::shared_ptr<const T> pick(const QList<std::shared_ptr<const T>> &list, int choice) {
        return list.isEmpty() ? nullptr : list.at(choice % list.size());
    }

    // A day near the work of the plan: the start of the first task, or the project's current date.
    QDate anchor() {
        const QList<ITask *> all = tasks();
        return (all.isEmpty() ? m_doc.project().GetCurrentDate() : all.first()->GetStart()).date();
    }
    // A moment some working hours off a task's start; invalid (a cleared value) one time in four.
    static QDateTime near(const ITask &task, int choice) {
        if (choice % 4 == 0)
            return QDateTime();
        return task.GetStart().addSecs(qint64(choice % 7 - 2) * 4 * kHour);
    }
    // Working hours 08:00-12:00, or a day off.
    static DayCalendar someDay(int choice) {
        DayCalendar day;
        if (choice % 2)
            day.shifts.append(TimeShift(QTime(8, 0), QTime(12, 0)));
        return day;
    }

    void apply(const Step &step) {
        try {
            applyOrThrow(step);
        } catch (const std::exception &) {
            // A refused edit changes nothing; the check after the step says whether it did.
        } catch (const QString &) {
        } catch (const char *) {
        }
        m_doc.settle();
    }

    void applyOrThrow(const Step &step) {
        const QList<ITask *> all = tasks();
        ITask *task = pick(all, step.a);
        ITask *other = pick(all, step.b);
        IResource *resource = pick(resources(), step.b);
        QUndoStack &stack = m_doc.undoStack();
        switch (step.kind) {
        case AddTask:
            engine().addTask(-1);
            break;
        case InsertTask:
            engine().insertTask(1 + step.a % (int(all.size()) + 1));
            break;
        case DeleteTask:
        case DeleteTaskAlone:
            if (task)
                engine().deleteTask(task->GetID(), step.kind == DeleteTask);
            break;
        case DeleteTasks: {
            // One to three numbers from the first task's on, a number past the last among them at
            // times; the gaps close.
            std::set<int> numbers;
            const int last = m_doc.project().GetLastTaskNumber();
            for (int i = 0; i <= step.b % 3; ++i)
                numbers.insert(1 + (step.a + i * (1 + step.b % 5)) % (last + 2));
            engine().deleteTasks(numbers, step.b % 2 == 0);
            break;
        }
        case EditDuration:
            if (task && !task->IsSummary())
                engine().editTaskDuration(task->GetID(), Duration(qint64(1 + step.b % 5) * 8 * 3600), false);
            break;
        case Indent:
            if (task && other && task != other)
                engine().editTaskParent(task->GetID(), other->GetID());
            break;
        case Outdent:
            if (task)
                engine().editTaskParent(task->GetID(), DBOID());
            break;
        case AddLink:
            if (task && other && task != other)
                engine().addTaskPredecessors(task->GetID(), {TaskLink(other->GetID(), task->GetID())});
            break;
        case DeleteLink:
            if (task && !task->GetPredecessors().isEmpty())
                engine().deletePredecessorLink(
                    task->GetID(), task->GetPredecessors().at(step.b % task->GetPredecessors().size())->PredecessorID);
            break;
        case AddResource:
            engine().addResource(-1);
            break;
        case DeleteResource:
            if (resource)
                engine().deleteResource(resource->GetID());
            break;
        case Assign:
            if (task && resource && !task->IsSummary())
                engine().assignResourceWithUnits(task->GetID(), resource->GetID(), QString(), 50.0 * (1 + step.b % 2),
                                                 true);
            break;
        case Unassign:
            if (task && resource)
                engine().unassignResource(task->GetID(), resource->GetID());
            break;
        case EditName:
            if (task)
                engine().editTaskName(task->GetID(), step.b % 3 ? QStringLiteral("N%1").arg(step.b) : QString());
            break;
        case EditFixedCost:
            if (task)
                engine().editTaskFixedCost(task->GetID(), step.b % 1000);
            break;
        case Progress:
            if (task && !task->IsSummary())
                engine().editTaskPercentComplete(task->GetID(), (step.b % 3) * 50.0);
            break;
        case AddCalendar:
            engine().addCalendar(QStringLiteral("C%1").arg(step.a), m_doc.project().GetCalendarID());
            break;
        case TaskCalendar:
            if (task) {
                const QList<ICalendar *> &calendars = m_doc.project().calendars().objects();
                if (!calendars.isEmpty())
                    engine().editTaskCalendar(task->GetID(), calendars.at(step.b % calendars.size())->getID());
            }
            break;
        case Level:
            engine().runManualLeveling();
            break;
        case MoveTask:
            if (task && step.b % (int(all.size()) + 2) > int(all.size()))
                engine().moveTask(task->GetID(), m_doc.project().GetLastTaskNumber() + 1);
            break;
        case EditLink:
            if (TaskLink *link = pick(links(), step.a)) {
                TaskLink changed(*link);
                changed.LinkType = 1 + step.b % 4;
                changed.Lag = std::int32_t((step.b / 4 % 5 - 2) * 4 * kHour);
                engine().editTaskLink(link->SuccessorID, changed);
            }
            break;
        case ActualStart:
        case ActualFinish:
            if (task && !task->IsSummary()) {
                if (step.kind == ActualStart)
                    engine().editTaskActualStart(task->GetID(), near(*task, step.b));
                else
                    engine().editTaskActualFinish(task->GetID(), near(*task, step.b).addSecs(kDay));
            }
            break;
        case PercentWork:
            if (task && !task->IsSummary())
                engine().editTaskPercentWorkComplete(task->GetID(), (step.b % 5) * 25.0);
            break;
        case RemainingDuration:
            if (task && !task->IsSummary())
                engine().setTaskRemainingDuration(task->GetID(), Duration(qint64(step.b % 4) * 4 * kHour));
            break;
        case TaskWork:
            if (task && !task->IsSummary())
                engine().setTaskWork(task->GetID(), Duration(qint64(1 + step.b % 6) * kDay));
            break;
        case AssignmentUnits:
            if (IAssignment *assignment = pick(assignments(), step.a))
                engine().editAssignmentUnits(assignment->GetID(), 25.0 * (1 + step.b % 8));
            break;
        case AssignmentWork:
            if (IAssignment *assignment = pick(assignments(), step.a))
                engine().editAssignmentDuration(assignment->GetID(), Duration(qint64(1 + step.b % 6) * kDay / 2));
            break;
        case ResourceField:
            if (resource)
                editResource(*resource, step.a);
            break;
        case ResourceRate:
            if (resource)
                editRate(*resource, step.a);
            break;
        case AddException:
        case EditException:
        case RemoveException:
        case AddWorkWeek:
        case EditWorkWeek:
        case RemoveWorkWeek:
        case EditStandardWeek:
            if (ICalendar *calendar = pick(calendars(), step.a))
                editCalendar(*calendar, Kind(step.kind), step.b);
            break;
        case Undo:
            if (stack.canUndo())
                stack.undo();
            break;
        case Redo:
            if (stack.canRedo())
                stack.redo();
            break;
        case UndoAll:
            undoEverything();
            break;
        case SaveAndReopen:
            saveAndReopen();
            break;
        default:
            break;
        }
    }

    // One field of a resource: the choice picks the field and its value.
    void editResource(IResource &resource, int choice) {
        const DBOID id = resource.GetID();
        switch (choice % 5) {
        case 0:
            engine().editResourceName(id, QStringLiteral("R%1").arg(choice % 97));
            break;
        case 1:
            engine().editResourceMaxUnits(id, 50.0 * (1 + choice / 5 % 4));
            break;
        case 2:
            if (ICalendar *calendar = pick(calendars(), choice / 5))
                engine().editResourceCalendar(id, calendar->getID());
            break;
        case 3:
            engine().editResourceAccrueType(id, EAccrueAtType(1 + choice / 5 % 3));
            break;
        default:  // refused while the resource is assigned
            engine().editResourceType(id, choice / 5 % 2 ? EResourceType::Material : EResourceType::Work);
            break;
        }
    }

    // A rate of the resource's default group: one of its amounts, or a dated rate added.
    void editRate(IResource &resource, int choice) {
        const DBOID id = resource.GetID();
        const double amount = double(choice / 4 % 50);
        switch (choice % 4) {
        case 0:
            engine().editResourceStandardRate(id, amount);
            break;
        case 1:
            engine().editResourceOvertimeRate(id, amount);
            break;
        case 2:
            engine().editResourceCostPerUse(id, amount);
            break;
        default:
            if (IRateGroup *group = engine().getResourceDefaultRateGroup(id)) {
                const QDateTime from(anchor().addDays(choice / 4 % 20), QTime(0, 0), Qt::UTC);
                engine().addResourceRate(group->GetID(), CResourceRate(DBOID(), 1, amount, amount / 2, 0.0,
                                                                       CResourceRate::PerHour, from, from.addDays(10)));
            }
            break;
        }
    }

    // A calendar edit of the given kind near the plan's dates; each is one named undo step.
    void editCalendar(ICalendar &calendar, Kind kind, int choice) {
        const QDate from = anchor().addDays(choice % 15 - 3);
        switch (kind) {
        case AddException: {
            CalendarException exception;
            exception.name = QStringLiteral("X%1").arg(choice % 89);
            exception.start = from;
            exception.finish = from.addDays(choice / 15 % 4);
            exception.setDayCalendar(someDay(choice / 60));
            calendar.addException(exception);
            break;
        }
        case EditException:
            if (const CalendarExceptionPtr old = pick(calendar.exceptions(), choice)) {
                CalendarException exception(*old);
                exception.finish = exception.start.addDays(choice / 7 % 5);
                exception.setDayCalendar(someDay(choice / 35));
                calendar.setException(exception);
            }
            break;
        case RemoveException:
            if (const CalendarExceptionPtr old = pick(calendar.exceptions(), choice))
                calendar.removeException(old->id);
            break;
        case AddWorkWeek: {
            WorkWeek week;
            week.name = QStringLiteral("W%1").arg(choice % 89);
            week.start = from;
            week.finish = from.addDays(7 + choice / 15 % 20);
            for (int day = 1; day <= 7; ++day)
                week.setDayCalendar(day, someDay(day < 6 ? 1 : choice / 300));
            week.setDayCalendar(1 + choice / 600 % 5, someDay(0));
            calendar.addWorkWeek(week);
            break;
        }
        case EditWorkWeek:
            if (const WorkWeekPtr old = pick(calendar.workWeeks(), choice)) {
                WorkWeek week(*old);
                week.finish = week.start.addDays(choice / 7 % 30);
                week.setDayCalendar(1 + choice / 210 % 7, someDay(choice / 1470));
                calendar.setWorkWeek(week);
            }
            break;
        case RemoveWorkWeek:
            if (const WorkWeekPtr old = pick(calendar.workWeeks(), choice))
                calendar.removeWorkWeek(old->id);
            break;
        default:
            if (const WorkWeekPtr old = calendar.stdWeek()) {
                WorkWeek week(*old);
                week.setDayCalendar(1 + choice % 7, someDay(choice / 7));
                calendar.setStdWeek(week);
            }
            break;
        }
    }

    // Undoes every step on the stack and compares the database with the first one, row by row.
    void undoEverything() {
        QUndoStack &stack = m_doc.undoStack();
        while (stack.canUndo())
            stack.undo();
        m_doc.settle();
        m_doc.expectEqualsFreshLoad();
        expectSameRows(m_doc.allRows(), m_first);
    }

    void saveAndReopen() {
        const QString path = m_dir.file(QStringLiteral("saved.kvt"));
        m_doc.document->Save(path);
        m_doc.open(path);
        m_doc.document->SetManualLevelingCallback([](CResourceLeveler *) { return true; });
        m_first = m_doc.allRows();
    }

    kvt::test::TempDir m_dir;
    CXmlDocumentServices m_xml;  // imports project XML; the rest goes to m_doc's services
    LiveDocument m_doc;
    QStringList m_first;         // the database rows the undo stack goes back to
};

std::string describe(const std::vector<Step> &steps) {
    std::ostringstream out;
    for (const Step &step : steps)
        out << "{" << kKindNames[step.kind] << ", " << step.a << ", " << step.b << "}, ";
    return out.str();
}

bool anyFailed(const ::testing::TestPartResultArray &results) {
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            return true;
    return false;
}

// Runs the steps with the checks reported as usual, up to the first failed one.
void replay(const QString &fixture, const std::vector<Step> &steps) {
    Runner(fixture).run(steps, [] { return ::testing::Test::HasFailure(); });
}

// True when the sequence fails on a document made from the fixture; failures are swallowed.
bool fails(const QString &fixture, const std::vector<Step> &steps) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        Runner runner(fixture);
        runner.run(steps, [&] { return anyFailed(results); });
    }
    return anyFailed(results);
}

// Drops steps while the sequence still fails, one at a time and then in halves.
std::vector<Step> shrink(const QString &fixture, std::vector<Step> steps) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
            for (std::size_t at = 0; at + chunk <= steps.size();) {
                std::vector<Step> candidate = steps;
                candidate.erase(candidate.begin() + std::ptrdiff_t(at), candidate.begin() + std::ptrdiff_t(at + chunk));
                if (fails(fixture, candidate)) {
                    steps = std::move(candidate);
                    changed = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    return steps;
}

int envNumber(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

std::vector<Step> randomSteps(std::mt19937 &random, int count) {
    std::discrete_distribution<int> kind(std::begin(kKindWeights), std::end(kKindWeights));
    std::uniform_int_distribution<int> choice(0, 1 << 20);
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back({kind(random), choice(random), choice(random)});
    return steps;
}

class RandomEdits : public ::testing::TestWithParam<const char *> {};

TEST_P(RandomEdits, EveryStepEqualsAFreshLoad) {
    const QString fixture = QString::fromLatin1(GetParam());
    if (!fixture.isEmpty() && !QFileInfo::exists(fixturePath(fixture)))
        GTEST_SKIP() << kvt::test::testDataSkipReason(fixturePath(fixture));
    const int total = envNumber("KVT_RANDOM_STEPS", 60);
    std::mt19937 random(unsigned(envNumber("KVT_RANDOM_SEED", 20261213)));
    // Sequences of a few dozen steps, each on a document made afresh.
    constexpr int kPerSequence = 30;
    for (int done = 0; done < total; done += kPerSequence) {
        const std::vector<Step> steps = randomSteps(random, std::min(kPerSequence, total - done));
        if (!fails(fixture, steps))
            continue;
        const std::vector<Step> shrunk = shrink(fixture, steps);
        replay(fixture, shrunk);  // shows the failed checks
        ADD_FAILURE() << "failing sequence on '" << fixture.toStdString() << "': " << describe(shrunk);
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RandomEdits,
                         ::testing::Values("", "assignment-assignments/assignment-assignments-project2016-mspdi.xml",
                                           "task-durations/task-durations-project2016-mspdi.xml"));

// Sequences that once failed, kept as they were shrunk, each under a name that says what it showed.
struct Regression {
    const char *name;
    const char *fixture;
    std::vector<Step> steps;
};

class RandomEditRegressions : public ::testing::TestWithParam<Regression> {};

TEST_P(RandomEditRegressions, StaysEqualToAFreshLoad) {
    const QString fixture = QString::fromLatin1(GetParam().fixture);
    if (!fixture.isEmpty() && !QFileInfo::exists(fixturePath(fixture)))
        GTEST_SKIP() << kvt::test::testDataSkipReason(fixturePath(fixture));
    replay(fixture, GetParam().steps);
}

const char *const kAssignmentsFile = "assignment-assignments/assignment-assignments-project2016-mspdi.xml";

INSTANTIATE_TEST_SUITE_P(
    Shrunk, RandomEditRegressions,
    ::testing::Values(
        Regression{"ResourceAddedDeletedBothUndone", "",
                   {{AddResource, 0, 0}, {DeleteResource, 0, 0}, {Undo, 0, 0}, {Undo, 0, 0}, {AddTask, 0, 0}}},
        Regression{"TaskCalendarOfANewTask", "",
                   {{AddTask, 897484, 805532}, {AddResource, 880969, 322775}, {TaskCalendar, 839451, 161057}}},
        Regression{"TaskCalendarOfAnAssignedTask", kAssignmentsFile, {{TaskCalendar, 179922, 140852}}},
        // The task's new calendar shares no working time with its night-shift resource: the pass
        // fails in the live model and in a fresh load alike.
        Regression{"TaskCalendarWithoutCommonWorkingTime", "mspditimephased.xml", {{TaskCalendar, 839451, 161057}}},
        Regression{"ResourceCalendarReschedules", kAssignmentsFile, {{ResourceField, 333987, 586941}}},
        // A task inserted at the top renumbers every task in one step, undone and redone with
        // the edits around it.
        Regression{"InsertedAtTheTopUndoneAndRedone", "task-durations/task-durations-project2016-mspdi.xml",
                   {{InsertTask, 0, 0}, {EditName, 0, 0}, {Undo, 0, 0}, {Undo, 0, 0}, {Redo, 0, 0}, {Redo, 0, 0},
                    {InsertTask, 0, 0}, {UndoAll, 0, 0}}},
        // A task of no duration linked after a task whose new duration ends it on a Friday
        // evening: the live pass placed it there, a fresh load on Monday morning.
        Regression{"ZeroDurationTaskAfterAShortenedPredecessor", kAssignmentsFile,
                   {{AddTask, 1030896, 135103}, {InsertTask, 873687, 383232}, {AddTask, 997731, 293504},
                    {AddTask, 172783, 453124}, {AddLink, 864961, 247870}, {EditDuration, 273385, 724419}}}),
    [](const ::testing::TestParamInfo<Regression> &info) { return std::string(info.param.name); });

}  // namespace
