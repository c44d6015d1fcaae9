// Rates, rate groups, the resource type and peak units on a loaded document: the rate in force
// under a fixed wall clock, rate edits that keep to the rate in force when they were made, the
// default-group switch, group and rate commands that write and unwrite as one undo step, the
// refusals, the type change of an assigned resource, and the peak-units table.

#include "../storage/SqlTestSupport.h"

#include "engine/IWarningNotifier.h"
#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/IRateGroup.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "storage/ComObject.h"
#include "storage/KvtUndoStack.h"
#include "storage/SqlException.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kvt::test {
namespace {

// Rows are chosen so that each test has one clear target. Group 10 is the default of resource 2
// and holds rate 100 without dates plus three dated rates. Group 11 is not a default but
// assignment 23 uses it, while group 14 is neither default nor assigned and so may be deleted.
// Resources 4 and 5 have no assignments, which lets their type change. Task 3 has an empty name,
// and assignment 22 on the milestone task 5 has no phase of its own.
const char *const kDocument = R"(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag)
  VALUES (2, 1, 1, 'Design', 'false', 'false'), (3, 1, 2, '', 'false', 'false'),
         (4, 1, 3, 'Pour', 'false', 'false'), (5, 1, 4, 'Gate', 'false', 'true'),
         (6, 1, 5, 'Review', 'false', 'false');
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag)
  VALUES (2, 'true', 'false'), (3, 'true', 'false'), (4, 'true', 'false'), (5, 'true', 'false'), (6, 'true', 'false');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, 'Ann'), (21, 1, 'Steel'), (22, 1, 'Bob'), (23, 1, 'Sand');
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Resource_Accrue_Type, Max_Units, Calendar_ID)
  VALUES (2, 1, 'Ann', 1, 3, 100, 20), (3, 2, 'Steel', 2, 3, 100, 21), (4, 3, 'Bob', 1, 3, 100, 22),
         (5, 4, 'Sand', 2, 3, 100, 23);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag)
  VALUES (10, 2, 'A', 'true'), (11, 2, 'B', 'false'), (12, 3, 'A', 'true'), (13, 4, 'A', 'true'),
         (14, 4, 'B', 'false'), (15, 5, 'A', 'true');
INSERT INTO Resource_Rates (ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, Start_Date, Finish_Date)
  VALUES (100, 10, 1, 10, 15, 5, 2, NULL, NULL),
         (101, 10, 1, 99, 99, 99, 2, '2025-01-01T00:00:00', '2025-12-31T00:00:00'),
         (102, 10, 1, 20, 25, 6, 2, '2027-01-01T00:00:00', NULL),
         (103, 10, 1, 30, 35, 7, 2, '2027-02-01T00:00:00', NULL),
         (110, 11, 1, 7, 0, 0, 2, NULL, NULL),
         (120, 12, 1, 2, 0, 1, 2, NULL, NULL),
         (130, 13, 1, 50, 60, 4, 2, NULL, NULL),
         (140, 14, 1, 40, 45, 0, 2, NULL, NULL),
         (141, 14, 2, 41, 46, 1, 3, '2027-01-01T00:00:00', '2027-06-30T00:00:00'),
         (150, 15, 1, 3, 0, 2, 2, NULL, NULL);
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units)
  VALUES (20, 2, 2, 10, 100), (21, 3, 2, 10, 100), (22, 5, 2, 10, 100), (23, 6, 2, 11, 100), (24, 4, 3, 12, 300);
-- One day of work each, so that only the flagged task is a milestone.
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Overtime_Flag, Previous_ID)
  VALUES (30, 20, 2, 28800, 28800, 2, 'false', NULL), (31, 21, 2, 28800, 28800, 2, 'false', NULL),
         (33, 23, 2, 28800, 28800, 2, 'false', NULL), (34, 24, 2, 28800, 86400, 2, 'false', NULL);
)";

