// The Page Setup dialog driven headless: its working copy, the limits of its controls, and what
// OK and Cancel leave in the per-document store and on the undo stack.

#include "TestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "engine/Document.h"
#include "print/PageSetupDialogEx.h"
#include "print/PageSetupStore.h"
#include "print/ResizedGraphicsView.h"
#include "storage/ComObject.h"
#include "widgets/PageSizeComboBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

const QUuid kPageSetupView = QUuid::fromString(QStringLiteral("{1c2d3e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f}"));

// Opening is needed even without a file: a document that is only created has no configuration to
// store a page setup into, and AStoreThatFailsKeepsTheDialogOpen relies on that.
std::shared_ptr<CDocument> openDocument() {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(QString());
    return document;
}

class PageSetupDialogTest : public ::testing::Test {
protected:
    // The store is one instance shared by all tests, so the entry of this document has to be taken
    // out again. A destructor body runs before the members are destroyed, so document is still
    // alive here.
    ~PageSetupDialogTest() override {
        if (document)
            store().removeDocument(document.get());
    }
    static CPageSetupOptions::_settings &store() { return CPageSetupOptions::_settings::instance(); }

    // Builds a new dialog over the document and view of the fixture. It takes its starting values
    // from the store, so a dialog made after an OK opens with what that OK stored. The four flags
    // are what the caller allows; a false one disables the matching controls.
    std::unique_ptr<CPageSetupDialogEx> dialog(bool canFit = true, bool canScale = true, bool legend = true,
                                               bool notes = true) {
        return std::make_unique<CPageSetupDialogEx>(QStringLiteral("plan.kvt"), nullptr, QPrinterInfo(),
                                                    document.get(), view, canFit, canScale, legend, notes);
    }
    CPageSetupOptions stored() {
        CPageSetupOptions options;
        // The result of find() is not looked at, so this marker has to expose a missing entry: if
        // find() leaves options alone, the header text matches none of the setups the tests
        // expect.
        options.LeftHeader = QStringLiteral("<none stored>");
        store().find(document.get(), view, options);
        return options;
    }

