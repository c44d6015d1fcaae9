// The print preview driven headless on a PDF printer: showing builds the print cache, navigation
// walks the page grid row by row, the zoom box validates, and the nested dialogs are answered by
// the fake user interface.

#include "PrintFakes.h"
#include "TestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "engine/Document.h"
#include "print/PageSetupStore.h"
#include "print/PreviewProgressDialog.h"
#include "print/PrintDialog.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/PrintableObjRender.h"
#include "print/ZoomEdit.h"
#include "print/ZoomFactorValidator.h"
#include "storage/ComObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using kvt::test::FakeGridChart;
using kvt::test::FakePrintable;
using kvt::test::FakePrintUi;

namespace {

const QUuid kPreviewView = QUuid::fromString(QStringLiteral("{9a8b7c6d-5e4f-4a3b-9c2d-1e0f2a3b4c5d}"));

class PrintPreviewTest : public ::testing::Test {
protected:
    PrintPreviewTest() { IPrintUi::setInstance(&ui); }
    ~PrintPreviewTest() override { IPrintUi::setInstance(nullptr); }

    std::unique_ptr<CPrintableObjRender> renderer(IPrintable *printable) {
        auto render = std::make_unique<CPrintableObjRender>(printable, QStringLiteral("plan"));
        render->setUi(&ui);
        render->setPrinter(QPrinterInfo());
        render->updateLayout();
        return render;
    }

    FakePrintUi ui;
    kvt::test::MessageBoxRecorder boxes;
    QUuid view = kPreviewView;
};


}  // namespace

TEST_F(PrintPreviewTest, NavigationWalksThePageGridRowByRow) {
    FakeGridChart chart;  // 3 pages across, 2 down
    auto render = renderer(&chart);
    CPrintPreviewDlgEx preview(nullptr, nullptr, view, render.get(), true);
    preview.show();
    const Ui_dlgPrintPreview &form = preview.ui();
    EXPECT_EQ(preview.pageCount(), 6);
    EXPECT_EQ(preview.pagesAcross(), 3);
    EXPECT_EQ(form.lbPagesCount->text(), QStringLiteral("/6"));
    EXPECT_TRUE(preview.windowTitle().startsWith(QStringLiteral("Print Preview: chart - plan")));

    form.edPagesCount->setValue(4);  // page index 3: second row, first column
    ASSERT_EQ(preview.currentPage(), 3);
    EXPECT_FALSE(form.btnPageDown->isEnabled());
    struct Move {
        QPushButton *button;
        int to;
    };
    for (const Move &move : {Move{form.btnPageUp, 0}, Move{form.btnPageLeft, 2}, Move{form.btnPageRight, 4}}) {
        form.edPagesCount->setValue(4);
        ASSERT_TRUE(move.button->isEnabled());
        move.button->click();
        EXPECT_EQ(preview.currentPage(), move.to) << move.button->objectName().toStdString();
        EXPECT_EQ(form.edPagesCount->value(), move.to + 1);
    }
    form.edPagesCount->setValue(1);
    EXPECT_FALSE(form.btnPageUp->isEnabled());
    EXPECT_FALSE(form.btnPageLeft->isEnabled());
    EXPECT_TRUE(form.btnPageDown->isEnabled());
    form.btnPageDown->click();
    EXPECT_EQ(preview.currentPage(), 3);
    // A page number beyond the count is refused by the box's range.
    form.edPagesCount->setValue(37);
    EXPECT_EQ(preview.currentPage(), 5);
    EXPECT_EQ(form.edPagesCount->value(), 6);
    // The single-page view shows exactly the current page.
    EXPECT_EQ(preview.pageView()->pageCount(), 1);

    preview.grab().save(QStringLiteral("print_preview.png"));
}

TEST_F(PrintPreviewTest, OnePageDisablesOverviewPageBoxAndNavigation) {
    FakePrintable printable;
    printable.pages = 1;
    auto render = renderer(&printable);
    CPrintPreviewDlgEx preview(nullptr, nullptr, view, render.get(), true);
    preview.show();
    const Ui_dlgPrintPreview &form = preview.ui();
    EXPECT_FALSE(form.btnMultiplePagesMode->isEnabled());
    EXPECT_FALSE(form.edPagesCount->isEnabled());
    EXPECT_FALSE(form.lbPagesCount->isEnabled());
    for (QPushButton *button : {form.btnPageUp, form.btnPageDown, form.btnPageLeft, form.btnPageRight})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

TEST(ZoomFactorValidatorTest, AcceptsOneToThousandPercentWithOneDecimal) {
    CZoomFactorValidator validator;
    validator.setLocale(QLocale::c());
    struct Case {
        const char *input;
        QValidator::State state;
    };
    const Case cases[] = {
        {"150", QValidator::Acceptable},   {"150%", QValidator::Acceptable},  {"12.5%", QValidator::Acceptable},
        {"1000", QValidator::Acceptable},  {"2000", QValidator::Intermediate}, {"0.5", QValidator::Intermediate},
        {"", QValidator::Intermediate},    {"12345", QValidator::Invalid},    {"12.55", QValidator::Invalid},
        {"abc", QValidator::Invalid},      {"1e3", QValidator::Invalid},
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.input);
        int pos = int(text.size());
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.input;
        EXPECT_EQ(text, QString::fromLatin1(c.input)) << "the text is left as typed";
    }
}