// UTC keeps the moments the same in every time zone. The hour defaults to 10, so a test that
// checks a boundary at midnight has to pass 0 itself.
QDateTime at(int year, int month, int day, int hour = 10) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

// "text" of the std::logic_error fn throws; "none" when it returns.
std::string refusalOf(const std::function<void()> &fn) {
    // Only std::logic_error and its subclasses count as a refusal. Any other exception leaves this
    // helper and fails the test that called it.
    try {
        fn();
    } catch (const std::logic_error &e) {
        // The conversion to std::string copies the text, so it stays valid after the exception
        // object is gone.
        return e.what();
    }
    return "none";
}

// Stands in for the warning dialog and keeps each message as title, bar and text, so one
// comparison covers both parts. An empty list proves that no warning was raised.
struct RecordingWarnings : IWarningNotifier {
    void showWarning(const QString &title, const QString &text) override { shown << title + QLatin1Char('|') + text; }
    QStringList shown;
};

// The parameter says whether engine and storage get an undo stack. Each test therefore checks the
// database and the model in both variants and leaves the undo part out when there is no stack.
class RateEdits : public ::testing::TestWithParam<bool> {
protected:
    // The rows are committed before the engine exists, so initialize loads a complete document.
    // The signal connections, the clock and the warning receiver are in place before that call.
    void SetUp() override {
        // The stack is created in both variants, even though stack() hides it in one of them. That
        // way steps() can always be asked and has to stay 0 when the engine was given none.
        m_undoStack = std::make_unique<CKvtUndoStack>();
        m_storage = newDocument(stack());
        m_storage->BeginTransaction();
        m_storage->ExecuteScript(QString::fromLatin1(kDocument));
        m_storage->EndTransaction(true, false);
        m_engine = CHeapComObject<CScheduleEngine>::Create(nullptr, m_storage.get(), stack());
        QObject::connect(m_storage.get(), &CSqlStorage::OnStorageModified, m_engine.get(),
                         &CScheduleEngine::onDatabaseModified);
        // While a macro is open the engine holds back its project updates, and the end of the
        // macro lets them run again. Both connections are needed: without the second one, updates
        // would stay disabled after the first macro.
        QObject::connect(m_undoStack.get(), &CKvtUndoStack::onBeginMacro, m_engine.get(),
                         &CScheduleEngine::disableProjectUpdate);
        QObject::connect(m_undoStack.get(), &CKvtUndoStack::onEndMacro, m_engine.get(),
                         &CScheduleEngine::enableProjectUpdate);
        // The lambda reads m_now at every call, so a test moves the clock just by assigning the
        // field. It captures the fixture, which outlives the engine because TearDown releases the
        // engine first.
        m_engine->setWallClock([this] { return m_now; });
        m_engine->setWarningNotifier(m_warnings);
        m_engine->initialize(false);
        settle();
    }
    // The document's order: the commands on the stack refer to the engine and the storage.
    void TearDown() override {
        // Left to the language, the members would go in reverse order of declaration, with the
        // engine first and the stack last. The explicit resets turn that round, so the commands
        // are destroyed while what they refer to still exists.
        m_undoStack.reset();
        m_engine.reset();
        m_storage.reset();
    }

