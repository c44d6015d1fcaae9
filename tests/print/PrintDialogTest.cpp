// The Print dialog driven headless: no printer is installed (a fixed, empty printer list), so the
// renderer writes PDF files; nested dialogs are answered by the fake user interface.

#include "PrintFakes.h"
#include "TestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "print/PageSetupDialogEx.h"
#include "print/PrintCommands.h"
#include "print/PrintDialog.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/PrintableObjRender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using kvt::test::FakeGridChart;
using kvt::test::FakePrintable;
using kvt::test::FakePrintUi;

namespace {

const QUuid kView = QUuid::fromString(QStringLiteral("{4f3b1c2a-8d7e-4a9b-b1c2-3d4e5f607182}"));

class PrintDialogTest : public ::testing::Test {
protected:
    PrintDialogTest() { IPrintUi::setInstance(&ui); }
    // ui is a member and dies after this body, so the global pointer is reset first and never
    // outlives the fake. The constructor can set it safely for the same reason: members exist
    // before its body runs.
    ~PrintDialogTest() override { IPrintUi::setInstance(nullptr); }

    // A renderer over printable that writes its PDF into the test folder.
    std::unique_ptr<CPrintableObjRender> renderer(IPrintable *printable) {
        auto render = std::make_unique<CPrintableObjRender>(printable, QStringLiteral("plan"));
        render->setUi(&ui);
        ui.answer = dir.file(QStringLiteral("out"));
        return render;
    }

    kvt::test::TempDir dir;
    FakePrintUi ui;
    kvt::test::MessageBoxRecorder boxes;
};

QPushButton *okButton(const CPrintDialog &dialog) { return dialog.ui().buttonBox->button(QDialogButtonBox::Ok); }

}  // namespace

TEST_F(PrintDialogTest, WithoutPrintersOnlyThePdfWriterIsOfferedAndOkWritesTheFile) {
    FakePrintable printable;
    auto render = renderer(&printable);
    CPrintDialog dialog(nullptr, render.get(), kView, false, false, nullptr);
    const Ui_printDialog &form = dialog.ui();
    ASSERT_EQ(form.cbPrinters->count(), 1);
    EXPECT_EQ(form.cbPrinters->itemText(0), QStringLiteral("PDF writer"));
    EXPECT_FALSE(form.cbPrinters->isEnabled());
    EXPECT_TRUE(form.chxToPdf->isChecked());
    EXPECT_FALSE(form.chxToPdf->isEnabled());
    EXPECT_TRUE(form.btnPrefs->isHidden());
    // The test never sets a printer on the renderer, so the dialog's constructor must have done
    // it. The later tests read render->printer() right after building the dialog on the strength
    // of this.
    ASSERT_NE(render->printer(), nullptr);
    EXPECT_EQ(form.lbPagesCount->text(), QStringLiteral("Pages count: 3"));
    EXPECT_TRUE(form.lbPagesCount->isEnabled());
    EXPECT_EQ(dialog.size(), dialog.minimumSize());  // fixed size
    EXPECT_EQ(dialog.size(), dialog.maximumSize());
    EXPECT_FALSE(form.gbDateScale->isEnabled());     // not a dated view

    QSignalSpy started(&dialog, &CPrintDialog::printIsStarted);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One prompt, for the name of the PDF: with no printer the output has to go to a file.
    EXPECT_EQ(ui.prompts.size(), 1);
    EXPECT_GT(QFileInfo(dir.file(QStringLiteral("out.pdf"))).size(), 0);
    // Pages are painted by index from 0, so index 2 is the last of the three pages counted above.
    EXPECT_TRUE(printable.log.contains(QStringLiteral("paintPage 2")));

    dialog.grab().save(QStringLiteral("print_dialog.png"));
}

