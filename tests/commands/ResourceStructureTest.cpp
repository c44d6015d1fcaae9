// Adding, inserting, moving and deleting resources: the new resource's calendar, rate group and
// rate; one undo step per operation that restores the document exactly (the calendar included);
// the identifiers a redo keeps; refusals that change nothing; the placeholder resource kept.

#include "StructureFixture.h"

#include "commands/MoveResourceToCmd.h"
#include "model/IAssignment.h"
#include "model/IRateGroup.h"
#include "model/Resource.h"
#include "storage/SqlException.h"

#include <QPointer>

namespace kvt::test {
namespace {

// Helpers that compare resource numbers in the model with those in the database, since every
// structural edit has to change both in the same way.
class ResourceStructure : public StructureFixture {
protected:
    // Gives null for a number that no resource has, which the tests use to recognise gaps.
    IResource *byNumber(int number) { return m_engine->project()->GetResourceByNumber(number); }
    // Number -> resource identifier, as the model holds them.
    std::map<int, int> modelNumbers() {
        // The placeholder is part of the list as number 0 with identifier 1, so the map is not
        // empty even in a new document.
        std::map<int, int> numbers;
        for (IResource *resource : m_engine->project()->GetResourcesList())
            numbers[resource->GetNumber()] = resource->GetID().value();
        return numbers;
    }
    // Has the same form as modelNumbers(), so the two maps can be compared directly.
    std::map<int, int> storedNumbers() {
        std::map<int, int> numbers;
        for (const QString &row : rows(*m_storage, QStringLiteral("SELECT Resource_Number, ID FROM Resources")))
            numbers[row.section('|', 0, 0).toInt()] = row.section('|', 1, 1).toInt();
        return numbers;
    }
    // Returns the message of the std::logic_error that the operation throws. The text for a call
    // that was accepted is in brackets, so it cannot be taken for a real message.
    QString refusal(const std::function<void()> &operation) {
        try {
            operation();
        } catch (const std::logic_error &error) {
            return QString::fromStdString(error.what());
        }
        return QStringLiteral("(not refused)");
    }
};

TEST_P(ResourceStructure, TheFirstResourceOfANewDocumentComesWithItsCalendarGroupAndRate) {
    const QStringList before = dump();
    const int stepsBefore = steps();
    QSignalSpy added(m_engine.get(), &CScheduleEngine::onResourceAdded);
    QSignalSpy deleted(m_engine.get(), &CScheduleEngine::onResourceDeleted);

    // With -1 the resource goes to the end of the list. Only the placeholder exists, with number
    // 0, so the new one gets number 1.
    IResource *resource = m_engine->addResource(-1);
    settle();
    const int id = resource->GetID().value();
    EXPECT_EQ(resource->GetNumber(), 1);
    EXPECT_EQ(byNumber(1), resource);
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT Resource_Number, Resource_Name, Resource_Type, "
                                              "Resource_Accrue_Type, Max_Units, External_ID FROM Resources "
                                              "WHERE ID = %1").arg(id)),
              QStringList{"1|NULL|1|3|100|NULL"});
    const int calendar = resource->GetCalendarID().value();
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT Base_Calendar_ID, Name FROM Calendars WHERE ID = %1")
                                   .arg(calendar)),
              QStringList{"1|NULL"}) << "unnamed, derived from the project calendar";
    // The flag may be stored as a word or as a digit, so both spellings are accepted. The count of
    // 7 stands for one entry per weekday.
    EXPECT_EQ(scalar(*m_storage, QStringLiteral("SELECT count(*) FROM Day_Calendars JOIN Work_Weeks ON "
                                                "Work_Weeks.ID = Work_Week_ID WHERE Calendar_ID = %1 AND "
                                                "lower(Use_Base) IN ('true', '1')").arg(calendar)).toInt(), 7)
        << "every day of the new calendar's week follows its base calendar";
    EXPECT_NE(m_engine->project()->GetCalendar(DBOID(calendar)), nullptr);

    const IRateGroup *group = resource->GetDefaultRateGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "A");
    EXPECT_EQ(group->GetResourceID(), resource->GetID());
    const CResourceRate &rate = group->GetRates().DefaultRate;
    EXPECT_TRUE(isValid(rate.ID));
    EXPECT_TRUE(group->GetRates().DatedRates.empty());
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT Rate_Group_Name, Default_Flag FROM Resource_Rate_Groups "
                                              "WHERE Resource_ID = %1").arg(id)),
              QStringList{"A|true"});
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, "
                                              "Cost_Per_Use, Period, Start_Date, Finish_Date FROM Resource_Rates "
                                              "WHERE Group_ID = %1").arg(group->GetID().value())),
              QStringList{QStringLiteral("%1|%2|1|0|0|0|2|NULL|NULL").arg(rate.ID.value()).arg(group->GetID().value())});
    // The signal carries the resource's number. It cannot be the identifier, because identifier 1
    // belongs to the placeholder.
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().first().toInt(), 1);
    if (!withStack())
        return;

    // Calendar, group, rate and resource are several rows but one step, so a single undo removes
    // them together.
    ASSERT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(m_undoStack->text(steps() - 1), "Add Resource");
    const QStringList after = dump();
    // Copied before the undo, so the later checks compare with the original identifiers and not
    // with whatever the group holds by then.
    const DBOID groupId = group->GetID(), rateId = rate.ID;
    for (int round = 0; round < 2; ++round) {
        m_undoStack->undo();
        settle();
        EXPECT_EQ(dump(), before) << "no resource, group, rate or calendar row is left";
        EXPECT_EQ(byNumber(1), nullptr);
        EXPECT_EQ(m_engine->project()->GetCalendar(DBOID(calendar)), nullptr);
        // Each undo of the addition reports one deletion.
        EXPECT_EQ(deleted.size(), round + 1);
        m_undoStack->redo();
        settle();
        EXPECT_EQ(dump(), after);
        EXPECT_EQ(byNumber(1), resource) << "the same object comes back";
        EXPECT_EQ(resource->GetID().value(), id);
        EXPECT_EQ(resource->GetDefaultRateGroup()->GetID(), groupId);
        EXPECT_EQ(resource->GetDefaultRateGroup()->GetRates().DefaultRate.ID, rateId);
        // The first addition counts as one, and each redo reports another, so two are expected
        // after the first round.
        EXPECT_EQ(added.size(), round + 2);
    }
}

