// Reports from the real main window: a project XML plan saved as a project file and opened as a
// person opens it, Reports > Reports... run from its action, a report chosen in the tree and
// previewed, the dialog closed.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/print/PrintFakes.h"

#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "print/PrintDialog.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/reports/ReportCatalogue.h"
#include "print/reports/ReportsDialog.h"
#include "storage/ComObject.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

using namespace kvt::test;

// Three tests run the Reports dialog from the main window's action and check what the Budget
// report previews or writes to PDF. Triggering the action blocks while the modal dialog is open,
// so a zero-delay timer is queued first; it fires inside the dialog's event loop, picks the
// report, then presses Print and Cancel. Print leads into the onDialog callback of FakePrintUi,
// which plays the user at the preview and print dialogs. Both callbacks leave their results in
// captured locals, checked after the trigger returns. The fake has to be installed before the
// trigger and removed before it goes out of scope.
TEST(ReportsSession, TheReportsCommandPreviewsABudgetOfTheOpenPlan) {
    const QString path =
        testDataDir() +
        QStringLiteral(
            "/mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    // The plan comes from a test data directory that may be absent on a machine, so its absence
    // skips the test instead of failing it.
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    // The plan imported from project XML and saved as a project file, which the window opens.
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    {
        // The handle goes out of scope with this block, before the window opens the saved file.
        auto imported = CHeapComObject<CBaseDocument>::Create();
        imported->Initialize();
        imported->Open(QString());
        IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(path);
        PlanSession::settle();
        imported->Save(saved);
    }
    const bool opened = session.openPlan(saved);
    // The texts of the message boxes shown during opening are gathered first, so that a failed
    // open reports them.
    QStringList shown;
    for (const CMessageBoxRequest &box : session.boxes.shown()) shown << box.text;
    ASSERT_TRUE(opened) << shown.join('\n').toStdString();
    QAction *reports = session.action("action_Reports");
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(reports->isEnabled());

    FakePrintUi ui;
    IPrintUi::setInstance(&ui);
    QString previewed;
    int pages = 0;
    ui.onDialog = [&](QDialog &dialog) {
        auto *preview = qobject_cast<CPrintPreviewDlgEx *>(&dialog);
        // A dialog of another type gives -1, which fails the check for at least one page.
        pages = preview ? preview->pageCount() : -1;
        // The callback does not show the preview, so the active modal widget is still the Reports
        // dialog, whose text document holds the report.
        auto *owner = qobject_cast<CReportsDialog *>(QApplication::activeModalWidget());
        previewed = owner ? owner->CPrintableTextDocument::document()->toPlainText() : QString();
        return int(QDialog::Rejected);
    };
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CReportsDialog *>(QApplication::activeModalWidget());
        // Without the dialog, seen stays false and the assertion after the trigger fails.
        if (!dialog) return;
        seen = true;
        dialog->tree()->setCurrentItem(dialog->itemOf(reports::kBudget));
        // The click returns only after the preview callback has run, so pages and previewed are
        // filled before Cancel is pressed.
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
        // Cancel ends the modal loop; without it the trigger would not return.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    reports->trigger();
    IPrintUi::setInstance(nullptr);

    ASSERT_TRUE(seen) << "the Reports dialog opened";
    EXPECT_EQ(ui.dialogs, QStringList{QStringLiteral("dlgPrintPreview")});
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(previewed.contains(QStringLiteral("Budget")));
    // Null entries and the task with ID 1 are passed over; the name of every other task must
    // appear in the report.
    for (ITask *task : session.project().GetTasksList())
        if (task && task->GetID() != DBOID(1))
            EXPECT_TRUE(previewed.contains(task->GetName())) << task->GetName().toStdString();
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

// Print to PDF from a report's preview twice: the first save given up at the file prompt (as when
// the user declines to replace a file and cancels), the second one written.
TEST(ReportsSession, APreviewedReportPrintsToPdfAfterAGivenUpSave) {
    const QString path =
        testDataDir() + QStringLiteral("/mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    ASSERT_TRUE(session.openImportedPlan(path));
    QAction *reports = session.action("action_Reports");
    ASSERT_NE(reports, nullptr);
    FakePrintUi ui;
    IPrintUi::setInstance(&ui);
    const QString pdf = session.dir.file(QStringLiteral("budget.pdf"));
    QStringList attempts;
    bool previewOpenAfterGivingUp = false;
    ui.onDialog = [&](QDialog &dialog) {
        // The callback is entered again from within itself: the preview branch below presses its
        // print button, and the print dialog that opens arrives here.
        if (auto *print = qobject_cast<CPrintDialog *>(&dialog)) {
            auto *toPdf = print->findChild<QCheckBox *>(QStringLiteral("chxToPdf"));
            // A click toggles the box, so it is pressed only when off; a box already checked would
            // otherwise be cleared.
            if (toPdf && !toPdf->isChecked())
                QTest::mouseClick(toPdf, Qt::LeftButton);
            QTest::mouseClick(print->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            // Kept for the failure message at the end: 1 is an accepted dialog, 0 a rejected one.
            attempts << QString::number(print->result());
            return print->result();
        }
        auto *preview = qobject_cast<CPrintPreviewDlgEx *>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        preview->show();
        PlanSession::settle();
        ui.answer.clear();  // the save given up
        QTest::mouseClick(preview->ui().btnPrint, Qt::LeftButton);
        PlanSession::settle();
        // Read before the preview is shown again, since that call would hide the fact that it had
        // closed.
        previewOpenAfterGivingUp = preview->isVisible();
        preview->show();
        ui.answer = pdf;
        QTest::mouseClick(preview->ui().btnPrint, Qt::LeftButton);
        PlanSession::settle();
        preview->hide();
        return preview->result();
    };
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CReportsDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        dialog->tree()->setCurrentItem(dialog->itemOf(reports::kBudget));
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    reports->trigger();
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(seen);
    // One file prompt for each press of the print button: the first answered with nothing, the
    // second with the PDF path.
    EXPECT_EQ(ui.prompts.size(), 2) << ui.prompts.join('\n').toStdString();
    EXPECT_TRUE(previewOpenAfterGivingUp);
    EXPECT_TRUE(ui.warnings.isEmpty()) << ui.warnings.join('\n').toStdString();
    // The size is 0 for a missing file as well as an empty one, so this covers both.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0) << attempts.join(',').toStdString();
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

// A report's date line in the document's date format, as its dates in the tables: the Budget
// report printed to PDF from its preview and read back.
TEST(ReportsSession, TheBudgetReportDatesItsPageInTheDocumentsDateFormat) {
    const QString path =
        testDataDir() + QStringLiteral("/mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    PlanSession session;
    ASSERT_TRUE(session.openImportedPlan(path));
    FakePrintUi ui;
    IPrintUi::setInstance(&ui);
    const QString pdf = session.dir.file(QStringLiteral("budget.pdf"));
    // The preview prints once here, so one answer set in advance is enough.
    ui.answer = pdf;
    ui.onDialog = [&](QDialog &dialog) {
        if (auto *print = qobject_cast<CPrintDialog *>(&dialog)) {
            auto *toPdf = print->findChild<QCheckBox *>(QStringLiteral("chxToPdf"));
            if (toPdf && !toPdf->isChecked())
                QTest::mouseClick(toPdf, Qt::LeftButton);
            QTest::mouseClick(print->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            return print->result();
        }
        auto *preview = qobject_cast<CPrintPreviewDlgEx *>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        preview->show();
        PlanSession::settle();
        QTest::mouseClick(preview->ui().btnPrint, Qt::LeftButton);
        PlanSession::settle();
        preview->hide();
        return preview->result();
    };
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CReportsDialog *>(QApplication::activeModalWidget());
        // No flag is needed here: if the dialog does not open, no PDF is written and the size
        // check below fails.
        if (!dialog) return;
        dialog->tree()->setCurrentItem(dialog->itemOf(reports::kBudget));
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    // Taken once, so both date checks below look for the same day.
    const QDate today = QDate::currentDate();
    session.action("action_Reports")->trigger();
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0) << ui.warnings.join('\n').toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False when the tool fails to start or runs longer than two minutes.
    ASSERT_TRUE(text.waitForFinished(120000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The document's format is the default "dd.MM.yyyy h:mm:ss"; the date line shows its date part.
    EXPECT_TRUE(printed.contains(today.toString(QStringLiteral("dd.MM.yyyy")))) << printed.toStdString();
    // Qt's text form must not appear: for 5 March 2024 the page shows 05.03.2024, not Tue Mar 5
    // 2024.
    EXPECT_FALSE(printed.contains(today.toString(Qt::TextDate))) << printed.toStdString();
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}
