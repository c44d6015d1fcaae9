// Field editing on a real document: resource-list texts, dependency texts and Link/Unlink Tasks
// write the database and the model through the engine, each as one undo step.

#include "TaskEditFixture.h"

#include "fields/FieldServices.h"
#include "fields/IFieldEditDocument.h"
#include "fields/ResourceAssignText.h"
#include "fields/ResourceFieldAccess.h"
#include "fields/ResourceNamesText.h"
#include "fields/TaskFieldEditing.h"
#include "fields/TaskLinking.h"
#include "model/IResource.h"
#include "storage/NotSupportedException.h"

#include <QLocale>

using namespace kvt::test;

namespace {

// Adapts the fixture to the document interface that the edit functions take. It hands out the
// fixture's own project, configuration, undo stack and engine, so an edit made through the
// document and a check made through the fixture look at the same objects. It keeps only a
// reference, so the fixture must outlive it.
class CFixtureDocument : public IFieldEditDocument {
public:
    explicit CFixtureDocument(TaskEditFixture &fixture) : m_f(fixture) {}
    IProject *GetProject() const override { return &m_f.project(); }
    IConfig *GetConfig() const override { return m_f.config.get(); }
    QString GetName() const override { return QStringLiteral("Plan"); }
    QUndoStack *GetUndoStack() const override { return &m_f.undoStack; }
    IScheduleEngine *GetScheduleEngine() const override { return m_f.engine.get(); }
    IDocument *GetDocument() const override { return nullptr; }

private:
    TaskEditFixture &m_f;
};

// The fixture's engine with a stand-in for adding a calendar while the engine does not offer it
// (a new resource gets its own calendar): the Calendars row, a standard week and seven day
// calendars that use the base, in one notifying storage step.
class FieldEditEngine : public CScheduleEngine {
public:
    using CScheduleEngine::CScheduleEngine;
    // Asks the real engine first, so the inserts below run only when it throws
    // CNotSupportedException; another exception passes through to the caller.
    ICalendar *addCalendar(const QString &name, const DBOID &baseCalendar) override {
        try {
            return CScheduleEngine::addCalendar(name, baseCalendar);
        } catch (const CNotSupportedException &) {
        }
        // One calendar, one work week and seven days make nine inserts in a single transaction.
        CSqlStorageTransaction transaction(storage(), QStringLiteral("Add Calendar"));
        CSqlQueryPtr query =
            storage()->GetQuery(QStringLiteral("INSERT INTO Calendars (Base_Calendar_ID, Name) VALUES (:base, :name);"));
        query->bindValue("base", baseCalendar.value());
        query->bindValue("name", name);
        query->execute();
        // The row ID must be read before the query is used for the next insert, because
        // lastInsertRowId then gives the newer row. The calendar ID goes into the week, and the
        // week ID into the days.
        const int calendar = int(query->lastInsertRowId());
        query->prepare(QStringLiteral("INSERT INTO Work_Weeks (Calendar_ID) VALUES (:calendar);"));
        query->bindValue("calendar", calendar);
        query->execute();
        const int week = int(query->lastInsertRowId());
        for (int day = 1; day <= 7; ++day) {
            query->prepare(
                QStringLiteral("INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (:week, 1, :day);"));
            query->bindValue("week", week);
            query->bindValue("day", day);
            query->execute();
        }
        transaction.commit(true);
        // The model is asked for the new calendar by its row ID, so this has to come after the
        // notifying commit.
        return project()->GetCalendar(DBOID(calendar));
    }
};

// TaskEditFixture::start with that engine.
void startWithCalendarStandIn(TaskEditFixture &f) {
    f.engine = CHeapComObject<FieldEditEngine>::Create(f.config.get(), f.storage.get(), &f.undoStack);
    QObject::connect(f.storage.get(), &CSqlStorage::OnStorageModified, f.engine.get(), &CScheduleEngine::onDatabaseModified);
    // The two macro connections belong together: project updates are switched off when an undo
    // macro begins and on again when it ends. Without the second one they would stay off after the
    // first macro.
    QObject::connect(&f.undoStack, &CKvtUndoStack::onBeginMacro, f.engine.get(), &CScheduleEngine::disableProjectUpdate);
    QObject::connect(&f.undoStack, &CKvtUndoStack::onEndMacro, f.engine.get(), &CScheduleEngine::enableProjectUpdate);
    f.engine->initialize(false);
    TaskEditFixture::settle();
}

// Tasks 2 to 5 (numbers 1 to 4) with the placeholder resource; resources Ann, Bob, Cid, Mat.
class FieldEditingDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale is process-wide. US English fixes the decimal point used in texts
        // such as "2.5 t", and TearDown sets the C locale for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (int id = 2; id <= 5; ++id)
            f.addTask(id);
        startWithCalendarStandIn(f);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Reads the stored rows, not the model, as "predecessor>successor" in order of row ID. The
    // values are task IDs, one above the task numbers: a link from number 1 to number 3 shows as
    // "2>4".
    QStringList links() {
        return rows(*f.storage, QStringLiteral("SELECT printf('%d>%d', Predecessor_Task_ID, Successor_Task_ID) "
                                               "FROM Tasks_Linkage ORDER BY ID"));
    }

