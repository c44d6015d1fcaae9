// Resource field edits: every Resources column writes its row, sets the resource, makes one named
// undo step that never asks for rescheduling; undo and redo alternate; equal values leave no
// trace; refused values and unknown resources change nothing.

#include "CommandsFixture.h"

#include "commands/EditValueText.h"
#include "model/Resource.h"
#include "storage/SqlException.h"

#include <functional>

namespace kvt::test {
namespace {

// One row per column of the Resources table. Values of different types are all compared as stored
// text, so a single loop can check text, numbers, enumerations and identifiers.
struct ResourceCase {
    const char *column;
    // Works through the engine's interface and a resource identifier, the same way in which
    // callers outside the tests make the edit.
    std::function<void(IScheduleEngine &, const DBOID &)> edit;  // sets the new value
    std::function<QString(CResource &)> model;                   // the resource's value as stored text
    QString expected;                                            // the stored text after the edit
    QString undoText;
};

// Builds the model reader of a row from a pointer to a data member, so that a plain field needs no
// lambda of its own. The type T is deduced from the field.
template <class T>
std::function<QString(CResource &)> member(T CResource::Fields::*field) {
    // The pointer to the member is captured by value and applied to whichever resource is passed
    // in, so the reader does not depend on a particular object.
    return [field](CResource &resource) { return editValueText(resource.fields().*field); };
}

using F = CResource::Fields;

std::vector<ResourceCase> resourceCases() {
    // Some values carry apostrophes, percent signs and markers such as %1 on purpose: they break
    // if SQL quoting is missed or if QString::arg replaces something inside the user's text. Each
    // new value must differ from the one the fixture stores, otherwise the edit would count as
    // equal and make no step. Enumerations are expected as their stored number, for example "2"
    // for Material.
    return {
        {"Calendar_ID", [](IScheduleEngine &e, const DBOID &r) { e.editResourceCalendar(r, DBOID(21)); },
         [](CResource &r) { return editValueText(r.GetCalendarID()); }, "21", "Edit Resource Calendar"},
        {"Resource_Name", [](IScheduleEngine &e, const DBOID &r) { e.editResourceName(r, "O'Neil 100% %1 %3"); },
         member(&F::name), "O'Neil 100% %1 %3", "Edit Resource Name"},
        {"Resource_Initials", [](IScheduleEngine &e, const DBOID &r) { e.editResourceInitials(r, "ON"); },
         member(&F::initials), "ON", "Edit Resource Initials"},
        {"Resource_MaterialLabel", [](IScheduleEngine &e, const DBOID &r) { e.editResourceMaterialLabel(r, "kg"); },
         member(&F::materialLabel), "kg", "Edit Resource Material Label"},
        {"Resource_Email", [](IScheduleEngine &e, const DBOID &r) { e.editResourceEmail(r, "a@b.c"); },
         member(&F::email), "a@b.c", "Edit Resource Email"},
        {"Resource_Department", [](IScheduleEngine &e, const DBOID &r) { e.editResourceDepartment(r, "R&D"); },
         member(&F::department), "R&D", "Edit Resource Department"},
        {"Resource_Role", [](IScheduleEngine &e, const DBOID &r) { e.editResourceRole(r, "Lead"); },
         member(&F::role), "Lead", "Edit Resource Role"},
        {"Resource_JobTitle", [](IScheduleEngine &e, const DBOID &r) { e.editResourceJobTitle(r, "Eng"); },
         member(&F::jobTitle), "Eng", "Edit Resource JobTitle"},
        {"Resource_Group", [](IScheduleEngine &e, const DBOID &r) { e.editResourceGroup(r, "Crew"); },
         member(&F::group), "Crew", "Edit Resource Group"},
        {"Resource_Code", [](IScheduleEngine &e, const DBOID &r) { e.editResourceCode(r, "C-1"); },
         member(&F::code), "C-1", "Edit Resource Code"},
        {"Resource_Notes", [](IScheduleEngine &e, const DBOID &r) { e.editResourceNotes(r, "n'otes"); },
         member(&F::notes), "n'otes", "Edit Resource Notes"},
        {"Resource_Hyperlink", [](IScheduleEngine &e, const DBOID &r) { e.editResourceHyperlink(r, "site"); },
         member(&F::hyperlink), "site", "Edit Resource Hyperlink"},
        {"Resource_Address", [](IScheduleEngine &e, const DBOID &r) { e.editResourceHyperlinkAddress(r, "http://x/"); },
         member(&F::hyperlinkAddress), "http://x/", "Edit Resource Hyperlink Address"},
        {"Resource_SubAddress", [](IScheduleEngine &e, const DBOID &r) { e.editResourceHyperlinkSubaddress(r, "#a"); },
         member(&F::hyperlinkSubAddress), "#a", "Edit Resource Hyperlink Subaddress"},
        {"Resource_Type", [](IScheduleEngine &e, const DBOID &r) { e.editResourceType(r, EResourceType::Material); },
         member(&F::type), "2", "Edit Resource Type"},
        {"Resource_Accrue_Type",
         [](IScheduleEngine &e, const DBOID &r) { e.editResourceAccrueType(r, EAccrueAtType::End); },
         member(&F::accrueAt), "2", "Edit Resource Accrue At Type"},
        {"Max_Units", [](IScheduleEngine &e, const DBOID &r) { e.editResourceMaxUnits(r, 150.5); },
         member(&F::maxUnits), "150.5", "Edit Resource Max. Units"},
        {"External_ID", [](IScheduleEngine &e, const DBOID &r) { e.editResourceExternalId(r, DBOID(42)); },
         member(&F::externalId), "42", "Edit Resource External Id"},
        {"External_Path", [](IScheduleEngine &e, const DBOID &r) { e.editResourceExternalPath(r, "/p/o'k.kvt"); },
         member(&F::externalPath), "/p/o'k.kvt", "Edit Resource External Path"},
    };
}

// Adds one known resource to the common fixture. The tests edit it through the engine and compare
// its row with the object in memory.
class ResourceEdits : public CommandsFixture {
protected:
    // The base class has to run first, because storage and engine are used right after it.
    void SetUp() override {
        CommandsFixture::SetUp();
        m_storage->BeginTransaction();
        // The text columns start as empty strings and External_ID as NULL. Calendar 21 exists only
        // as the target of the calendar edit, since a calendar that does not exist is refused.
        m_storage->ExecuteScript(QStringLiteral(
            "INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, 'Ann'), (21, 1, 'Other');"
            "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Initials, Resource_MaterialLabel, "
            "Resource_Email, Resource_Role, Resource_Department, Resource_JobTitle, Resource_Group, Resource_Code, "
            "Resource_Notes, Resource_Hyperlink, Resource_Address, Resource_SubAddress, Resource_Type, "
            "Resource_Accrue_Type, Max_Units, Calendar_ID, External_ID, External_Path) VALUES (2, 1, '', '', '', '', "
            "'', '', '', '', '', '', '', '', '', 1, 3, 100, 20, NULL, '');"));
        m_storage->EndTransaction(true, false);
        settle();
        CResourcesContainer &resources = m_engine->project()->resources();
        m_resource = dynamic_cast<CResource *>(resources.findById(DBOID(2)));
        // The row was written past the engine, so the project may not have an object for it yet.
        // In that case one is built here with the same identifier, calendar and number as the row.
        if (!m_resource) {
            CResource::Fields fields;
            // Row and object must give the same text before the first edit, and the test of all
            // columns asserts that. This field is therefore set by hand to fit the stored NULL.
            fields.externalId = DBOID(0);
            m_resource = new CResource(&resources, m_engine.get(), DBOID(2), DBOID(20), 1, fields);
            resources.add(m_resource);
        }
        m_engine->markProjectModified(true);
        // Delivers what the preparation has queued, so that a test does not count its signals or
        // flags as its own.
        settle();
    }