TEST_F(PrintPreviewTest, ZoomBoxAppliesAcceptableFactorsOnly) {
    FakePrintable printable;
    auto render = renderer(&printable);
    CPrintPreviewDlgEx preview(nullptr, nullptr, view, render.get(), true);
    preview.show();
    QComboBox *zoom = preview.ui().cbZoom;
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100.0%"));
    QStringList items;
    for (int i = 0; i < zoom->count(); ++i)
        items << zoom->itemText(i);
    EXPECT_EQ(items, (QStringList{"12.5%", "25%", "50%", "100%", "125%", "150%", "200%", "400%", "800%"}));
    EXPECT_EQ(zoom->minimumContentsLength(), 7);

    zoom->setCurrentIndex(8);
    EXPECT_DOUBLE_EQ(preview.pageView()->zoomFactor(), 8.0);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("800.0%"));

    auto *edit = qobject_cast<CZoomEdit *>(zoom->lineEdit());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(preview.pageView()->zoomFactor(), 2.5);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("250.0%"));

    // Out of range: never applied, and the box goes back to its text when it loses the focus.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2000"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(preview.pageView()->zoomFactor(), 2.5);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(edit, &focusOut);
    EXPECT_EQ(edit->text(), QStringLiteral("250.0%"));
    // Five digits before the point cannot be typed at all.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12345"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));

    preview.ui().btnZoomIn->click();
    EXPECT_NEAR(preview.pageView()->zoomFactor(), 2.75, 1e-9);
}

TEST_F(PrintPreviewTest, OverviewDisablesZoomAndACancelledOverviewReturnsToOnePage) {
    FakeGridChart chart;
    auto render = renderer(&chart);
    CPrintPreviewDlgEx preview(nullptr, nullptr, view, render.get(), true);
    preview.show();
    const Ui_dlgPrintPreview &form = preview.ui();
    form.btnMultiplePagesMode->click();
    ASSERT_TRUE(preview.isOverview());
    EXPECT_EQ(preview.pageView()->pageCount(), 6);
    EXPECT_EQ(preview.pageView()->viewMode(), QPrintPreviewWidget::AllPagesView);
    for (QWidget *widget : {static_cast<QWidget *>(form.cbZoom), static_cast<QWidget *>(form.btnZoomIn),
                            static_cast<QWidget *>(form.btnFitAll), static_cast<QWidget *>(form.btnPageRight),
                            static_cast<QWidget *>(form.edPagesCount)})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    form.btnOnePageMode->click();
    EXPECT_FALSE(preview.isOverview());
    EXPECT_TRUE(form.cbZoom->isEnabled());

    // The overview's progress is cancelled while the pages render.
    FakePrintable slow;
    slow.pages = 4;
    auto slowRender = renderer(&slow);
    CPrintPreviewDlgEx second(nullptr, nullptr, view, slowRender.get(), true);
    second.show();
    slow.cacheEmpty = true;
    slow.onCreateCache = [](IProgress *progress) {
        if (auto *dialog = dynamic_cast<CPreviewProgressDialog *>(progress))
            dialog->cancel();
    };
    second.ui().btnMultiplePagesMode->click();
    EXPECT_TRUE(second.ui().btnOnePageMode->isChecked());
    QCoreApplication::processEvents();  // the posted switch
    EXPECT_FALSE(second.isOverview());
    EXPECT_TRUE(second.ui().cbZoom->isEnabled());
}