TEST_P(ResourceStructure, InsertingShiftsTheResourcesAboveFromTheTopDown) {
    // Gives the numbers 1 to 5 to five resources.
    for (int i = 0; i < 5; ++i)
        m_engine->addResource(-1);
    settle();
    const std::map<int, int> numbers = modelNumbers();
    const QStringList before = dump();
    const int stepsBefore = steps();

    // Number 3 is taken, so the resources with numbers 3, 4 and 5 have to make room first.
    IResource *inserted = m_engine->insertResource(3);
    settle();
    EXPECT_EQ(inserted->GetNumber(), 3);
    for (int number = 3; number <= 5; ++number)
        EXPECT_EQ(modelNumbers().at(number + 1), numbers.at(number));
    EXPECT_EQ(modelNumbers().at(0), 1) << "the placeholder keeps number 0";
    // The moves must reach the rows as well as the objects, otherwise the numbers would differ
    // after the next load.
    EXPECT_EQ(modelNumbers(), storedNumbers());
    if (!withStack())
        return;
    // Three moves and one addition. Inserting is not gathered into one step, unlike adding or
    // deleting.
    ASSERT_EQ(steps(), stepsBefore + 4);
    // The moves run 5 to 6, 4 to 5 and 3 to 4. Each number is free by the time it is needed. Going
    // upwards, the move from 3 to 4 would meet a number still in use, which the database refuses.
    for (int i = 0; i < 3; ++i) {
        const auto *move = dynamic_cast<const CMoveResourceToCmd *>(m_undoStack->command(stepsBefore + i));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->text(), "Move Resource");
        EXPECT_EQ(move->oldNumber(), 5 - i);
        EXPECT_EQ(move->newNumber(), 6 - i);
    }
    EXPECT_EQ(m_undoStack->text(stepsBefore + 3), "Add Resource");
    // Goes back over all four steps in one call.
    m_undoStack->setIndex(stepsBefore);
    settle();
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(modelNumbers(), numbers);
}

TEST_P(ResourceStructure, MovingRenumbersOneResource) {
    const DBOID id = m_engine->addResource(-1)->GetID();
    settle();
    const int stepsBefore = steps();
    // The resource already has number 1, so the call makes no step.
    m_engine->moveResource(id, 1);
    EXPECT_EQ(steps(), stepsBefore);
    // Numbers need not be continuous: a resource may move to any free number, and the ones it
    // skips stay unused.
    m_engine->moveResource(id, 9);
    EXPECT_EQ(byNumber(9)->GetID(), id);
    EXPECT_EQ(byNumber(1), nullptr);
    // The last number is the highest in use, not the count of resources.
    EXPECT_EQ(m_engine->project()->GetLastResourceNumber(), 9);
    EXPECT_FALSE(m_engine->needsRecalculation());
    if (withStack()) {
        EXPECT_EQ(m_undoStack->text(steps() - 1), "Move Resource");
        m_undoStack->undo();
        EXPECT_EQ(byNumber(1)->GetID(), id);
    }
    // Checked in both variants, after the undo with a stack and after the move without one.
    EXPECT_EQ(modelNumbers(), storedNumbers());
}

