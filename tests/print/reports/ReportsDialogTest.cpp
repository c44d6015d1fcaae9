// The Reports dialog and the Select Resource dialog driven headless on real plans: the tree and
// its pictures, a preview of every report (and one written to PDF from the preview), a group
// item, a cancelled ToDo List choice, and a second preview after an edit of the plan.

#include "PrintFakes.h"
#include "ReportsFixture.h"

#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/PrintableObjRender.h"
#include "print/reports/ReportCatalogue.h"
#include "print/reports/ReportsDialog.h"
#include "print/reports/ResourceSelectDialog.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

using namespace kvt::test;
using namespace reports;

namespace {

// Drives the dialog through its own widgets while a fake print UI stands in for the dialogs it
// would open. A test imports a plan, calls open(), selects an item with choose() and clicks the
// button; the UI hook set in SetUp() then records a page count and the report text, so equal
// indexes in previews and texts belong to the same dialog. The plan has to come before open(),
// because the dialog is built on document(). A report that first asks for a resource also needs
// answerResource() before the click.
class ReportsDialogTest : public ReportsTest {
protected:
    void SetUp() override {
        // This registers a member of the fixture as the shared instance, so TearDown() has to take
        // it out again before the member is destroyed.
        IPrintUi::setInstance(&ui);
        // Every preview is looked at as it opens: its page count and the report's text.
        ui.onDialog = [this](QDialog &dialog) {
            // A dialog of another type is recorded as -1, which keeps previews and texts the same
            // length.
            auto *preview = qobject_cast<CPrintPreviewDlgEx *>(&dialog);
            previews << (preview ? preview->pageCount() : -1);
            // The text is copied while the dialog is up, so an entry keeps its content when a
            // later preview refills the document.
            texts << (reportsDialog
                          ? reportsDialog->CPrintableTextDocument::document()->toPlainText()
                          : QString());
            // Runs after the recording and before the dialog is answered, so a test can work with
            // the report while its preview counts as open.
            if (onPreview) onPreview(dialog);
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        // The dialog goes first, as it was built over the document that ReportsTest::TearDown()
        // releases.
        reportsDialog.reset();
        IPrintUi::setInstance(nullptr);
        ReportsTest::TearDown();
    }
    void open() { reportsDialog = std::make_unique<CReportsDialog>(nullptr, document()); }
    // A failed assertion here leaves choose() and not the calling test, which then goes on with
    // the earlier selection.
    void choose(const QUuid &id) {
        QTreeWidgetItem *item = reportsDialog->itemOf(id);
        ASSERT_NE(item, nullptr);
        reportsDialog->tree()->setCurrentItem(item);
    }
    // Answers the next Select Resource dialog: the resource of the name, or Cancel for none.
    void answerResource(const QString &name) {
        // The choice dialog blocks inside the click, so the answer is queued beforehand and fires
        // once an event loop runs. Call this directly before the click: events processed earlier
        // would use up the answer with no dialog to receive it. The name is captured by value
        // because the caller's string may be a temporary.
        QTimer::singleShot(0, [name] {
            auto *dialog = qobject_cast<CResourseSelectDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (name.isEmpty()) {
                dialog->buttonBox()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            // findText() gives -1 for an unknown name, which clears the selection, so the name has
            // to be one the box lists.
            dialog->comboBox()->setCurrentIndex(dialog->comboBox()->findText(name));
            dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
    }

    FakePrintUi ui;
    MessageBoxRecorder boxes;
    std::unique_ptr<CReportsDialog> reportsDialog;
    QList<int> previews;
    QStringList texts;
    // Optional; an empty function is skipped by the hook.
    std::function<void(QDialog &)> onPreview;
};

TEST_F(ReportsDialogTest, EveryReportItemShowsItsNameAndPictureAndPreviewsItsReport) {
    // The macro has to stand in the test body itself, since GTEST_SKIP returns from the function
    // it is used in.
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    open();
    CReportsDialog &dialog = *reportsDialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reports"));
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.currentReportId(), kProjectInfo);  // selected at the start
    EXPECT_EQ(dialog.infoLabel()->text(), QStringLiteral("Report: Project Info"));
    QStringList groups;
    for (int i = 0; i < 4; ++i) {
        // Each group becomes name, colon and child count, so one joined string checks names, order
        // and sizes: 4 + 3 + 3 + 2 makes 12 reports.
        groups << dialog.tree()->topLevelItem(i)->text(0) + QLatin1Char(':') +
                      QString::number(dialog.tree()->topLevelItem(i)->childCount());
        EXPECT_TRUE(dialog.tree()->topLevelItem(i)->isExpanded());
    }
    EXPECT_EQ(groups.join(' '),
              QStringLiteral("General:4 Present Activities:3 Assignments:3 Costs:2"));

    IResource *resource = nullptr;
    // Without a break the last match wins. The resource needs an assignment because the checks
    // below look for its name in one report and its first task in another.
    for (IResource *candidate : project().GetResourcesList())
        if (candidate && candidate->GetID() != DBOID(1) && !candidate->GetAssignments().isEmpty())
            resource = candidate;
    ASSERT_NE(resource, nullptr);
    for (const ReportEntry &entry : reportCatalogue()) {
        SCOPED_TRACE(entry.name);
        choose(entry.id);
        EXPECT_EQ(dialog.currentReportId(), entry.id);
        EXPECT_EQ(dialog.infoLabel()->text(),
                  QStringLiteral("Report: ") + QLatin1String(entry.name));
        EXPECT_FALSE(dialog.pictureLabel()->pixmap().isNull());
        EXPECT_TRUE(dialog.printButton()->isEnabled());
        // Queued for this one report; with the others no choice dialog is expected, and a queued
        // answer would find nothing to press.
        if (entry.id == kToDoList) answerResource(resource->GetName());
        const qsizetype before = previews.size();
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        // Asserted rather than expected, as last() below needs an entry and must not read the one
        // of the previous report.
        ASSERT_EQ(previews.size(), before + 1);
        EXPECT_GE(previews.last(), 1);
        EXPECT_TRUE(texts.last().startsWith(QStringLiteral("unnamed")));
        if (entry.id == kWhoDoesWhat) EXPECT_TRUE(texts.last().contains(resource->GetName()));
        if (entry.id == kToDoList)  // the chosen resource's tasks, week by week
            EXPECT_TRUE(
                texts.last().contains(resource->GetAssignments().first()->GetTask()->GetName()));
    }
    // The cast by class name has to give the address of the printable base, which can differ from
    // that of the dialog object; static_cast applies the same adjustment.
    EXPECT_EQ(dialog.qt_metacast("CPrintableTextDocument"),
              static_cast<CPrintableTextDocument *>(&dialog));
    EXPECT_EQ(dialog.printTitle(kBudget), QStringLiteral("Budget [Reports]"));
    EXPECT_EQ(dialog.printTitle(QUuid()), QString());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ReportsDialogTest, APreviewWrittenToPdfShowsTheReport) {
    if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils not installed";
    KVT_IMPORT_OR_SKIP("mspdi/task-costs/task-costs-project2016-mspdi.xml");
    open();
    choose(kBudget);
    TempDir dir;
    const QString file = dir.file(QStringLiteral("budget.pdf"));
    // The export runs inside the hook, when the click has already filled the document, and the
    // file is complete by the time mouseClick() returns.
    onPreview = [&](QDialog &) {
        // A second fake keeps the export's UI calls apart from ui, whose hook is running at this
        // moment.
        FakePrintUi pdfUi;
        CPrintableObjRender render(reportsDialog.get(), reportsDialog->printTitle(kBudget));
        render.setUi(&pdfUi);
        render.setPrinter(QPrinterInfo());
        render.printer()->setOutputFormat(QPrinter::PdfFormat);
        render.printer()->setOutputFileName(file);
        render.updateLayout();
        // A failure leaves the lambda and not the test; the text checks on the file then fail as
        // well.
        ASSERT_TRUE(render.isPrintable());
        render.exportToPdf();
    };
    QTest::mouseClick(reportsDialog->printButton(), Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1);
    const QString text = runReportTool(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Budget"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fixed Cost Accrual")));
    EXPECT_TRUE(text.contains(project().GetTask(DBOID(1))->GetName()));
    EXPECT_FALSE(text.contains(QStringLiteral("GMT")));
}

TEST_F(ReportsDialogTest,
       PrintAndPageSetupRunTheirDialogsForTheChosenReportAndTheDialogKeepsItsSize) {
    KVT_IMPORT_OR_SKIP("mspdi/task-costs/task-costs-project2016-mspdi.xml");
    open();
    choose(kMilestones);
    reportsDialog->print();
    reportsDialog->pageSetup();
    EXPECT_EQ(ui.dialogs,
              (QStringList{QStringLiteral("printDialog"), QStringLiteral("PageSetupDialog")}));
    // The first entry comes from the first dialog the hook saw, so the report was already in the
    // document when that dialog came up.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Milestones")));
    reportsDialog->show();
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(reportsDialog->minimumSize(), reportsDialog->maximumSize());
    EXPECT_EQ(reportsDialog->size(), QSize(690, 372));
    reportsDialog->hide();
}

TEST_F(ReportsDialogTest, AGroupItemEnablesThePreviewButtonButShowsAndPrintsNothing) {
    KVT_IMPORT_OR_SKIP("mspdi/task-costs/task-costs-project2016-mspdi.xml");
    open();
    // Index 3 is the last of the four groups, Costs, an item that has children but no report id of
    // its own.
    reportsDialog->tree()->setCurrentItem(reportsDialog->tree()->topLevelItem(3));
    EXPECT_TRUE(reportsDialog->printButton()->isEnabled());
    EXPECT_TRUE(reportsDialog->pictureLabel()->pixmap().isNull());
    EXPECT_EQ(reportsDialog->infoLabel()->text(), QStringLiteral("Report: Costs"));
    EXPECT_TRUE(reportsDialog->currentReportId().isNull());
    // The button is enabled, yet the click and both direct calls below have to end without any
    // dialog reaching the fake UI.
    QTest::mouseClick(reportsDialog->printButton(), Qt::LeftButton);
    reportsDialog->print();
    reportsDialog->pageSetup();
    EXPECT_TRUE(ui.dialogs.isEmpty());
    // With no current item at all the button is disabled, unlike with a group.
    reportsDialog->tree()->setCurrentItem(nullptr);
    EXPECT_FALSE(reportsDialog->printButton()->isEnabled());
}

TEST_F(ReportsDialogTest, ACancelledToDoChoiceIsRefusedWithoutAPreview) {
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    open();
    choose(kToDoList);
    // An empty name makes the helper press Cancel.
    answerResource(QString());
    QTest::mouseClick(reportsDialog->printButton(), Qt::LeftButton);
    // The refusal has three signs: no dialog seen by the hook, a document left empty, and exactly
    // one message box.
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(reportsDialog->CPrintableTextDocument::document()->isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("There is no data for you to print")))
        << boxes.shown()[0].text.toStdString();
}

TEST_F(ReportsDialogTest, ASecondPreviewAfterAnEditShowsTheEditedPlan) {
    KVT_IMPORT_OR_SKIP("mspdi/task-costs/task-costs-project2016-mspdi.xml");
    open();
    choose(kBudget);
    QTest::mouseClick(reportsDialog->printButton(), Qt::LeftButton);
    // value() answers a null pointer when the list has no second entry, which the assertion below
    // catches; operator[] would not allow that.
    ITask *task = project().GetTasksList().value(1);
    ASSERT_NE(task, nullptr);
    // Kept before the rename, since the first report has to be checked against the old name.
    const QString before = task->GetName();
    task->SetName(QStringLiteral("Renamed after the first preview"));
    // Gives work queued by the rename a chance to run before the second preview, including events
    // that were posted by earlier ones.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QTest::mouseClick(reportsDialog->printButton(), Qt::LeftButton);
    ASSERT_EQ(texts.size(), 2);
    // The first text must still show the old name and the second the new one, which proves that
    // the click generates the report again instead of showing the earlier one.
    EXPECT_TRUE(texts[0].contains(before));
    EXPECT_FALSE(texts[0].contains(QStringLiteral("Renamed after the first preview")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Renamed after the first preview")));
}

TEST_F(ReportsDialogTest, TheResourceChoiceListsTheResourcesWithoutThePlaceholder) {
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    CResourseSelectDialog dialog(nullptr, document());
    QStringList expected;
    // Null entries and the placeholder with id 1 are left out; comparing whole lists also fixes
    // the order and keeps duplicates.
    for (IResource *resource : project().GetResourcesList())
        if (resource && resource->GetID() != DBOID(1)) expected << resource->GetName();
    QStringList listed;
    for (int i = 0; i < dialog.comboBox()->count(); ++i) listed << dialog.comboBox()->itemText(i);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Resource"));
    EXPECT_TRUE(dialog.buttonBox()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(dialog.buttonBox()->button(QDialogButtonBox::Ok)->isDefault());
    // Picks the second entry so that a default selection cannot pass the check; the answer is the
    // resource's id, not its position in the box.
    dialog.comboBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.selectedResourceId(),
              project().FindResourceByName(listed[1])->GetID().value());

    // A plan with only the placeholder resource: nothing to choose, Cancel is the default.
    auto empty = CHeapComObject<CBaseDocument>::Create();
    // The same order as in the fixture's newDocument(), but without an import.
    empty->Initialize();
    empty->Open(QString());
    // Declared after the document, so it is destroyed before it.
    CResourseSelectDialog none(nullptr, empty.get());
    EXPECT_EQ(none.comboBox()->count(), 0);
    EXPECT_FALSE(none.buttonBox()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(none.buttonBox()->button(QDialogButtonBox::Cancel)->isDefault());
    // 0 stands for no choice.
    EXPECT_EQ(none.selectedResourceId(), 0);
}

}  // namespace
