// The user's guide's first plan, followed on the main window step by step in its order, with the
// keys and clicks it names: tasks typed with Return, durations typed the same way, a run of tasks
// indented and then linked with Ctrl+F2, a resource typed into Resource Names, the plan saved with
// Ctrl+S, its pages previewed, printed with Ctrl+P and saved as PDF, and every step undone with
// Ctrl+Z and redone with Ctrl+Shift+Z. Each step ends as the guide says; the guide's reason for
// indenting first (a summary task is never linked to its own subtasks) holds as it tells it.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "tests/print/PrintFakes.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUndoStack>

using namespace kvt::test;

namespace {

constexpr int kResourceNamesColumn = 0x102A;  // the Resource Names field

// The pages of a PDF file as pdfinfo counts them; -1 without pdfinfo.
int pdfPages(const QString &path) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return -1;
    QProcess info;
    info.start(pdfinfo, {path});
    if (!info.waitForFinished(60000))
        return -2;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -3;
}

class GuideFirstPlan : public ::testing::Test {
protected:
    void SetUp() override { IPrintUi::setInstance(&printUi); }
    void TearDown() override { IPrintUi::setInstance(nullptr); }

    QStringList boxTexts() const {
        QStringList texts;
        for (const CMessageBoxRequest &box : session.boxes.shown())
            texts << box.text;
        return texts;
    }

    FakePrintUi printUi;
    PlanSession session;
};

TEST_F(GuideFirstPlan, EveryStepWorksInTheGuidesOrder) {
    // 1. A new document in the Gantt view.
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    const int duration = session.columnOf(ColumnType::Duration);
    const int resources = session.columnOf(kResourceNamesColumn);
    ASSERT_GE(name, 0);
    ASSERT_GE(duration, 0);
    ASSERT_GE(resources, 0);

    // 2. Names typed from the first Task Name cell down with Return, then the durations the same way.
    const QStringList names{"House", "Dig", "Walls", "Roof", "Keys"};
    session.typeInto(1, name, names[0]);
    for (int row = 1; row < names.size(); ++row)
        session.typeHere(names[row]);
    ASSERT_EQ(session.project().GetLastTaskNumber(), 5) << session.planRows().join(' ').toStdString();
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(session.task(number)->GetName(), names[number - 1]);
    const QStringList durations{"3", "3", "2w", "16h", "0"};
    session.typeInto(1, duration, durations[0]);
    for (int row = 1; row < durations.size(); ++row)
        session.typeHere(durations[row]);
    EXPECT_EQ(session.task(2)->GetDuration().value(), 3 * 8 * 3600);
    EXPECT_EQ(session.task(3)->GetDuration().value(), 2 * 5 * 8 * 3600);
    EXPECT_EQ(session.task(4)->GetDuration().value(), 16 * 3600);
    EXPECT_TRUE(session.task(5)->IsMilestone());
    EXPECT_EQ(session.disagreement(), "");

    // 3. A run of tasks selected with a click on a row's number and Shift+Down, then indented from
    //    the menu: they become subtasks of the row above.
    session.clickRowHeader(2);
    for (int step = 0; step < 3; ++step)
        session.key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    EXPECT_TRUE(session.task(1)->IsSummary());
    for (int number = 2; number <= 5; ++number)
        EXPECT_EQ(session.task(number)->GetOutlineLevel(), 2) << number;
    EXPECT_EQ(boxTexts(), QStringList());
    // The subtasks selected the same way (Shift+click this time) and linked with Ctrl+F2, finish to
    // start in their order: every successor starts after its predecessor.
    session.clickRowHeader(2);
    session.clickRowHeader(5, Qt::ShiftModifier);
    session.key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(boxTexts(), QStringList());
    for (int number = 3; number <= 5; ++number) {
        const QList<TaskLink *> &links = session.task(number)->GetPredecessors();
        ASSERT_EQ(links.size(), 1) << number;
        EXPECT_EQ(links[0]->PredecessorID, session.task(number - 1)->GetID()) << number;
        EXPECT_GE(session.task(number)->GetStart(), session.task(number - 1)->GetFinish()) << number;
    }
    EXPECT_EQ(session.task(1)->GetFinish(), session.task(5)->GetFinish());
    EXPECT_EQ(session.disagreement(), "");

    // Why the guide indents first: the summary task and its subtasks are linked without the
    // subtasks, saying so, and a task indented under the task it is linked to is refused.
    session.clickRowHeader(1);
    session.clickRowHeader(2, Qt::ShiftModifier);
    session.key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(boxTexts(), QStringList{"Summary task cannot be linked to one of its subtasks."});
    EXPECT_TRUE(session.task(1)->GetPredecessors().isEmpty());
    EXPECT_TRUE(session.task(1)->GetSuccessors().isEmpty());
    session.clickRowHeader(3);
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts()[1].contains("You have entered parent/child relationship that creates a cycle"))
        << boxTexts()[1].toStdString();
    EXPECT_EQ(session.task(3)->GetOutlineLevel(), 2);

    // 4. A name typed into a task's Resource Names cell: the resource is made and assigned.
    session.typeInto(3, resources, QStringLiteral("Ann"));
    IResource *ann = nullptr;
    for (IResource *resource : session.project().GetResourcesList())
        if (resource && resource->GetName() == QStringLiteral("Ann"))
            ann = resource;
    ASSERT_NE(ann, nullptr);
    bool assigned = false;
    for (IAssignment *assignment : session.task(3)->GetAssignments())
        assigned = assigned || assignment->GetResourceID() == ann->GetID();
    EXPECT_TRUE(assigned);

    // 5. Ctrl+S asks where to save the new document and writes the program's own file.
    const QStringList planned = PlanSession::planText(session.project());
    const QString saved = session.dir.file(QStringLiteral("first-plan.kvt"));
    session.files->answers << saved;
    session.key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("copy.kvt"))), "");

    // 6. File > Print Preview shows the pages; Ctrl+P prints them, without a printer to a PDF file;
    //    Save As with the file type PDF writes the same printout.
    int previewPages = 0;
    printUi.onDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("dlgPrintPreview")) {
            previewPages = session.window().printTarget()->pageCount();
            return int(QDialog::Rejected);
        }
        // The print dialog's OK, as the user presses it.
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (ok)
            ok->click();
        return dialog.result();
    };
    ASSERT_TRUE(session.trigger("action_File_PrintPreview"));
    EXPECT_GT(previewPages, 0);
    const QString printed = session.dir.file(QStringLiteral("printed.pdf"));
    printUi.answer = printed;
    session.key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printUi.dialogs, (QStringList{"dlgPrintPreview", "printDialog"}));
    ASSERT_TRUE(QFileInfo::exists(printed)) << printUi.warnings.join('\n').toStdString();
    const QString exported = session.dir.file(QStringLiteral("exported.pdf"));
    session.files->answers << exported;
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    ASSERT_TRUE(QFileInfo::exists(exported)) << printUi.warnings.join('\n').toStdString();
    const int pages = pdfPages(printed);
    if (pages != -1) {
        EXPECT_EQ(pages, previewPages);
        EXPECT_EQ(pdfPages(exported), pages);
    }

    // Ctrl+Z undoes each step, Ctrl+Shift+Z redoes it.
    const int steps = session.undoStack().index();
    ASSERT_GT(steps, 0);
    for (int undo = 0; undo < steps; ++undo)
        session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.project().GetLastTaskNumber(), 0);
    for (int redo = 0; redo < steps; ++redo)
        session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(PlanSession::planText(session.project()), planned);
    EXPECT_EQ(session.disagreement(), "");
}

}  // namespace