    // Always reads the row with identifier 2, the one m_resource stands for.
    QString storedResource(const QString &column) { return stored(2, column, QStringLiteral("Resources")); }

    CResource *m_resource = nullptr;
};

// The cases run one after another on the same resource and their edits stay in place, so each one
// reads its own starting value instead of relying on the fixture's.
TEST_P(ResourceEdits, EachColumnWritesItsRowSetsTheResourceAndUndoes) {
    for (const ResourceCase &c : resourceCases()) {
        SCOPED_TRACE(c.column);
        const QString before = c.model(*m_resource);
        // A guard for the rest of the case: if row and object already differed here, the checks
        // after undo would say nothing about the command.
        ASSERT_EQ(storedResource(c.column), before);
        const int stepsBefore = steps();

        c.edit(*m_engine, m_resource->GetID());
        EXPECT_EQ(storedResource(c.column), c.expected);
        EXPECT_EQ(c.model(*m_resource), c.expected);
        // Only another calendar moves the resource's work.
        EXPECT_EQ(m_engine->needsRecalculation(), std::string(c.column) == "Calendar_ID");
        EXPECT_TRUE(m_engine->pendingTables().contains("Resources"));
        // Events are handled between the cases because the calendar edit, the first row, asks for
        // a recalculation. That request has to be gone before the next case, which expects none.
        settle();

        if (!withStack()) {
            EXPECT_EQ(steps(), 0);
            // Without a stack there is nothing to undo, but the remaining columns must still be
            // checked.
            continue;
        }
        ASSERT_EQ(steps(), stepsBefore + 1);
        EXPECT_EQ(m_undoStack->text(steps() - 1), c.undoText);
        // The second round shows that a redone command can be undone again, so it must not use up
        // or overwrite its old value the first time.
        for (int round = 0; round < 2; ++round) {
            m_undoStack->undo();
            EXPECT_EQ(storedResource(c.column), before);
            EXPECT_EQ(c.model(*m_resource), before);
            settle();
            m_undoStack->redo();
            EXPECT_EQ(storedResource(c.column), c.expected);
            EXPECT_EQ(c.model(*m_resource), c.expected);
            settle();
        }
    }
}

// No trace means three things here: no step on the stack, no new row in the undo log and no signal
// that the project was modified.
TEST_P(ResourceEdits, AnEqualValueLeavesNoTrace) {
    const DBOID id = m_resource->GetID();
    QSignalSpy modified(m_engine.get(), &CScheduleEngine::onProjectModified);
    for (const ResourceCase &c : resourceCases()) {
        c.edit(*m_engine, id);  // the first call changes the value, the second must not
        // Signals of the first edit may still be queued. They are delivered before the spy is
        // cleared, otherwise they would be blamed on the second edit.
        settle();
        const int after = steps();
        const qlonglong logAfter = undoLogRows();
        modified.clear();
        c.edit(*m_engine, id);
        settle();
        EXPECT_EQ(steps(), after) << c.column;
        EXPECT_EQ(undoLogRows(), logAfter) << c.column;
        EXPECT_EQ(modified.count(), 0) << c.column;
    }
    // Replaces "n'otes" by an empty text, so the next call compares a null string with an empty
    // one.
    m_engine->editResourceNotes(id, QStringLiteral(""));
    const qlonglong logBefore = undoLogRows();
    m_engine->editResourceNotes(id, QString());  // null and empty text are equal
    EXPECT_EQ(undoLogRows(), logBefore);
    m_engine->editResourceName(id, "o'neil 100% %1 %3");  // another letter case is a change
    // This holds in both variants, so the log in the database grows with a real change even when
    // there is no undo stack.
    EXPECT_GT(undoLogRows(), logBefore);
    EXPECT_EQ(m_resource->GetName(), "o'neil 100% %1 %3");
}

// Two kinds of refusal are covered. The database rejects a value that breaks its rules with
// CSqlException, and the engine reports a resource it cannot find with std::logic_error.
TEST_P(ResourceEdits, ARefusedUpdateOrAnUnknownResourceChangesNothing) {
    const DBOID id = m_resource->GetID();
    const QStringList before = dumpTables(*m_storage);
    const int stepsBefore = steps();
    // The number 9 is not an accepted accrual type. The cast sends it through the typed interface
    // so that the database has to refuse it.
    EXPECT_THROW(m_engine->editResourceAccrueType(id, static_cast<EAccrueAtType>(9)), CSqlException);
    EXPECT_THROW(m_engine->editResourceCalendar(id, DBOID(999)), CSqlException);
    EXPECT_THROW(m_engine->editResourceName(DBOID(999), "x"), std::logic_error);
    EXPECT_THROW(m_engine->editResourceName(DBOID(), "x"), std::logic_error);
    EXPECT_EQ(dumpTables(*m_storage), before);
    // The object must still hold its old values too, because a setter that ran before the failed
    // update would leave memory and row apart.
    EXPECT_EQ(m_resource->GetAccrueAt(), EAccrueAtType::Prorated);
    EXPECT_EQ(m_resource->GetCalendarID(), DBOID(20));
    EXPECT_EQ(steps(), stepsBefore);
    m_engine->editResourceName(id, "Ann");  // the stack and the storage still work afterwards
    EXPECT_EQ(storedResource("Resource_Name"), "Ann");
}

// Runs each test once without and once with an undo stack.
INSTANTIATE_TEST_SUITE_P(UndoStack, ResourceEdits, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test