    // Must stay declared before document, which is built from it; members are destroyed in reverse
    // order, so the document also goes first.
    TaskEditFixture f;
    CFixtureDocument document{f};
};

TEST_F(FieldEditingDocumentTest, ResourceNamesTextAssignsAndUndoes) {
    // Work resources carry a percentage and the material an amount with its label. Bob is typed
    // without units and is expected to read back without them.
    assignResourcesFromText(f.task(2), QStringLiteral("Ann [50%];Bob;Mat [2.5 t]"), &document);
    f.settle();
    EXPECT_EQ(resourceNamesText(f.task(2), true), QStringLiteral("Ann [50%];Bob;Mat [2.5 t]"));
    EXPECT_EQ(f.storedAssignments(2).size(), 3);
    EXPECT_EQ(f.project().GetResource(DBOID(5))->GetMaterialLabel(), QStringLiteral("t"));
    ASSERT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), QStringLiteral("Assign Resource(s)"));

    // The text is the whole list, not an addition: Ann and Mat lose their assignments and Bob's
    // changes to 75%.
    assignResourcesFromText(f.task(2), QStringLiteral("Bob [75%]"), &document);
    f.settle();
    EXPECT_EQ(resourceNamesText(f.task(2), true), QStringLiteral("Bob [75%]"));
    EXPECT_EQ(f.storedAssignments(2), f.assignments(2));

    // Two edits made two steps, so two undos lead back to the placeholder assignment, in the
    // database as well as in the model.
    f.undoStack.undo();
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.storedAssignments(2), QStringList({QStringLiteral("1:100")}));
    EXPECT_EQ(f.assignments(2), QStringList({QStringLiteral("1:100")}));
}

// (A new material resource needs the resource type edit, which the engine does not offer yet; the
// field tests cover that path on fakes.)
TEST_F(FieldEditingDocumentTest, UnknownNamesBecomeNewResources) {
    assignResourcesFromText(f.task(3), QStringLiteral("Helper;Ann [50%]"), &document);
    f.settle();
    IResource *helper = f.project().FindResourceByName(QStringLiteral("Helper"));
    // Stops the test here when the resource is missing, since the next line dereferences the
    // pointer.
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->GetType(), EResourceType::Work);
    // Helper was typed first but Ann is expected first, so the order of the typed text is not
    // kept.
    EXPECT_EQ(resourceNamesText(f.task(3), true), QStringLiteral("Ann [50%];Helper"));
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Resources WHERE Resource_Name = 'Helper'")), 1);
    // Creating the resource and assigning it share one step, so a single undo must take away the
    // assignments, the model object and the Resources row.
    ASSERT_EQ(f.undoStack.count(), 1);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.project().FindResourceByName(QStringLiteral("Helper")), nullptr);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Resources WHERE Resource_Name = 'Helper'")), 0);
    EXPECT_EQ(f.storedAssignments(3), QStringList({QStringLiteral("1:100")}));
}