    bool withStack() const { return GetParam(); }
    // This is the pointer handed to storage and engine, null in the variant without undo. Tests
    // that undo use m_undoStack directly, after checking withStack().
    CKvtUndoStack *stack() const { return withStack() ? m_undoStack.get() : nullptr; }
    int steps() const { return m_undoStack->count(); }
    // Needs at least one step on the stack, since the index is the count minus one.
    QString lastText() const { return m_undoStack->text(steps() - 1); }
    // Handling one event can post another, so the queue is worked through three times before a
    // test looks at the result.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Columns are separated by a bar and rows by a semicolon, as in "10|false;11|true". A query
    // without a match gives an empty string, which is how the tests see that a row is gone.
    QString row(const QString &sql) { return rows(*m_storage, sql).join(QLatin1Char(';')); }
    // The quote() calls keep a missing date apart from text: NULL stays bare, and a stored date
    // appears in single quotes. The group comes first, so a rate that landed in the wrong group
    // would show up too.
    QString rate(int id) {
        return row(QStringLiteral("SELECT Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, "
                                  "quote(Start_Date), quote(Finish_Date) FROM Resource_Rates WHERE ID = %1")
                       .arg(id));
    }
    // The resource is looked up again at each call, so a test sees the current object after undo
    // and redo. The identifier must belong to a loaded resource, because the result of the cast is
    // dereferenced at once.
    CResource &resource(int id) { return *dynamic_cast<CResource *>(m_engine->project()->GetResource(DBOID(id))); }
    // An unknown identifier makes getRateGroup throw, so callers can use the result without a null
    // check.
    IRateGroup *group(int id) { return m_engine->getRateGroup(DBOID(id)); }

    // This start value lies in the open ranges of rates 102 and 103 and also within rate 141,
    // which ends on 2027-06-30.
    QDateTime m_now = at(2027, 3, 1);
    std::shared_ptr<RecordingWarnings> m_warnings = std::make_shared<RecordingWarnings>();
    std::unique_ptr<CKvtUndoStack> m_undoStack;
    std::shared_ptr<CSqlStorage> m_storage;
    std::shared_ptr<CScheduleEngine> m_engine;
};

TEST_P(RateEdits, TheRateInForceIsTheFirstDatedRateCoveringNowElseTheDefault) {
    // 102 (from 2027-01-01, open) and 103 (from 2027-02-01, open) both cover now: the first wins.
    EXPECT_EQ(resource(2).GetStandardRate(), 20.0);
    EXPECT_EQ(resource(2).GetOvertimeRate(), 25.0);
    EXPECT_EQ(resource(2).GetCostPerUse(), 6.0);
    m_now = at(2026, 6, 1);  // no dated rate covers it (101 ended in 2025)
    // Rate 102 starts only in 2027, so the lookup falls back to rate 100, the one without dates.
    EXPECT_EQ(resource(2).GetStandardRate(), 10.0);
    m_now = at(2025, 12, 31, 0);  // the finish moment itself is in force
    EXPECT_EQ(resource(2).GetStandardRate(), 99.0);
    m_now = at(2025, 12, 31, 1);
    // Rate 101 finishes at midnight at the start of December 31, so one hour later it no longer
    // applies. The finish is compared as a moment, not as a whole day.
    EXPECT_EQ(resource(2).GetStandardRate(), 10.0);
    // The engine's own getter follows the same rule: resource 4 has only the undated rate 130 in
    // its default group, so it gives 50 at any time.
    EXPECT_EQ(m_engine->getResourceStandardRate(DBOID(4)), 50.0);
}