    std::shared_ptr<CDocument> document = openDocument();
    QUuid view = kPageSetupView;
    kvt::test::MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(PageSetupDialogTest, FirstPageNumberTakesAutoOrDigits) {
    auto setup = dialog();
    QLineEdit *field = setup->ui().FirstPageNumber;
    EXPECT_EQ(field->text(), QStringLiteral("Auto"));
    struct Case {
        const char *input;
        QValidator::State state;
    };
    // "Au" and the empty text are Intermediate because more typing can still complete them.
    // "Autox" and "1a" can't become valid by adding characters, so they are Invalid.
    for (const Case &c : {Case{"Auto", QValidator::Acceptable}, Case{"Au", QValidator::Intermediate},
                          Case{"12", QValidator::Acceptable}, Case{"", QValidator::Intermediate},
                          Case{"1a", QValidator::Invalid}, Case{"Autox", QValidator::Invalid},
                          Case{"-3", QValidator::Invalid}}) {
        // validate() takes both arguments by non-const reference and may change them, hence the
        // local copies.
        QString text = QString::fromLatin1(c.input);
        int pos = 0;
        EXPECT_EQ(field->validator()->validate(text, pos), c.state) << c.input;
    }
    struct Stored {
        const char *text;
        int number;
    };
    // Empty text is stored as 0 and "Auto" as -1, so the two stay distinct in the record.
    // setText() doesn't consult the validator, which lets the merely Intermediate empty text reach
    // accept(). A new dialog is used for each text because accept() ends the previous one.
    for (const Stored &s : {Stored{"", 0}, Stored{"12", 12}, Stored{"Auto", -1}}) {
        auto again = dialog();
        again->ui().FirstPageNumber->setText(QString::fromLatin1(s.text));
        again->accept();
        EXPECT_EQ(stored().FirstPageNumber, s.number) << s.text;
    }
}

TEST_F(PageSetupDialogTest, CapabilitiesDisableScalingFitLegendAndNotes) {
    CPageSetupOptions options;
    options.PrintLegend = true;
    const QByteArray before = CPageSetupOptions().toByteArray();
    ASSERT_TRUE(store().store(options, document.get(), view, &before));
    auto setup = dialog(false, false, false, false);
    const Ui_PageSetupDialog &form = setup->ui();
    // The casts give the braced list one element type. The controls are of different classes, and
    // the loop couldn't deduce an initializer list from their own pointer types.
    for (QWidget *widget : {static_cast<QWidget *>(form.rbScaling), static_cast<QWidget *>(form.spbScaling),
                            static_cast<QWidget *>(form.lbScaling), static_cast<QWidget *>(form.rbFit),
                            static_cast<QWidget *>(form.spbFitByWide), static_cast<QWidget *>(form.spbFitByTall),
                            static_cast<QWidget *>(form.PrintLegend), static_cast<QWidget *>(form.PrintNotes)})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(form.PrintLegend->isChecked());  // the stored flag, shown disabled
    EXPECT_TRUE(form.ShowBorders->isEnabled());

    // The stored record has scaling mode 0, so with all capabilities on the percentage box starts
    // enabled and the fit boxes don't. Choosing rbFit swaps the two groups.
    auto full = dialog();
    EXPECT_TRUE(full->ui().spbScaling->isEnabled());
    EXPECT_FALSE(full->ui().spbFitByWide->isEnabled());  // until "Fit to" is chosen
    full->ui().rbFit->click();
    EXPECT_TRUE(full->ui().spbFitByWide->isEnabled());
    EXPECT_FALSE(full->ui().spbScaling->isEnabled());
}

TEST_F(PageSetupDialogTest, MarginLimitsFollowPaperAndOrientation) {
    auto setup = dialog();
    const Ui_PageSetupDialog &form = setup->ui();
    // The picture is compared with the size of its label below, and the label gets its final size
    // from the layout when the dialog is shown.
    setup->show();
    ASSERT_EQ(form.PaperSize->currentPageSize(), 0);  // A4
    // The left and right limits follow the width of the page and the top and bottom limits its
    // height: A4 is 210 by 297 mm, giving 2.1 and 2.97. Landscape exchanges the two.
    EXPECT_DOUBLE_EQ(form.LeftMargin->maximum(), 2.1);
    EXPECT_DOUBLE_EQ(form.RightMargin->maximum(), 2.1);
    EXPECT_DOUBLE_EQ(form.TopMargin->maximum(), 2.97);
    EXPECT_DOUBLE_EQ(form.BottomMargin->maximum(), 2.97);
    const QPixmap portrait = form.lbPageImage->pixmap();
    ASSERT_FALSE(portrait.isNull());
    EXPECT_EQ(portrait.size(), form.lbPageImage->size());

    // 2.5 is chosen to lie between the two limits: allowed in portrait, where the top may go up to
    // 2.97, but above the 2.1 of landscape. Turning the page must therefore lower the value as
    // well as the maximum.
    form.TopMargin->setValue(2.5);
    form.Lanscape->click();
    EXPECT_DOUBLE_EQ(form.LeftMargin->maximum(), 2.97);
    EXPECT_DOUBLE_EQ(form.TopMargin->maximum(), 2.1);
    EXPECT_DOUBLE_EQ(form.TopMargin->value(), 2.1);  // lowered with its limit
    EXPECT_NE(form.lbPageImage->pixmap().toImage(), portrait.toImage());

    // Index -1 means no paper is selected, so there is no page to take margin limits from. OK and
    // the margins tab stay disabled until a size is chosen again.
    form.PaperSize->setCurrentIndex(-1);
    EXPECT_FALSE(form.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(form.tabWidget->isTabEnabled(form.tabWidget->indexOf(form.tabMargins)));
    form.PaperSize->setCurrentIndex(0);
    EXPECT_TRUE(form.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(PageSetupDialogTest, OkStoresWithOneUndoStepBackToTheSetupAsOpened) {
    QUndoStack *undo = document->GetUndoStack();
    {
        auto unchanged = dialog();
        unchanged->accept();
        EXPECT_EQ(unchanged->result(), QDialog::Accepted);
        EXPECT_EQ(undo->count(), 1);  // OK without changes still stores
    }
    // What it stores is what the view printed with before: the header and footer kept.
    EXPECT_EQ(stored(), CPageSetupOptions::printDefaults());
    // Taken after the first OK, so it is the very record the second dialog opens with. Undoing the
    // second step must lead back to exactly this, not to an empty store.
    const CPageSetupOptions opened = stored();
    auto setup = dialog();
    const Ui_PageSetupDialog &form = setup->ui();
    // The insert buttons act on the part whose tab is current. Tab 1 is the centre header, which
    // already holds "&[File]" from the defaults, so the page field is added behind it. Footer tab
    // 2 is the right part, empty before, and ends up with the file field alone.
    form.headerTabs->setCurrentIndex(1);
    form.insertPageNumberH->click();
    EXPECT_EQ(setup->options().CenterHeader, QStringLiteral("&[File]&[Page]"));  // copied at once for the preview
    form.footerTabs->setCurrentIndex(2);
    form.insertFileNameF->click();
    form.Lanscape->click();
    form.LeftMargin->setValue(1.5);
    form.ShowBorders->setChecked(true);
    form.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(setup->result(), QDialog::Accepted);
    ASSERT_EQ(undo->count(), 2);

    CPageSetupOptions now = stored();
    EXPECT_EQ(now.CenterHeader, QStringLiteral("&[File]&[Page]"));
    EXPECT_EQ(now.RightFooter, QStringLiteral("&[File]"));
    EXPECT_EQ(now.Orientation, 1);
    EXPECT_DOUBLE_EQ(now.LeftMargin, 1.5);
    EXPECT_TRUE(now.ShowBorders);
    EXPECT_EQ(now, setup->options());
    undo->undo();
    EXPECT_EQ(stored(), opened);  // the header typed before OK is not in the restored state
    undo->redo();
    EXPECT_EQ(stored(), now);
}

TEST_F(PageSetupDialogTest, RestoreDefaultsThenCancelKeepsTheStoreThenOkStoresDefaults) {
    CPageSetupOptions options;
    options.Orientation = 1;
    options.CenterFooter = QStringLiteral("x");
    options.Scaling.mode = 1;
    options.Scaling.pagesWide = 2;
    // Without a previous blob this store leaves no undo step; it only prepares the record that the
    // dialogs open with.
    ASSERT_TRUE(store().store(options, document.get(), view, nullptr));
    {
        auto setup = dialog();
        EXPECT_TRUE(setup->ui().rbFit->isChecked());
        EXPECT_EQ(setup->ui().spbFitByWide->value(), 2);
        // Restore Defaults changes the working copy and the controls but not the store. reject()
        // then drops that copy, so the old record is still found afterwards; the second dialog
        // repeats the click and commits it with accept(). printDefaults() differs from a plain
        // CPageSetupOptions(), whose header and footer strings are null.
        setup->ui().buttonBox->button(QDialogButtonBox::RestoreDefaults)->click();
        // The defaults a view prints with: the project's name over, the page number under.
        EXPECT_EQ(setup->options(), CPageSetupOptions::printDefaults());
        EXPECT_TRUE(setup->ui().Portrait->isChecked());
        EXPECT_EQ(setup->ui().CenterHeader->toPlainText(), QStringLiteral("&[File]"));
        EXPECT_EQ(setup->ui().CenterFooter->toPlainText(), QStringLiteral("Page &[Page] of &[Pages]"));
        setup->reject();
    }
    EXPECT_EQ(stored(), options);
    auto setup = dialog();
    setup->ui().buttonBox->button(QDialogButtonBox::RestoreDefaults)->click();
    setup->accept();
    EXPECT_EQ(stored(), CPageSetupOptions::printDefaults());
}

TEST_F(PageSetupDialogTest, WithoutDocumentOkStoresNothingButKeepsTheChoice) {
    // The null document leaves OK nothing to store into. The dialog still ends as Accepted, and
    // the caller reads the choice from options().
    CPageSetupDialogEx setup(QStringLiteral("plan"), nullptr, QPrinterInfo(), nullptr, view, true, true, true, true);
    setup.ui().Lanscape->click();
    setup.accept();
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_EQ(setup.options().Orientation, 1);
    EXPECT_EQ(document->GetUndoStack()->count(), 0);
}

TEST_F(PageSetupDialogTest, AStoreThatFailsKeepsTheDialogOpen) {
    auto unopened = CHeapComObject<CDocument>::Create();  // no configuration to store into
    CPageSetupDialogEx setup(QStringLiteral("plan"), nullptr, QPrinterInfo(), unopened.get(), view, true, true, true,
                             true);
    // The dialog has to be visible first, or isVisible() after accept() would say nothing about
    // whether it was closed.
    setup.show();
    setup.accept();
    EXPECT_TRUE(setup.isVisible());
    // 0 is also the value of QDialog::Rejected, so the result alone can't tell a refused OK from a
    // cancelled dialog; the visibility check above does.
    EXPECT_EQ(setup.result(), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Can't save settings."));
    EXPECT_EQ(boxes.shown().at(0).icon, QMessageBox::Warning);
}

TEST_F(PageSetupDialogTest, BandPreviewsAreRenderedAtTheViewsSizes) {
    auto setup = dialog();
    const Ui_PageSetupDialog &form = setup->ui();
    EXPECT_EQ(setup->size(), setup->minimumSizeHint());
    form.LeftHeader->setPlainText(QStringLiteral("&[File] page &[Page] of &[Pages]"));
    setup->show();
    setup->grab().save(QStringLiteral("page_setup_page.png"));
    // The header tab must be current before its view is measured, since a page that isn't shown
    // may not have its final layout.
    form.tabWidget->setCurrentWidget(form.tabHeader);
    const QSize shown = form.HeaderView->viewport()->size();
    EXPECT_EQ(form.HeaderView->backgroundBrush().texture().size(), shown);
    // Only the width changes. The preview has to fill the viewport, which is the view less its
    // frame on both sides: a frame of 1 would give a texture 148 wide. The height must stay as it
    // was.
    form.HeaderView->resize(150, form.HeaderView->height());
    const int frame = form.HeaderView->frameWidth();
    EXPECT_EQ(form.HeaderView->backgroundBrush().texture().size(), QSize(150 - 2 * frame, shown.height()));
    form.tabWidget->setCurrentWidget(form.tabMargins);
    // The saved grabs are pictures to look at, written to the working directory. The result of
    // save() is not checked, so a failed write doesn't fail the test.
    setup->grab().save(QStringLiteral("page_setup_margins.png"));
    form.tabWidget->setCurrentWidget(form.tabHeader);
    setup->grab().save(QStringLiteral("page_setup_header.png"));
}