TEST_F(PrintDialogTest, PageRangeFollowsTheSpinBoxesCountedFromZeroInThePrinter) {
    FakePrintable printable;
    printable.pages = 6;
    auto render = renderer(&printable);
    CPrintDialog dialog(nullptr, render.get(), kView, false, false, nullptr);
    const Ui_printDialog &form = dialog.ui();
    QPrinter *printer = render->printer();
    EXPECT_FALSE(form.spbPageFrom->isEnabled());
    // The six pages of the printable don't limit the boxes, so a number beyond the last page can
    // be entered.
    EXPECT_EQ(form.spbPageFrom->maximum(), 99);  // the spin box default

    form.rbPageFrom->click();
    EXPECT_TRUE(form.spbPageFrom->isEnabled());
    EXPECT_EQ(printer->printRange(), QPrinter::PageRange);
    EXPECT_EQ(CPrintableObjRender::pageRange(*printer), std::make_pair(0, 0));  // page 1 is index 0

    struct Step {
        QSpinBox *box;
        int value;
        int from, to;  // spin boxes afterwards
    };
    // The steps build on each other, so their order matters. From 1 to 4, setting From to 5 drags
    // To along to 5; To then goes to 6 alone; setting To to 2 pulls From down from 5 to 2. After
    // each step the printer holds both numbers less one, for example 0 and 3 after the first.
    const Step steps[] = {
        {form.spbPageTo, 4, 1, 4},    // To alone
        {form.spbPageFrom, 5, 5, 5},  // From above To pushes To up
        {form.spbPageTo, 6, 5, 6},
        {form.spbPageTo, 2, 2, 2},    // To below From pushes From down
    };
    for (const Step &step : steps) {
        step.box->setValue(step.value);
        EXPECT_EQ(form.spbPageFrom->value(), step.from) << step.value;
        EXPECT_EQ(form.spbPageTo->value(), step.to) << step.value;
        EXPECT_EQ(CPrintableObjRender::pageRange(*printer), std::make_pair(step.from - 1, step.to - 1));
    }

    form.rbAllPages->click();
    EXPECT_EQ(printer->printRange(), QPrinter::AllPages);
    EXPECT_FALSE(form.spbPageTo->isEnabled());
}