TEST_P(RateEdits, ARateEditKeepsToTheRateInForceWhenItWasMade) {
    // At this clock rate 102 is in force, so the new value must go to that row, and the default
    // rate 100 has to stay as it was.
    m_engine->editResourceStandardRate(DBOID(2), 21.5);
    EXPECT_EQ(rate(102), "10|1|21.5|25|6|2|'2027-01-01T00:00:00'|NULL");
    EXPECT_EQ(rate(100), "10|1|10|15|5|2|NULL|NULL");
    EXPECT_EQ(resource(2).GetStandardRate(), 21.5);
    // A new price does not move any work, so no rescheduling is requested. The table is still
    // reported as pending, so that its change is not missed.
    EXPECT_FALSE(m_engine->needsRecalculation());
    EXPECT_TRUE(m_engine->pendingTables().contains("Resource_Rates"));
    settle();

    m_now = at(2026, 6, 1);  // later the default rate is in force; undo still means rate 102
    // With the clock in 2026 the same kind of edit now lands on rate 100, whose cost per use goes
    // from 5 to 8.
    m_engine->editResourceCostPerUse(DBOID(2), 8);
    EXPECT_EQ(rate(100), "10|1|10|15|8|2|NULL|NULL");
    m_engine->editResourceCostPerUse(DBOID(2), 8);  // equal: nothing
    if (!withStack()) {
        EXPECT_EQ(steps(), 0);
        return;
    }
    // Three edits were made but only two steps exist, which shows that the repeated value of 8 was
    // dropped.
    ASSERT_EQ(steps(), 2);
    EXPECT_EQ(m_undoStack->text(0), "Edit Resource Standard Rate");
    EXPECT_EQ(m_undoStack->text(1), "Edit Resource Cost Per Use");
    // The first undo takes back the cost on rate 100, the second the standard rate on rate 102.
    // The clock still says 2026, so a command that looked up the rate again at undo time would
    // write 20 into rate 100 instead.
    m_undoStack->undo();
    m_undoStack->undo();
    EXPECT_EQ(rate(102), "10|1|20|25|6|2|'2027-01-01T00:00:00'|NULL");
    EXPECT_EQ(rate(100), "10|1|10|15|5|2|NULL|NULL");
    // Rows and model are checked separately, because an undo that restored only the database would
    // leave the loaded rates stale.
    EXPECT_EQ(group(10)->GetRate(DBOID(102)).StandardRate, 20.0);
    EXPECT_EQ(group(10)->GetRate(DBOID(100)).CostPerUse, 5.0);
    // Only the older step is redone. The cost edit stays undone, which is why rate 100 shows a
    // cost of 5 again in the last check of this test.
    m_undoStack->redo();
    EXPECT_EQ(rate(102), "10|1|21.5|25|6|2|'2027-01-01T00:00:00'|NULL");
    EXPECT_EQ(group(10)->GetRate(DBOID(102)).StandardRate, 21.5);

    // The clock has not moved back, so this edit also goes to rate 100 and changes its overtime
    // rate from 15 to 30.
    m_engine->editResourceOvertimeRate(DBOID(2), 30);
    EXPECT_EQ(lastText(), "Edit Resource Overtime Rate");
    EXPECT_EQ(rate(100), "10|1|10|30|5|2|NULL|NULL");
}

// A switch touches two rows, clearing the flag of the old group and setting that of the new one.
// Both belong to one step, so that undo cannot leave the resource with two default groups or with
// none.
TEST_P(RateEdits, TheDefaultGroupSwitchesInOneStepAndBack) {
    m_engine->setDefaultRateGroup(DBOID(10));  // already the default: nothing
    EXPECT_EQ(steps(), 0);
    m_engine->setDefaultRateGroup(DBOID(11));
    const QString flags = "SELECT ID, Default_Flag FROM Resource_Rate_Groups WHERE Resource_ID = 2 ORDER BY ID";
    EXPECT_EQ(row(flags), "10|false;11|true");
    EXPECT_EQ(resource(2).defaultRateGroupID(), DBOID(11));
    EXPECT_TRUE(group(11)->IsDefault());
    EXPECT_FALSE(group(10)->IsDefault());
    // The rate in force is searched in the default group, so the switch alone changes it from 20
    // to 7, the value of rate 110.
    EXPECT_EQ(resource(2).GetStandardRate(), 7.0);
    if (!withStack())
        return;
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(lastText(), "Edit Default Resource Rate Group");
    m_undoStack->undo();
    EXPECT_EQ(row(flags), "10|true;11|false");
    EXPECT_EQ(resource(2).defaultRateGroupID(), DBOID(10));
    m_undoStack->redo();
    EXPECT_EQ(row(flags), "10|false;11|true");
    EXPECT_EQ(resource(2).defaultRateGroupID(), DBOID(11));
}

