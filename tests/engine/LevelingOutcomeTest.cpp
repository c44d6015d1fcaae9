// Manual levelling judged by what it leaves: the commands proposed are accepted as the levelling
// dialog's OK does and applied through the engine's own edits, the load is collected again, and
// no resource may be over its max units anywhere but in a period named as a levelling exception,
// nor more loaded there than before.

#include "ChainFixture.h"

#include "engine/ITrayMessages.h"
#include "engine/ResourceLeveler.h"
#include "model/IProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace kvt::test;

namespace {

struct OutcomeTray : ITrayMessages {
    QStringList messages;
    void showTrayMessage(const QString &text) override { messages << text; }
};

// A task of the given work on each (resource, units) pair, starting no earlier than the date;
// percent complete above 0 pins it, and so does a link from another task.
struct Work {
    const char *name;
    double hours;
    int priority;
    const char *date;
    std::vector<std::pair<int, double>> on;  // (index into the case's resources, units)
    int percentComplete = 0;
    int after = -1;  // index of the task it follows (finish to start), -1 none
};

struct OutcomeCase {
    const char *name;
    std::vector<double> maxUnits;  // one work resource each, named R0, R1, ...
    std::vector<Work> tasks;
    QStringList named;             // the resources named as levelling exceptions afterwards
    QStringList dates;             // when given: each task's start-finish afterwards
};

void PrintTo(const OutcomeCase &c, std::ostream *os) { *os << c.name; }

const char *const Monday = "2027-01-04T09:00:00";
const char *const Tuesday = "2027-01-05T09:00:00";
const char *const Wednesday = "2027-01-06T09:00:00";
const char *const Thursday = "2027-01-07T09:00:00";

struct LevelingOutcome : ChainFixture {
    std::shared_ptr<OutcomeTray> tray = std::make_shared<OutcomeTray>();
    std::vector<int> resources;
    std::vector<int> tasks;
    QStringList commands;  // "task kind hours" as the dialog was shown them

    // Loads the document into an engine whose levelling dialog accepts what it shows.
    void startWithDialog() {
        config->Load(storage.get());
        engine = CHeapComObject<CScheduleEngine>::Create(
            config.get(), storage.get(), &undoStack, CScheduleEngine::LevelingExceptionsCallback(),
            [this](CResourceLeveler *leveler) {
                for (const LevelingCommand &c : leveler->commands())
                    commands << QStringLiteral("%1 %2 %3h").arg(c.taskName, c.kind == 0 ? "move" : "split",
                                                                QString::number(c.amount / 3600.0));
                return true;
            });
        QObject::connect(storage.get(), &CSqlStorage::OnStorageModified, engine.get(),
                         &CScheduleEngine::onDatabaseModified);
        QObject::connect(&undoStack, &CKvtUndoStack::onBeginMacro, engine.get(),
                         &CScheduleEngine::disableProjectUpdate);
        QObject::connect(&undoStack, &CKvtUndoStack::onEndMacro, engine.get(),
                         &CScheduleEngine::enableProjectUpdate);
        engine->initialize(false);
        engine->recalculate();
        engine->setTrayMessages(tray);
        settle();
    }

    void build(const OutcomeCase &c) {
        for (std::size_t i = 0; i < c.maxUnits.size(); ++i) {
            const int id = addResource();
            sql(QStringLiteral("UPDATE Resources SET Resource_Name = 'R%1', Max_Units = %2 WHERE ID = %3;")
                    .arg(i)
                    .arg(c.maxUnits[i])
                    .arg(id));
            resources.push_back(id);
        }
        int id = 2;
        for (const Work &w : c.tasks) {
            addTask(id, 4, 3, w.date);
            sql(QStringLiteral("UPDATE Tasks SET Priority = %1, Task_Name = '%2' WHERE ID = %3;")
                    .arg(w.priority)
                    .arg(QLatin1String(w.name))
                    .arg(id));
            for (const auto &[resource, units] : w.on)
                addAssignment(id, {{Remaining, std::int64_t(w.hours * H)}}, resources[std::size_t(resource)], units);
            tasks.push_back(id++);
        }
        int link = 1;
        for (std::size_t i = 0; i < c.tasks.size(); ++i)
            if (c.tasks[i].after >= 0)
                sql(QStringLiteral("INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, "
                                   "Lag) VALUES (%1, %2, %3, 1, 0);")
                        .arg(link++)
                        .arg(tasks[std::size_t(c.tasks[i].after)])
                        .arg(tasks[i]));
        startWithDialog();
        for (std::size_t i = 0; i < c.tasks.size(); ++i)
            if (c.tasks[i].percentComplete > 0) {
                task(tasks[i])->SetPercentComplete(c.tasks[i].percentComplete);
                settle();
            }
    }