TEST_F(PrintDialogTest, ToBelowFromAtOkWarnsAndPrintsUpToTheLastPage) {
    FakePrintable printable;
    printable.pages = 5;
    auto render = renderer(&printable);
    CPrintDialog dialog(nullptr, render.get(), kView, false, false, nullptr);
    const Ui_printDialog &form = dialog.ui();
    form.rbPageFrom->click();
    {
        // With signals on, the boxes would push each other into order. Blocking them is how From 3
        // and To 2 can still stand there when OK is pressed.
        const QSignalBlocker blockFrom(form.spbPageFrom);
        const QSignalBlocker blockTo(form.spbPageTo);
        form.spbPageFrom->setValue(3);
        form.spbPageTo->setValue(2);
    }
    // Cleared so that the log holds only what accept() causes, without calls made while the dialog
    // was set up.
    printable.log.clear();
    dialog.accept();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("pageTo is less then pageFrom."));
    EXPECT_EQ(boxes.shown().at(0).icon, QMessageBox::Warning);
    // From 3 is index 2. The impossible To is dropped, not swapped with From, so printing goes on
    // to index 4, the last of the five pages.
    EXPECT_EQ(printable.log.filter(QStringLiteral("paintPage")),
              (QStringList{"paintPage 2", "paintPage 3", "paintPage 4"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialogTest, CopiesAndSwitchesCarryOverToTheNextDialog) {
    FakePrintable printable;
    auto render = renderer(&printable);
    {
        // This dialog is never accepted: its values must reach the next one just by having been
        // set. The block ends its life before the second dialog is built.
        CPrintDialog first(nullptr, render.get(), kView, false, false, nullptr);
        // Collating has a meaning only with several copies, so the box is disabled at 1 and
        // enabled at 3.
        first.ui().spbNumCopies->setValue(1);
        EXPECT_FALSE(first.ui().chxCollate->isEnabled());
        first.ui().spbNumCopies->setValue(3);
        EXPECT_TRUE(first.ui().chxCollate->isEnabled());
        first.ui().chxCollate->setChecked(true);
    }
    CPrintDialog second(nullptr, render.get(), kView, false, false, nullptr);
    EXPECT_EQ(second.ui().spbNumCopies->value(), 3);
    EXPECT_TRUE(second.ui().chxCollate->isChecked());
    EXPECT_TRUE(second.ui().chxCollate->isEnabled());
    EXPECT_TRUE(second.ui().chxToPdf->isChecked());
    // Collate reaches the printer at OK, and only while it is enabled.
    render->printer()->setOutputFileName(dir.file(QStringLiteral("copies.pdf")));
    second.ui().chxColorPrint->setChecked(false);
    second.accept();
    EXPECT_TRUE(render->printer()->collateCopies());
    // The copies and the colour choice reach the printer too.
    EXPECT_EQ(render->printer()->copyCount(), 3);
    EXPECT_EQ(render->printer()->colorMode(), QPrinter::GrayScale);
    second.ui().chxColorPrint->setChecked(true);
    // One copy disables chxCollate again, so the second OK turns collating off in the printer
    // although the test never unchecks the box. Calling accept() twice on one dialog works here
    // because it isn't run modally.
    second.ui().spbNumCopies->setValue(1);
    second.accept();
    EXPECT_FALSE(render->printer()->collateCopies());
    EXPECT_EQ(render->printer()->copyCount(), 1);
    EXPECT_EQ(render->printer()->colorMode(), QPrinter::Color);
}

TEST_F(PrintDialogTest, DatedViewLimitsTheDatesAndPushesTheOtherEnd) {
    FakeGridChart chart;
    // This makes the view a dated one, which enables the group of date controls; FakePrintable in
    // the first test leaves it disabled.
    chart.dated = true;
    auto render = renderer(&chart);
    CPrintDialog dialog(nullptr, render.get(), kView, false, false, nullptr);
    const Ui_printDialog &form = dialog.ui();
    EXPECT_TRUE(form.gbDateScale->isEnabled());
    EXPECT_TRUE(form.rbEntireRange->isChecked());
    EXPECT_FALSE(form.dateFrom->isEnabled());
    EXPECT_EQ(form.dateFrom->minimumDate(), chart.from);
    EXPECT_EQ(form.dateTo->maximumDate(), chart.to);
    EXPECT_EQ(form.lbPagesCount->text(), QStringLiteral("Pages count: 6"));  // 74 days: 3 columns, 2 rows

    form.rbDatesRange->click();
    EXPECT_TRUE(form.dateFrom->isEnabled());
    // The new date goes to the chart at once and the pages are counted again. The later start
    // leaves a single column of dates, and with 2 rows that makes 2 pages.
    form.dateFrom->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(chart.dateFrom(), QDate(2026, 3, 1));
    EXPECT_EQ(form.lbPagesCount->text(), QStringLiteral("Pages count: 2"));
    // From stands at 1 March, after the new end, so it is moved back to the same day and the range
    // shrinks to one day. The chart must receive both ends, not only the one that was edited.
    form.dateTo->setDate(QDate(2026, 2, 1));  // before From: From follows
    EXPECT_EQ(form.dateFrom->date(), QDate(2026, 2, 1));
    EXPECT_EQ(chart.dateFrom(), QDate(2026, 2, 1));
    EXPECT_EQ(chart.dateTo(), QDate(2026, 2, 1));

    // Going back to the entire range writes the chart's own limits over the one-day range, so the
    // page count returns to 6.
    form.rbEntireRange->click();
    EXPECT_EQ(chart.dateFrom(), chart.from);
    EXPECT_EQ(chart.dateTo(), chart.to);
    EXPECT_EQ(form.lbPagesCount->text(), QStringLiteral("Pages count: 6"));
}

TEST_F(PrintDialogTest, OpenedFromThePreviewThePrinterIsLockedAndPreviewDisabled) {
    FakePrintable printable;
    printable.pages = 0;
    auto render = renderer(&printable);
    // The renderer gets its printer before the dialog exists, as it would when a preview is
    // already open. The two true arguments below then lock the printer list and the preview
    // button.
    render->setPrinter(QPrinterInfo());
    CPrintDialog dialog(nullptr, render.get(), kView, true, true, nullptr);
    EXPECT_FALSE(dialog.ui().cbPrinters->isEnabled());
    EXPECT_FALSE(dialog.ui().btnPreview->isEnabled());
    EXPECT_EQ(dialog.ui().lbPagesCount->text(), QStringLiteral("Pages count: 0"));
    // The label is disabled because the count is 0; the first test has it enabled with 3 pages.
    EXPECT_FALSE(dialog.ui().lbPagesCount->isEnabled());
}

TEST_F(PrintDialogTest, PageSetupAndPreviewButtonsRunTheirDialogs) {
    FakePrintable printable;
    auto render = renderer(&printable);
    CPrintDialog dialog(nullptr, render.get(), kView, false, false, nullptr);
    QSignalSpy changed(&dialog, &CPrintDialog::pageOptionsWasChanged);

    // Starts as true so that the check below passes only if the preview was really shown and had
    // its button disabled.
    bool previewPrintEnabled = true;
    // The fake hands each nested dialog to this function instead of waiting for a user. accept()
    // is called on the setup dialog so that its own OK handling runs; the number returned is the
    // outcome reported to the code that opened it.
    ui.onDialog = [&](QDialog &shown) {
        if (auto *setup = qobject_cast<CPageSetupDialogEx *>(&shown)) {
            setup->ui().Lanscape->click();
            setup->accept();
            return int(QDialog::Accepted);
        }
        if (auto *preview = qobject_cast<CPrintPreviewDlgEx *>(&shown))
            previewPrintEnabled = preview->ui().btnPrint->isEnabled();
        return int(QDialog::Rejected);
    };
    dialog.ui().btnPageSetup->click();
    // The new orientation has to arrive in the renderer as well, since that is what paints the
    // pages.
    EXPECT_EQ(render->pageSetup().Orientation, 1);
    EXPECT_EQ(changed.count(), 1);
    dialog.ui().btnPageSetup->click();  // accepted again without a change: nothing to emit
    EXPECT_EQ(changed.count(), 1);

    dialog.ui().btnPreview->click();
    EXPECT_FALSE(previewPrintEnabled);  // the Print dialog prints, not its preview
    EXPECT_EQ(ui.dialogs, (QStringList{"PageSetupDialog", "PageSetupDialog", "dlgPrintPreview"}));
}

TEST_F(PrintDialogTest, AFailureWhilePrintingRejectsAndIsShown) {
    FakePrintable printable;
    printable.throwOnPage = 1;
    auto render = renderer(&printable);
    CPrintDialog dialog(nullptr, render.get(), kView, false, false, nullptr);
    // The exception thrown while painting must not leave accept(), which Qt would normally call
    // from an event handler, where exceptions are not supported. It becomes a message box with the
    // exception's text, and the dialog ends as Rejected.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("cannot paint")));
}

TEST_F(PrintDialogTest, DocumentCommandsRunTheirDialogsOnlyWithSomethingToPrint) {
    FakePrintable printable;
    QStringList titles;
    ui.onDialog = [&](QDialog &shown) {
        titles << shown.windowTitle();
        return int(QDialog::Rejected);
    };
    runPrintCommand(nullptr, &printable, nullptr, kView);
    runPrintPreviewCommand(nullptr, &printable, nullptr, kView);
    // False because the fake answers with Rejected, so the setup was not changed.
    EXPECT_FALSE(runPageSetupCommand(&printable, nullptr, kView));
    EXPECT_EQ(ui.dialogs, (QStringList{"printDialog", "dlgPrintPreview", "PageSetupDialog"}));
    // The angle brackets of the name must reach the title unchanged. value(1) gives an empty
    // string if fewer dialogs were shown, so that case fails the check instead of ending the run.
    EXPECT_EQ(titles.value(1), QStringLiteral("Print Preview: Gantt <Chart> - "));

    // Cleared so that the check below speaks only of the commands run with nothing to print.
    ui.dialogs.clear();
    printable.printableAnswer = false;
    runPrintCommand(nullptr, &printable, nullptr, kView);
    runPrintPreviewCommand(nullptr, &printable, nullptr, kView);
    EXPECT_TRUE(ui.dialogs.isEmpty());
    // Each command says why nothing opened.
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const CMessageBoxRequest &box : boxes.shown())
        EXPECT_EQ(box.text, QStringLiteral("There is no data for you to print"));
}