// A dump of all tables before and after, the step count and the model together show that a refused
// call leaves nothing behind, not even a part of its work.
TEST_P(RateEdits, RefusalsComeBeforeAnythingIsWritten) {
    const QStringList before = dumpTables(*m_storage);
    // A rate with neither start nor finish counts as a default rate, and a group may have only one
    // of those.
    CResourceRate defaultRate;
    // This rate is acceptable in itself because it has a start date, so the refusal below can only
    // come from the unknown group.
    CResourceRate dated(DBOID(), 1, 1, 1, 1, 2, at(2028, 1, 1), QDateTime());
    // The copy carries identifier 102. Passed for rate 103 it is refused as a mismatch, and passed
    // for rate 102 it is an edit without a difference.
    CResourceRate mismatched = group(10)->GetRate(DBOID(102));
    // Group 10 is both the default and in use by assignments. The message shows that the check for
    // the default comes first.
    EXPECT_EQ(refusalOf([&] { m_engine->deleteRateGroup(DBOID(10)); }), "Can`t delete default resource rate group");
    EXPECT_EQ(refusalOf([&] { m_engine->deleteRateGroup(DBOID(11)); }),
              "Can`t delete resource rate group while assignments use it");
    EXPECT_EQ(refusalOf([&] { m_engine->getRateGroup(DBOID(999)); }), "Can`t find appropriate rate group");
    EXPECT_EQ(refusalOf([&] { m_engine->addResourceRate(DBOID(999), dated); }), "Can`t find appropriate rate group");
    // Group 13 exists but belongs to resource 4, so finding the group is not enough: it must also
    // be one of the given resource's groups.
    EXPECT_EQ(refusalOf([&] { m_engine->getResourceRateGroup(DBOID(2), DBOID(13)); }),
              "Can`t find appropriate rate group for specified resource");
    EXPECT_EQ(refusalOf([&] { m_engine->addResourceRate(DBOID(10), defaultRate); }),
              "You are attempting to add default rate to rate group that already has one!");
    EXPECT_EQ(refusalOf([&] { m_engine->setResourceRate(DBOID(10), DBOID(103), mismatched); }),
              "Rate group and rate do not match");
    EXPECT_EQ(refusalOf([&] { m_engine->deleteResourceRate(DBOID(10), DBOID(100)); }), "Can`t delete default rate");
    EXPECT_EQ(refusalOf([&] { m_engine->notImplementedRateGroupOperation(DBOID(10), RateGroupRates()); }),
              "NO IMPLEMENTATION");
    m_engine->setResourceRate(DBOID(10), DBOID(102), mismatched);  // equal in all eight fields: nothing
    CResourceRate badPeriod = mismatched;
    badPeriod.Period = 9;  // the schema refuses it: rolled back, the model keeps its rate
    EXPECT_THROW(m_engine->setResourceRate(DBOID(10), DBOID(102), badPeriod), CSqlException);
    // The model takes a new value only once the row has been written, so the failed update leaves
    // period 2 in memory as well.
    EXPECT_EQ(group(10)->GetRate(DBOID(102)).Period, 2);
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(steps(), 0);
    // Rates 101, 102 and 103 are still there, so the refused addition and deletion did not touch
    // the list.
    EXPECT_EQ(group(10)->GetRates().DatedRates.size(), 3u);
}