TEST_F(PrintPreviewTest, OrientationIsStoredWithoutUndo) {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(QString());
    FakePrintable printable;
    auto render = renderer(&printable);
    CPrintPreviewDlgEx preview(nullptr, document.get(), view, render.get(), true);
    preview.show();
    EXPECT_TRUE(preview.ui().btnPortrait->isChecked());

    printable.log.clear();
    preview.ui().btnPortrait->click();  // already the orientation: nothing
    EXPECT_FALSE(printable.log.contains(QStringLiteral("createPrintCache")));
    CPageSetupOptions stored;
    EXPECT_FALSE(CPageSetupOptions::_settings::instance().find(document.get(), view, stored));

    preview.ui().btnLandscape->click();
    EXPECT_EQ(render->pageSetup().Orientation, 1);
    EXPECT_EQ(render->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    ASSERT_TRUE(CPageSetupOptions::_settings::instance().find(document.get(), view, stored));
    EXPECT_EQ(stored.Orientation, 1);
    EXPECT_EQ(document->GetUndoStack()->count(), 0);
    EXPECT_TRUE(printable.log.contains(QStringLiteral("createPrintCache")));
    EXPECT_EQ(preview.result(), 0);  // still open
    CPageSetupOptions::_settings::instance().removeDocument(document.get());
}

TEST_F(PrintPreviewTest, AFailedFirstCacheEndsThePreviewWithAMessage) {
    struct Case {
        const char *name;
        std::function<void(FakePrintable &)> arrange;
        QString message;  // empty: none shown
    };
    const Case cases[] = {
        {"nothing to print", [](FakePrintable &p) { p.printableAnswer = false; },
         QStringLiteral("There is no data for you to print")},
        {"printable's own message", [](FakePrintable &p) { p.printableMessage = QStringLiteral("No tasks"); },
         QStringLiteral("No tasks")},
        {"cancelled", [](FakePrintable &p) {
             p.onCreateCache = [](IProgress *progress) {
                 dynamic_cast<CPreviewProgressDialog *>(progress)->cancel();
             };
         }, QString()},
    };
    for (const Case &c : cases) {
        boxes.sink->shown.clear();
        FakePrintable printable;
        c.arrange(printable);
        auto render = renderer(&printable);
        CPrintPreviewDlgEx preview(nullptr, nullptr, view, render.get(), true);
        preview.show();
        EXPECT_FALSE(preview.isVisible()) << c.name;
        QCoreApplication::processEvents();  // the queued end
        EXPECT_EQ(preview.result(), QDialog::Rejected) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.name;
        } else {
            ASSERT_EQ(boxes.shown().size(), 1) << c.name;
            EXPECT_EQ(boxes.shown().at(0).text, c.message);
        }
    }
}

TEST_F(PrintPreviewTest, PrintButtonRunsTheLockedPrintDialogAndHelpOpensThePage) {
    FakePrintable printable;
    auto render = renderer(&printable);
    CPrintPreviewDlgEx preview(nullptr, nullptr, view, render.get(), true);
    preview.show();
    bool locked = false;
    ui.onDialog = [&](QDialog &shown) {
        auto *print = qobject_cast<CPrintDialog *>(&shown);
        locked = print && !print->ui().btnPreview->isEnabled() && !print->ui().cbPrinters->isEnabled();
        return int(QDialog::Accepted);
    };
    preview.ui().btnPrint->click();
    EXPECT_TRUE(locked);
    EXPECT_EQ(preview.result(), QDialog::Accepted);

    // The help page installed beside the program for the test.
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    ASSERT_TRUE(QDir().mkpath(help + QStringLiteral("Additional_Features")));
    ASSERT_TRUE(kvt::test::writeFile(help + QStringLiteral("Additional_Features/Printing.htm"), "<html></html>"));
    auto opener = std::make_shared<kvt::test::RecordingUrlOpener>();
    auto previous = setUrlOpener(opener);
    preview.ui().btnbClose_n_Help->button(QDialogButtonBox::Help)->click();
    setUrlOpener(previous);
    QDir(help).removeRecursively();
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_TRUE(opener->opened.at(0).toLocalFile().endsWith(QStringLiteral("/help/Additional_Features/Printing.htm")));
}

TEST(PreviewProgressDialogTest, RangeIsOneLessThanTheCountAndTheRowIsOneLine) {
    QWidget parent;
    parent.resize(900, 600);
    CPreviewProgressDialog progress(&parent);
    progress.setRange(10);
    EXPECT_EQ(progress.minimum(), 0);
    EXPECT_EQ(progress.maximum(), 9);
    EXPECT_EQ(progress.range(), 9);
    progress.setValue(3);
    progress.step();
    EXPECT_EQ(progress.value(), 4);
    EXPECT_EQ(progress.width(), 300);
    progress.show();
    const auto *bar = progress.findChild<QProgressBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(progress.height(), progress.minimumHeight());
    EXPECT_LT(bar->geometry().bottom(), progress.height());
    EXPECT_FALSE(progress.wasCanceled());
    progress.cancel();
    EXPECT_TRUE(progress.wasCanceled());
}

TEST(PrintPreviewIconsTest, QtsOwnPicturesExist) {
    FakePrintable printable;
    CPrintableObjRender render(&printable, QStringLiteral("plan"));
    const QUuid view;
    CPrintPreviewDlgEx preview(nullptr, nullptr, view, &render, true);
    for (QPushButton *button : preview.findChildren<QPushButton *>()) {
        if (button->parent() == &preview) {
            EXPECT_FALSE(button->icon().availableSizes().isEmpty()) << button->objectName().toStdString();
        }
    }
}