TEST_F(FieldEditingDocumentTest, DependencyTextsWriteLinks) {
    // Field 4136 takes predecessors as task numbers, with blanks around the text ignored. Numbers
    // 1 and 2 are IDs 2 and 3, hence "2>4" and "3>4".
    setTaskFieldValue(4136, f.task(4), &document, QStringLiteral(" 1;2 "));
    f.settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("2>4"), QStringLiteral("3>4")}));
    // Field 4137 is the same from the successor side: numbers 3 and 4 are IDs 4 and 5. The link
    // 2>4 already exists, so only 2>5 is added and the total is three.
    setTaskFieldValue(4137, f.task(2), &document, QStringLiteral("3;4"));
    f.settle();
    EXPECT_EQ(links().size(), 3);
    EXPECT_TRUE(links().contains(QStringLiteral("2>5")));
    // An empty text removes the links that lead into task 4 and leaves 2>5, which leads elsewhere.
    setTaskFieldValue(4136, f.task(4), &document, QString());
    f.settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("2>5")}));
    // No task has number 9, so the edit throws, and the links must be the same afterwards.
    EXPECT_THROW(setTaskFieldValue(4136, f.task(4), &document, QStringLiteral("9")), std::logic_error);
    EXPECT_EQ(links(), QStringList({QStringLiteral("2>5")}));
}

TEST_F(FieldEditingDocumentTest, LinkAndUnlinkTasksAreOneStepEach) {
    // Takes task numbers and chains them in list order, not sorted: 4, 2, 3 are IDs 5, 3, 4, which
    // gives 5>3 and then 3>4.
    linkTasks(&document, QList<int>{4, 2, 3});
    f.settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("5>3"), QStringLiteral("3>4")}));
    ASSERT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), QStringLiteral("Link Tasks"));

    // Unlinking takes IDs where linking took numbers. Both ends of each link are in the list, so
    // both links go in one step and one undo returns them.
    unlinkTasks(&document, QList<DBOID>{DBOID(3), DBOID(4), DBOID(5)});
    f.settle();
    EXPECT_TRUE(links().isEmpty());
    EXPECT_TRUE(f.project().GetTaskLinks().isEmpty());
    EXPECT_EQ(f.undoStack.count(), 2);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(links().size(), 2);
}

}  // namespace

namespace {

// Records the warnings field edits show, for its lifetime.
class CWarningsSeen : public IFieldServices {
public:
    // Registers itself as the global services object. The destructor sets null instead of an
    // earlier object, so two of these must not overlap.
    CWarningsSeen() { setFieldServices(this); }
    ~CWarningsSeen() override { setFieldServices(nullptr); }
    void showWarningMessage(const QString &text) override { warnings << text; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return Qt::NoModifier; }
    QStringList warnings;
};

}  // namespace

// An actual finish before the actual start (or a start after the finish) is refused with a word and
// stores nothing: a document holding such a pair is refused when it is opened again.
TEST_F(FieldEditingDocumentTest, ActualDatesOutOfOrderAreRefusedAndNotStored) {
    CWarningsSeen seen;
    const QString stored = QStringLiteral("SELECT Actual_Start || '|' || Actual_Finish FROM Tasks WHERE ID = 3");
    setTaskFieldValue(4147, f.task(3), &document, QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC));
    setTaskFieldValue(4148, f.task(3), &document, QDateTime(QDate(2026, 3, 12), QTime(17, 0), Qt::UTC));
    f.settle();
    // Taken once the valid pair has settled, so the later comparison does not depend on how dates
    // are stored.
    const QStringList before = rows(*f.storage, stored);
    const int steps = f.undoStack.count();
    EXPECT_TRUE(seen.warnings.isEmpty()) << seen.warnings.join('\n').toStdString();

    // 9 March lies before the stored start of 10 March, and the 13 March start below lies after
    // the stored finish of 12 March. Each edit breaks the order from one side, and the warnings
    // are expected in that sequence.
    setTaskFieldValue(4148, f.task(3), &document, QDateTime(QDate(2026, 3, 9), QTime(17, 0), Qt::UTC));
    setTaskFieldValue(4147, f.task(3), &document, QDateTime(QDate(2026, 3, 13), QTime(8, 0), Qt::UTC));
    f.settle();
    EXPECT_EQ(seen.warnings, QStringList({QStringLiteral("The actual finish cannot be before the actual start."),
                                          QStringLiteral("The actual start cannot be after the actual finish.")}));
    EXPECT_EQ(rows(*f.storage, stored), before);
    // A refused edit must not leave an empty undo step behind either.
    EXPECT_EQ(f.undoStack.count(), steps);
}