    std::map<int, ResourceLoad> load() {
        CResourceLeveler leveler(engine->project(), engine.get());
        leveler.collect();
        return leveler.resources();
    }

    QStringList dates() {
        QStringList out;
        for (int id : tasks)
            out << task(id)->GetStart().toString(QStringLiteral("ddd dd hh:mm")) + QStringLiteral(" - ") +
                       task(id)->GetFinish().toString(QStringLiteral("ddd dd hh:mm"));
        return out;
    }
};

// Every period still over its resource's max units that is not inside the resource's levelling
// exception, or that holds more than the same time held before levelling.
QStringList overallocationLeft(const std::map<int, ResourceLoad> &before, const std::map<int, ResourceLoad> &after,
                               const LevelingExceptionMap &named) {
    QStringList left;
    for (const auto &[id, load] : after) {
        const auto entry = named.find(DBOID(id));
        for (const LoadPeriod &period : load.periods) {
            if (!(period.units > load.maxUnits))
                continue;
            const QString where = QStringLiteral("%1 %2 - %3 at %4")
                                      .arg(load.name, period.start.toString(QStringLiteral("ddd dd hh:mm")),
                                           period.finish.toString(QStringLiteral("ddd dd hh:mm")))
                                      .arg(period.units);
            const bool inside = entry != named.end() && entry->second.From.isValid() &&
                                entry->second.From <= period.start && period.finish <= entry->second.To;
            if (!inside)
                left << where + QStringLiteral(" (not named)");
            double earlier = 0.0;
            if (before.count(id))
                for (const LoadPeriod &old : before.at(id).periods)
                    if (old.start < period.finish && period.start < old.finish)
                        earlier = std::max(earlier, old.units);
            if (period.units > earlier)
                left << where + QStringLiteral(" (was %1)").arg(earlier);
        }
    }
    return left;
}

class LevelingOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(LevelingOutcomeTest, TheAcceptedCommandsLeaveNoOverallocationTheyCreate) {
    const OutcomeCase &c = GetParam();
    LevelingOutcome f;
    f.build(c);
    const std::map<int, ResourceLoad> before = f.load();
    ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                            [](const auto &entry) { return entry.second.peakUnits > entry.second.maxUnits; }));

    f.engine->runManualLeveling();
    f.settle();

    const LevelingExceptionMap &named = *f.engine->project()->GetObjectsMap();
    EXPECT_EQ(overallocationLeft(before, f.load(), named), QStringList()) << f.commands.join(", ").toStdString();
    QStringList namedResources;
    for (const auto &[id, entry] : named)
        namedResources << entry.Name;
    EXPECT_EQ(namedResources, c.named);
    EXPECT_FALSE(f.commands.isEmpty());
    // What is left is only what could not be solved.
    EXPECT_EQ(f.tray->messages.isEmpty(), c.named.isEmpty()) << f.tray->messages.join(", ").toStdString();
    if (!c.dates.isEmpty())
        EXPECT_EQ(f.dates(), c.dates) << f.commands.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelingOutcomeTest,
    ::testing::Values(
        // Alpha is kept; Beta and Gamma, both to wait for it, do not meet again on the Wednesday.
        OutcomeCase{"ThreeTasksOfTwoThreeAndOneDays",
                    {100},
                    {{"Alpha", 16, 500, Monday, {{0, 100}}},
                     {"Beta", 24, 500, Monday, {{0, 100}}},
                     {"Gamma", 8, 500, Monday, {{0, 100}}}},
                    {},
                    {"Mon 04 09:00 - Tue 05 18:00", "Wed 06 09:00 - Fri 08 18:00", "Mon 11 09:00 - Mon 11 18:00"}},
        // Y, the first of the highest priority, stays; X and Z queue behind it.
        OutcomeCase{"Priorities",
                    {100},
                    {{"X", 8, 500, Monday, {{0, 100}}},
                     {"Y", 8, 700, Monday, {{0, 100}}},
                     {"Z", 8, 700, Monday, {{0, 100}}}},
                    {},
                    {}},
        // Equal priorities: the task with more start slack waits, A for B and C for B, and the two
        // waiting tasks must not meet.
        OutcomeCase{"StartSlack",
                    {100},
                    {{"A", 8, 500, Monday, {{0, 100}}},
                     {"B", 24, 500, Monday, {{0, 100}}},
                     {"C", 8, 500, Tuesday, {{0, 100}}}},
                    {},
                    {}},
        // F has progress and stays; P and Q both wait for it, one after the other.
        OutcomeCase{"FixedTaskStays",
                    {100},
                    {{"F", 16, 500, Monday, {{0, 100}}, 50},
                     {"P", 8, 500, Tuesday, {{0, 100}}},
                     {"Q", 8, 500, Tuesday, {{0, 100}}}},
                    {},
                    {}},
        // T yields to K1 on R0, which moves it onto K2's second day on R1, then onto U.
        OutcomeCase{"TwoResources",
                    {100, 100},
                    {{"K1", 8, 900, Monday, {{0, 100}}},
                     {"T", 8, 100, Monday, {{0, 100}, {1, 100}}},
                     {"K2", 16, 900, Monday, {{1, 100}}},
                     {"U", 8, 500, Wednesday, {{1, 100}}}},
                    {},
                    {}},
        // Half units: two tasks fit at once, the third waits.
        OutcomeCase{"TwoFitUnderTheMax",
                    {100},
                    {{"H1", 8, 500, Monday, {{0, 50}}},
                     {"H2", 8, 500, Monday, {{0, 50}}},
                     {"H3", 8, 500, Monday, {{0, 50}}},
                     {"H4", 8, 500, Monday, {{0, 50}}}},
                    {},
                    {}},
        // The work left of F1 and F2 (both with progress) overlaps on Tuesday: named, not solved.
        // The three tasks of Thursday are solved all the same.
        OutcomeCase{"UnsolvablePeriodNamed",
                    {100},
                    {{"F1", 16, 500, Monday, {{0, 100}}, 50},
                     {"F2", 16, 500, Monday, {{0, 100}}, 50},
                     {"A", 8, 500, Thursday, {{0, 100}}},
                     {"B", 8, 500, Thursday, {{0, 100}}},
                     {"C", 8, 500, Thursday, {{0, 100}}}},
                    {"R0"},
                    {}},
        // B yields to A on R0 and takes its successor S along on R1, from Tuesday to Wednesday,
        // where W works: S cannot move, so W waits for it.
        OutcomeCase{"LinkedSuccessorMovesAlong",
                    {100, 100},
                    {{"A", 8, 900, Monday, {{0, 100}}},
                     {"B", 8, 100, Monday, {{0, 100}}},
                     {"S", 8, 500, Monday, {{1, 100}}, 0, 1},
                     {"W", 8, 900, Wednesday, {{1, 100}}}},
                    {},
                    {"Mon 04 09:00 - Mon 04 18:00", "Tue 05 09:00 - Tue 05 18:00", "Wed 06 09:00 - Wed 06 18:00",
                     "Thu 07 09:00 - Thu 07 18:00"}},
        // A yields to B and would land on the Tuesday that F1 and F2 already overbook: it waits
        // past them instead.
        OutcomeCase{"NoLoadAddedToAnUnsolvablePeriod",
                    {100},
                    {{"F1", 16, 500, Monday, {{0, 100}}, 50},
                     {"F2", 16, 500, Monday, {{0, 100}}, 50},
                     {"A", 8, 100, Monday, {{0, 100}}},
                     {"B", 8, 900, Monday, {{0, 100}}}},
                    {"R0"},
                    {}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
