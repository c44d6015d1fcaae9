// A milestone after a task sits where that task finishes, however the milestone was made: its
// Duration typed as 0, its Milestone mark set, a milestone record pasted, a milestone of a project
// XML file imported, or a plan stored with a milestone that still held its work opened. Each case
// is checked against itself: the milestone's dates, early and late dates and slack agree with one
// another and with its predecessor, the project finishes where the work does, a milestone holds no
// work, and a fresh load of the plan (and kvt-tool's schedule of the saved file) shows the same.

#include "LiveDocumentFixture.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "commands/UndoStackMacroGuard.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "pluginhost/ProjectXmlTool.h"
#include "views/sheet/clipboard/RecordPaste.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using kvt::test::LiveDocument;

// Standard calendar: weekdays 09:00-13:00 and 14:00-18:00; 4 January 2027 is a Monday.
QDateTime milestoneAt(int day, int hour) { return QDateTime(QDate(2027, 1, day), QTime(hour, 0), Qt::UTC); }

constexpr e_ColumnType kDurationField = 24;
constexpr e_ColumnType kMilestoneField = 4102;

enum class Made { TypedZero, Marked, Pasted, Imported, StoredWithWork };

const char *madeName(Made made) {
    switch (made) {
    case Made::TypedZero: return "Duration typed as 0";
    case Made::Marked: return "Milestone mark set";
    case Made::Pasted: return "milestone record pasted";
    case Made::Imported: return "project XML milestone imported";
    case Made::StoredWithWork: return "plan stored with the milestone's work opened";
    }
    return "";
}

// The plan as project XML: A (a day from Monday 09:00), B a milestone after A, and with a
// successor C (a day) after B.
QString milestonePlanXml(bool successor) {
    const auto task = [](int uid, const char *name, const char *duration, const QString &extra) {
        return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>%2</Name><OutlineNumber>%1</OutlineNumber>"
                              "<OutlineLevel>1</OutlineLevel><Duration>%3</Duration>%4</Task>")
            .arg(uid)
            .arg(QLatin1String(name), QLatin1String(duration), extra);
    };
    const auto after = [](int uid) {
        return QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID><Type>1</Type></PredecessorLink>")
            .arg(uid);
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Name>Milestone</Name><Tasks>");
    xml += task(1, "A", "PT8H0M0S",
                QStringLiteral("<Start>2027-01-04T09:00:00</Start><ConstraintType>4</ConstraintType>"
                               "<ConstraintDate>2027-01-04T09:00:00</ConstraintDate>"));
    xml += task(2, "B", "PT0H0M0S", QStringLiteral("<Milestone>1</Milestone>") + after(1));
    if (successor)
        xml += task(3, "C", "PT8H0M0S", after(2));
    return xml + QStringLiteral("</Tasks></Project>\n");
}

void linkAfter(LiveDocument &d, int predecessor, int successor) {
    d.engine().addTaskPredecessors(d.id(successor), {TaskLink(d.id(predecessor), d.id(successor))});
}

// The plan of milestonePlanXml, B made a milestone the given way. `stored` is where the document
// is saved and opened again.
void buildMilestonePlan(LiveDocument &d, Made made, bool successor, const QString &stored) {
    if (made == Made::Imported) {
        IETool::ProjectXmlTool(&d.engine(), nullptr).importFromText(milestonePlanXml(successor));
        d.settle();
        return;
    }
    if (made == Made::Pasted) {
        // B a copied milestone: a record of no duration with the mark, pasted after A.
        d.addTasks(1);
        CTaskRecord record;
        record.name = QStringLiteral("B");
        record.milestone = true;
        record.durationSeconds = 0;
        ASSERT_EQ(pasteTaskRecords(*d.document, {record}, 2), 1);
        if (successor) {
            ITask *c = d.engine().addTask(-1);
            d.engine().editTaskName(c->GetID(), QStringLiteral("C"));
            d.engine().editTaskDuration(c->GetID(), Duration(8 * 3600), false);
        }
        d.settle();
    } else {
        d.addTasks(successor ? 3 : 2);
    }
    d.engine().editTaskConstraintType(d.id(1), ETaskConstraintType::StartNoEarlierThan);
    d.engine().editTaskConstraintDate(d.id(1), milestoneAt(4, 9));
    linkAfter(d, 1, 2);
    if (successor)
        linkAfter(d, 2, 3);
    d.settle();
    CFieldDocumentAdapter fields(d.document.get());
    switch (made) {
    case Made::TypedZero:
        setTaskFieldValue(kDurationField, d.task(2), &fields, QStringLiteral("0"));
        break;
    case Made::Marked:
        setTaskFieldValue(kMilestoneField, d.task(2), &fields, true);
        break;
    case Made::StoredWithWork:
        // What a plan holds whose milestone kept the day of work it had before it was made one.
        d.namedTransaction(QStringLiteral("UPDATE Tasks SET Milestone_Flag = 'true' WHERE ID = %1;").arg(d.id(2).value()));
        d.settle();
        d.document->Save(stored);
        d.open(stored);
        return;
    case Made::Pasted:
    case Made::Imported:
        break;
    }
    d.settle();
}