TEST_P(RateEdits, RatesAreAddedSetAndDeletedAsOneStepEach) {
    // The identifier is left invalid because the database assigns it, and the returned copy
    // carries the assigned one. The start date makes this a dated rate, which a group may hold
    // beside its default.
    CResourceRate dated(DBOID(), 2, 70, 80, 3, 3, at(2028, 1, 1, 0), QDateTime());
    const CResourceRate added = m_engine->addResourceRate(DBOID(13), dated);
    ASSERT_TRUE(isValid(added.ID));
    const int id = added.ID.value();
    EXPECT_EQ(rate(id), "13|2|70|80|3|3|'2028-01-01T00:00:00'|NULL");
    // Compares the whole rate, so the copy handed back and the one kept in the group cannot differ
    // in any field.
    EXPECT_EQ(group(13)->GetRate(added.ID), added);

    CResourceRate changed = added;
    // The difference is far below a cent, yet it must reach the row: values are compared exactly,
    // without a tolerance.
    changed.StandardRate = 70.000001;  // any difference is written
    m_engine->setResourceRate(DBOID(13), added.ID, changed);
    EXPECT_EQ(group(13)->GetRate(added.ID).StandardRate, 70.000001);
    EXPECT_EQ(row(QStringLiteral("SELECT Standard_Rate FROM Resource_Rates WHERE ID = %1").arg(id)), "70.000001");

    // Rate 141 is the only dated rate of group 14, so the dated list becomes empty while the
    // default rate 140 remains.
    m_engine->deleteResourceRate(DBOID(14), DBOID(141));
    EXPECT_EQ(rate(141), "");
    EXPECT_TRUE(group(14)->GetRates().DatedRates.empty());
    if (!withStack())
        return;
    ASSERT_EQ(steps(), 3);
    EXPECT_EQ(m_undoStack->text(0), "Add Resource Rate");
    EXPECT_EQ(m_undoStack->text(1), "Set Resource Rate");
    EXPECT_EQ(m_undoStack->text(2), "Delete Resource Rate");

    m_undoStack->undo();  // the deleted rate comes back, row and model, under its identifier
    EXPECT_EQ(rate(141), "14|2|41|46|1|3|'2027-01-01T00:00:00'|'2027-06-30T00:00:00'");
    ASSERT_EQ(group(14)->GetRates().DatedRates.size(), 1u);
    EXPECT_EQ(group(14)->GetRates().DatedRates.front().ID, DBOID(141));
    // Takes back the setting of the rate, so the value returns from 70.000001 to the 70 it was
    // added with.
    m_undoStack->undo();
    EXPECT_EQ(rate(id), "13|2|70|80|3|3|'2028-01-01T00:00:00'|NULL");
    EXPECT_EQ(group(13)->GetRate(added.ID).StandardRate, 70.0);
    m_undoStack->undo();  // the added rate leaves database and model in one step
    EXPECT_EQ(rate(id), "");
    EXPECT_TRUE(group(13)->GetRates().DatedRates.empty());
    // The redo must use the identifier of the first addition. A fresh one would leave the later
    // steps on the stack pointing at a rate that does not exist.
    m_undoStack->redo();
    EXPECT_EQ(rate(id), "13|2|70|80|3|3|'2028-01-01T00:00:00'|NULL");
    EXPECT_EQ(group(13)->GetRates().DatedRates.size(), 1u);
}