// The numbers 1 and 5 are in use and 2 to 4 are free, so each call below fails for one reason
// only.
TEST_P(ResourceStructure, RefusalsChangeNothing) {
    m_engine->addResource(-1);
    m_engine->addResource(5);
    settle();
    const QStringList before = dump();
    const int stepsBefore = steps();

    EXPECT_EQ(refusal([&] { m_engine->addResource(5); }), "Resource being added already exists!");
    // Number 0 is always taken by the placeholder.
    EXPECT_EQ(refusal([&] { m_engine->addResource(0); }), "Resource being added already exists!");
    EXPECT_EQ(refusal([&] { m_engine->deleteResource(DBOID(1)); }), "Can`t delete 'UNASSIGNED' resource");
    EXPECT_NE(refusal([&] { m_engine->insertResource(0); }), "(not refused)") << "the placeholder keeps number 0";
    EXPECT_NE(refusal([&] { m_engine->insertResource(-4); }), "(not refused)");
    EXPECT_NE(refusal([&] { m_engine->deleteResource(DBOID(999)); }), "(not refused)");
    // Unlike the calls above, this one is stopped by the database and therefore ends in
    // CSqlException.
    EXPECT_THROW(m_engine->moveResource(byNumber(1)->GetID(), 5), CSqlException) << "number 5 is taken";
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(byNumber(0)->GetID(), DBOID(1));
}

// The two tasks cover both outcomes. The first has only the resource that is deleted, the second
// also has another one, so just the first needs the placeholder in its place.
TEST_P(ResourceStructure, DeletingUnassignsTheResourceFirstAndOneUndoBringsAllBack) {
    ITask *first = m_engine->addTask(-1);
    ITask *second = m_engine->addTask(-1);
    IResource *kept = m_engine->addResource(-1);
    IResource *resource = m_engine->addResource(-1);
    const DBOID id = resource->GetID();
    m_engine->assignResourceWithUnits(first->GetID(), id, "n", 50.0, true);
    m_engine->assignResourceWithUnits(second->GetID(), kept->GetID(), QString(), 100.0, true);
    m_engine->assignResourceWithUnits(second->GetID(), id, QString(), 25.0, true);
    settle();
    const QStringList before = dump();
    const int stepsBefore = steps();
    // Kept as a value, because the group can no longer be reached once its resource is deleted.
    const DBOID group = resource->GetDefaultRateGroup()->GetID();

    m_engine->deleteResource(id);
    settle();
    EXPECT_THROW(m_engine->project()->GetResource(id), std::logic_error);
    EXPECT_THROW(m_engine->project()->GetRateGroup(group), std::logic_error);
    EXPECT_EQ(scalar(*m_storage, QStringLiteral("SELECT count(*) FROM Resource_Rate_Groups WHERE Resource_ID = %1")
                                     .arg(id.value())).toInt(), 0);
    ASSERT_EQ(m_engine->getTaskAssignments(first->GetID()).size(), 1);
    EXPECT_EQ(m_engine->getTaskAssignments(first->GetID()).first()->GetResourceID(), DBOID(1))
        << "the task falls back to the placeholder";
    // No placeholder is added here, because the task still has a real resource.
    ASSERT_EQ(m_engine->getTaskAssignments(second->GetID()).size(), 1);
    EXPECT_EQ(m_engine->getTaskAssignments(second->GetID()).first()->GetResourceID(), kept->GetID());
    EXPECT_EQ(byNumber(2), nullptr) << "the number stays a gap";
    if (!withStack())
        return;
    // Removing the assignments, the rate group and the resource is one step, so a single undo
    // restores them all.
    ASSERT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(m_undoStack->text(steps() - 1), "Delete Resource");
    m_undoStack->undo();
    settle();
    EXPECT_EQ(dump(), before);
    // Fetched again by its identifier, which must be the same as before the deletion.
    IResource *back = m_engine->project()->GetResource(id);
    EXPECT_EQ(back->GetNumber(), 2);
    EXPECT_EQ(back->GetDefaultRateGroup()->GetID(), group);
    // Both tasks have the resource again, and the dump above also covers the units of 50 and 25.
    EXPECT_EQ(m_engine->getResourceAssignments(id).size(), 2);
    EXPECT_NE(m_engine->getAssignment(first->GetID(), id), nullptr);
}

TEST_P(ResourceStructure, TheObjectsOfAnUndoneAdditionLiveAsLongAsTheEngine) {
    if (!withStack())
        GTEST_SKIP() << "without an undo stack nothing is undone";
    // A QPointer turns null when its object is destroyed, so the test can ask about the resource's
    // lifetime without touching freed memory.
    QPointer<CResource> resource = dynamic_cast<CResource *>(m_engine->addResource(-1));
    settle();
    m_undoStack->undo();
    settle();
    // Clearing the stack destroys the undone command. If the command owned the resource, the
    // resource would be gone here.
    m_undoStack->clear();
    ASSERT_FALSE(resource.isNull()) << "views may still hold it";
    // Releasing the engine has to free the resource as well, or each undone addition would leak an
    // object.
    m_engine.reset();
    EXPECT_TRUE(resource.isNull());
}

// Runs each test first with and then without an undo stack.
INSTANTIATE_TEST_SUITE_P(UndoStack, ResourceStructure, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithStack" : "WithoutStack"; });

}  // namespace
}  // namespace kvt::test