// B against itself and its neighbours.
void expectMilestoneAtPredecessorFinish(LiveDocument &d, bool successor, bool workGone) {
    const ICalendar &calendar = *d.project().GetProjectCalendar();
    const ITask &a = *d.task(1);
    const ITask &b = *d.task(2);
    ASSERT_TRUE(b.IsMilestone());
    EXPECT_EQ(a.GetFinish(), milestoneAt(4, 18));
    EXPECT_EQ(b.GetStart(), a.GetFinish());
    EXPECT_EQ(b.GetFinish(), b.GetStart());
    EXPECT_EQ(b.GetEarlyStart(), b.GetStart());
    EXPECT_EQ(b.GetEarlyFinish(), b.GetStart());
    EXPECT_EQ(b.GetLateStart(), b.GetLateFinish());
    EXPECT_FALSE(b.GetLateStart() < b.GetEarlyStart()) << b.GetLateStart().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(b.GetTotalSlack(), calendar.workTimeBetween(b.GetEarlyStart(), b.GetLateStart()));
    EXPECT_EQ(b.GetTotalSlack(), Duration(0));
    EXPECT_TRUE(b.IsCritical());
    // The project ends where its work ends: at A's finish, or with C on the next working day.
    const ITask &summary = *d.project().GetTaskByNumber(0);
    if (successor) {
        const ITask &c = *d.task(3);
        EXPECT_EQ(c.GetStart(), milestoneAt(5, 9));
        EXPECT_EQ(c.GetFinish(), milestoneAt(5, 18));
        EXPECT_EQ(summary.GetFinish(), c.GetFinish());
    } else {
        EXPECT_EQ(summary.GetFinish(), a.GetFinish());
        EXPECT_EQ(b.GetLateFinish(), b.GetFinish());
    }
    EXPECT_EQ(d.task(2)->GetWork(), Duration(0));
    for (const IAssignment *assignment : b.GetAssignments()) {
        EXPECT_EQ(assignment->GetWork(), Duration(0));
        if (workGone)
            EXPECT_EQ(assignment->GetTotalDuration(), Duration(0));
    }
}

TEST(MilestonePlacement, AMilestoneSitsAtItsPredecessorsFinishHoweverItWasMade) {
    for (const Made made : {Made::TypedZero, Made::Marked, Made::Pasted, Made::Imported, Made::StoredWithWork}) {
        for (const bool successor : {false, true}) {
            SCOPED_TRACE(std::string(madeName(made)) + (successor ? ", before a successor" : ", last"));
            kvt::test::TempDir dir;
            LiveDocument d;
            buildMilestonePlan(d, made, successor, dir.file(QStringLiteral("milestone.kvt")));
            // Opening a plan writes nothing: the work it stored stays stored, shown as none.
            expectMilestoneAtPredecessorFinish(d, successor, made != Made::StoredWithWork);
            d.expectEqualsFreshLoad();
            // The plan saved and opened again.
            const QString saved = dir.file(QStringLiteral("saved.kvt"));
            d.document->Save(saved);
            d.open(saved);
            expectMilestoneAtPredecessorFinish(d, successor, made != Made::StoredWithWork);
        }
    }
}

// Undoing the edit that made the milestone gives the task its day of work back.
TEST(MilestonePlacement, UndoingTheMilestoneGivesItsWorkBack) {
    for (const Made made : {Made::TypedZero, Made::Marked}) {
        SCOPED_TRACE(madeName(made));
        LiveDocument d;
        buildMilestonePlan(d, made, true, QString());
        ASSERT_TRUE(d.task(2)->IsMilestone());
        d.undoStack().undo();
        d.settle();
        const ITask &b = *d.task(2);
        EXPECT_FALSE(b.IsMilestone());
        EXPECT_EQ(b.GetDuration(), Duration(8 * 3600));
        EXPECT_EQ(b.GetStart(), milestoneAt(5, 9));
        EXPECT_EQ(b.GetFinish(), milestoneAt(5, 18));
        EXPECT_EQ(d.task(3)->GetStart(), milestoneAt(6, 9));
        d.expectEqualsFreshLoad();
        d.undoStack().redo();
        d.settle();
        expectMilestoneAtPredecessorFinish(d, true, true);
        d.expectEqualsFreshLoad();
    }
}

// Typing 0 again into a milestone that a plan stored with its work clears that work: the 0 typed
// is what the assignment then holds.
TEST(MilestonePlacement, ZeroTypedIntoAStoredMilestoneClearsItsWork) {
    kvt::test::TempDir dir;
    LiveDocument d;
    buildMilestonePlan(d, Made::StoredWithWork, false, dir.file(QStringLiteral("stored.kvt")));
    ASSERT_GT(d.task(2)->GetAssignments().value(0)->GetTotalDuration(), Duration(0));
    CFieldDocumentAdapter fields(d.document.get());
    setTaskFieldValue(kDurationField, d.task(2), &fields, QStringLiteral("0"));
    d.settle();
    expectMilestoneAtPredecessorFinish(d, false, true);
    d.expectEqualsFreshLoad();
}

// kvt-tool's schedule of a saved plan whose milestone kept its work shows it at its predecessor's
// finish, with late dates and slack that agree.
TEST(MilestonePlacement, KvtToolSchedulesAStoredMilestoneAtItsPredecessorsFinish) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("stored.kvt"));
    {
        LiveDocument d;
        buildMilestonePlan(d, Made::StoredWithWork, true, path);
    }
    const kvt::test::ToolRun run = kvt::test::runTool({QStringLiteral("schedule"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList b;
    for (const QString &line : run.out.split(QLatin1Char('\n')))
        if (const QStringList fields = line.split(QLatin1Char('\t')); fields.size() == 13 && fields.at(2) == "B")
            b = fields;
    ASSERT_EQ(b.size(), 13) << run.out.toStdString();
    // start, finish, early start, early finish; total slack (minutes), critical
    EXPECT_EQ(b.mid(4, 4), QStringList(4, QStringLiteral("2027-01-04T18:00:00")));
    EXPECT_EQ(b.at(8), b.at(9));
    EXPECT_GE(b.at(8), b.at(4));
    EXPECT_EQ(b.at(10), QStringLiteral("0"));
    EXPECT_EQ(b.at(12), QStringLiteral("1"));
}

}  // namespace