// A group and its rates live and die together: adding the group creates its default rate in the
// same step, and deleting it removes its rates in the same step. Undo has to bring both parts back
// with their old identifiers.
TEST_P(RateEdits, GroupsAreAddedWithADefaultRateAndDeletedWithTheirRates) {
    const QStringList before = dumpTables(*m_storage);
    IRateGroup *night = m_engine->addRateGroup(DBOID(4), QStringLiteral("Night"));
    ASSERT_NE(night, nullptr);
    // Copied now, because the group is looked up by this identifier after its addition has been
    // undone.
    const DBOID id = night->GetID();
    ASSERT_TRUE(isValid(id));
    EXPECT_EQ(m_engine->getRateGroup(id), night);
    EXPECT_FALSE(night->IsDefault());
    EXPECT_EQ(row(QStringLiteral("SELECT Resource_ID, Rate_Group_Name, Default_Flag FROM Resource_Rate_Groups "
                                 "WHERE ID = %1").arg(id.value())),
              "4|Night|false");
    // The new group's default rate carries the schema's defaults.
    EXPECT_EQ(row(QStringLiteral("SELECT Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, "
                                 "quote(Start_Date), quote(Finish_Date) FROM Resource_Rates WHERE Group_ID = %1")
                      .arg(id.value())),
              "1|0|0|0|2|NULL|NULL");
    EXPECT_TRUE(isValid(night->GetRates().DefaultRate.ID));

    m_engine->editRateGroupName(id, QStringLiteral("Late"));
    EXPECT_EQ(night->GetName(), "Late");

    // Group 14 may go because it is not the default and no assignment uses it. Its rates 140 and
    // 141 must disappear with it.
    m_engine->deleteRateGroup(DBOID(14));
    EXPECT_EQ(row("SELECT count(*) FROM Resource_Rates WHERE Group_ID = 14"), "0");
    EXPECT_THROW(m_engine->getRateGroup(DBOID(14)), std::logic_error);
    // Resource 4 started with groups 13 and 14, gained one and lost one.
    EXPECT_EQ(m_engine->getResourceRateGroups(DBOID(4)).size(), 2);
    if (!withStack())
        return;
    ASSERT_EQ(steps(), 3);
    EXPECT_EQ(m_undoStack->text(0), "Add Resource Rate Group");
    EXPECT_EQ(m_undoStack->text(1), "Edit Resource Rate Group Name");
    EXPECT_EQ(m_undoStack->text(2), "Delete Resource Rate Group");
    m_undoStack->undo();
    EXPECT_EQ(rate(140), "14|1|40|45|0|2|NULL|NULL");
    EXPECT_EQ(rate(141), "14|2|41|46|1|3|'2027-01-01T00:00:00'|'2027-06-30T00:00:00'");
    EXPECT_EQ(group(14)->GetRates().DatedRates.size(), 1u);
    EXPECT_EQ(group(14)->GetName(), "B");
    // These two undo the renaming and then the addition, after which the whole database must match
    // the dump taken at the start.
    m_undoStack->undo();
    m_undoStack->undo();
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_THROW(m_engine->getRateGroup(id), std::logic_error);
    // Only the addition is redone, so the name is "Night" again and not "Late".
    m_undoStack->redo();  // the same identifiers come back
    ASSERT_NE(m_engine->getRateGroup(id), nullptr);
    EXPECT_EQ(m_engine->getRateGroup(id)->GetName(), "Night");
    // The pointer from the first addition is still used here, so the group object has to survive
    // the undo of its own addition.
    EXPECT_EQ(m_engine->getRateGroup(id)->GetRates().DefaultRate.ID, night->GetRates().DefaultRate.ID);
}

// The engine warns instead of throwing, so the caller sees no error and has to find the type
// unchanged.
TEST_P(RateEdits, AnAssignedResourceKeepsItsTypeAndTheWarningNamesItsTasks) {
    const QStringList before = dumpTables(*m_storage);
    m_engine->editResourceType(DBOID(2), EResourceType::Material);
    EXPECT_EQ(resource(2).GetType(), EResourceType::Work);
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(steps(), 0);
    ASSERT_EQ(m_warnings->shown.size(), 1);
    // Task 3 has no name, so the text falls back to its number, which is 2, and not to its
    // identifier. "Pour" is missing from the list because it is assigned to resource 3.
    EXPECT_EQ(m_warnings->shown.front(),
              "KVT|You can't change resource type, while it has an assignment.\n"
              "Unassign task(s) Design Task ID:2 Gate Review from resource first.");
}

