// What a user types into the main window is what the plan records: a value typed into a cell
// that was not being edited replaces the cell's text, Save As completes a name typed without an
// extension, predecessor lists take commas. Each step is checked in the sheet, the chart and a
// fresh load of the saved file.

#include <gtest/gtest.h>

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QFileInfo>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

constexpr int kWorkDay = 8 * 3600;
constexpr e_ColumnType kPredecessorsField = 4136;

class EnteredValuesSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.newPlan()); }

    int nameColumn() const { return session.columnOf(ColumnType::Name); }
    int durationColumn() const { return session.columnOf(ColumnType::Duration); }
    QString shownDuration(int row) const {
        return session.sheet()->model()->index(row, durationColumn()).data().toString();
    }
    QStringList predecessorNumbers(int number) const {
        QStringList numbers;
        for (const TaskLink *link : session.task(number)->GetPredecessors())
            numbers << QString::number(session.project().GetTask(link->PredecessorID)->GetNumber());
        numbers.sort();
        return numbers;
    }
    std::string shownMessages() const {
        QStringList texts;
        for (const auto &box : session.boxes.shown())
            texts << box.text;
        return texts.join(QLatin1Char('|')).toStdString();
    }

    PlanSession session;
};

TEST_F(EnteredValuesSession, ADurationTypedAfterTabReplacesTheCellsText) {
    session.typeInto(1, nameColumn(), QStringLiteral("Alpha"), Qt::Key_Tab);
    ASSERT_EQ(session.sheet()->currentIndex().column(), durationColumn());
    session.typeHere(QStringLiteral("4d"), Qt::Key_Return);
    ASSERT_TRUE(session.task(1));
    EXPECT_EQ(session.task(1)->GetName(), QStringLiteral("Alpha"));
    EXPECT_EQ(session.task(1)->GetDuration().value(), 4 * kWorkDay) << shownDuration(1).toStdString();
    EXPECT_FALSE(session.task(1)->IsEstimated());
    EXPECT_TRUE(shownDuration(1).startsWith(QStringLiteral("4 "))) << shownDuration(1).toStdString();
    EXPECT_EQ(session.disagreement(), "");

    // A click on the duration of a task that exists, then keys: the typed value replaces it.
    session.typeInto(1, durationColumn(), QStringLiteral("2"));
    EXPECT_EQ(session.task(1)->GetDuration().value(), 2 * kWorkDay) << shownDuration(1).toStdString();
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("typed.kvt"))), "");
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
}

TEST_F(EnteredValuesSession, SaveAsWithoutAnExtensionSavesTheChosenFileType) {
    session.typeInto(1, nameColumn(), QStringLiteral("Alpha"));
    // Ctrl+S on a new plan asks for a name: the user types "plan1" with the plan type chosen.
    session.files->answers << session.dir.file(QStringLiteral("plan1"));
    session.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
    const QString saved = session.dir.file(QStringLiteral("plan1.kvt"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(QFileInfo::exists(session.dir.file(QStringLiteral("plan1"))));
    EXPECT_FALSE(session.child()->isWindowModified());
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(saved, QString());
    EXPECT_EQ(PlanSession::planText(*fresh->GetProject()), PlanSession::planText(session.project()));

    // A name that already ends with an offered type keeps it.
    session.files->answers << session.dir.file(QStringLiteral("plan3.KVT"));
    session.action("action_File_SaveAs")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
    EXPECT_TRUE(QFileInfo::exists(session.dir.file(QStringLiteral("plan3.KVT"))));
    EXPECT_FALSE(QFileInfo::exists(session.dir.file(QStringLiteral("plan3.KVT.kvt"))));
}

TEST_F(EnteredValuesSession, APredecessorListTakesCommasAsSemicolons) {
    for (const char *name : {"One", "Two", "Three", "Four", "Five"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, nameColumn(), QString::fromLatin1(name));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 5);
    const int predecessors = session.columnOf(kPredecessorsField);
    ASSERT_GE(predecessors, 0) << "the Gantt sheet shows no Predecessors column";

    session.typeInto(5, predecessors, QStringLiteral("3,4"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
    EXPECT_EQ(predecessorNumbers(5), (QStringList{"3", "4"}));
    session.typeInto(2, predecessors, QStringLiteral("1"));
    session.typeInto(3, predecessors, QStringLiteral("1, 2"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << shownMessages();
    EXPECT_EQ(predecessorNumbers(3), (QStringList{"1", "2"}));
    EXPECT_EQ(session.sheet()->model()->index(3, predecessors).data().toString(), QStringLiteral("1;2"));
    EXPECT_GE(session.task(5)->GetStart(), session.task(3)->GetFinish());
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("links.kvt"))), "");
}

}  // namespace