// Clearing goes through the ordinary rate edits, so each value that really changes makes its own
// step before the one for the type.
TEST_P(RateEdits, MaterialToWorkClearsTheRatesInForceFirst) {
    m_engine->editResourceType(DBOID(5), EResourceType::Work);
    EXPECT_EQ(resource(5).GetType(), EResourceType::Work);
    // The standard rate went from 3 to 0 and the cost per use from 2 to 0. The overtime rate was
    // already 0, so its edit left no step.
    EXPECT_EQ(rate(150), "15|1|0|0|0|2|NULL|NULL");
    EXPECT_EQ(row("SELECT Resource_Type FROM Resources WHERE ID = 5"), "1");
    m_engine->editResourceType(DBOID(4), EResourceType::Material);  // work to material touches no rate
    EXPECT_EQ(rate(130), "13|1|50|60|4|2|NULL|NULL");
    EXPECT_TRUE(m_warnings->shown.isEmpty());
    if (!withStack())
        return;
    // Two rate edits and one type change for resource 5, then one type change for resource 4.
    ASSERT_EQ(steps(), 4);
    EXPECT_EQ(m_undoStack->text(0), "Edit Resource Standard Rate");
    EXPECT_EQ(m_undoStack->text(1), "Edit Resource Cost Per Use");
    EXPECT_EQ(m_undoStack->text(2), "Edit Resource Type");
    EXPECT_EQ(m_undoStack->text(3), "Edit Resource Type");
}

// --- peak units --------------------------------------------------------------------------------

struct PeakCase {
    const char *name;
    int resource;                                             // whose assignments get the phases
    // The hours all fall on 2027-03-01. The assignment's units come from the loaded document.
    std::vector<std::tuple<int, int, int, ETimePhaseType>> phases;  // assignment, start hour, finish hour, type
    // Work resources are measured in percent, materials in plain units, so the 300 of assignment
    // 24 count as 3.
    double expected;
};

TEST_P(RateEdits, PeakUnitsTable) {
    // Phases add up only while they truly overlap: 8 to 12 and 10 to 14 give 100 + 100 = 200, but
    // a phase that starts as another ends adds nothing. Gaps, empty phases and milestone tasks
    // count as 0. In the chain, assignments 20, 21 and 23 all run from 11 to 12, which gives 300,
    // and the two joined phases of assignment 20 count once.
    const std::vector<PeakCase> cases = {
        {"overlapping", 2, {{20, 8, 12, ETimePhaseType::RemainingWork}, {21, 10, 14, ETimePhaseType::RemainingWork}}, 200},
        {"touching", 2, {{20, 8, 12, ETimePhaseType::ActualWork}, {21, 12, 16, ETimePhaseType::RemainingWork}}, 100},
        {"split gap", 2, {{20, 8, 12, ETimePhaseType::RemainingWork}, {21, 9, 11, ETimePhaseType::Gap}}, 100},
        {"milestone", 2, {{22, 8, 12, ETimePhaseType::RemainingWork}}, 0},
        {"empty phase", 2, {{20, 8, 8, ETimePhaseType::RemainingWork}}, 0},
        {"chain and overlap", 2,
         {{20, 8, 10, ETimePhaseType::ActualWork}, {20, 10, 12, ETimePhaseType::RemainingWork},
          {21, 11, 13, ETimePhaseType::RemainingWork}, {23, 11, 12, ETimePhaseType::RemainingWork}}, 300},
        {"material", 3, {{24, 8, 12, ETimePhaseType::RemainingWork}}, 3},
        {"no assignments", 4, {}, 0},
    };
    for (const PeakCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every assignment is cleared, not only those of this case, so that neither loaded phases
        // nor those of the previous row add to the peak. The list may hold null entries.
        for (IAssignment *assignment : m_engine->project()->assignments().objects())
            if (assignment)
                assignment->GetTimePhases().clear();
        for (const auto &[assignment, start, finish, type] : c.phases) {
            // The phases go straight into the model, since the peak is calculated from memory and
            // no row is needed.
            auto phase = std::make_shared<TimePhase>();
            phase->timeType = type;
            phase->start = at(2027, 3, 1, start);
            phase->finish = at(2027, 3, 1, finish);
            m_engine->project()->GetAssignment(DBOID(assignment))->GetTimePhases().push_back(phase);
        }
        EXPECT_DOUBLE_EQ(m_engine->getResourcePeakUnits(DBOID(c.resource)), c.expected);
    }
}

// Bool() runs each test without and with the stack, and the lambda gives the two runs readable
// names in the report.
INSTANTIATE_TEST_SUITE_P(UndoStack, RateEdits, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test
