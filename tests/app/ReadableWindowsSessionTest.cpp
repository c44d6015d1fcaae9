// Windows a user can read: the dialogs the main window opens show every label, button text and
// grid heading whole at the size they open with, and the print preview opens over the screen.

#include "tests/app/PlanSession.h"

#include "app/mainwindow/MainWindowTools.h"
#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/IAssignResourcesDialog.h"
#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "print/IPrintUi.h"
#include "tests/print/PrintFakes.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kvt::test;

namespace {

// The texts that do not fit where they stand, as "object: text"; widgets hidden or hidden in a
// page not shown are left out.
QStringList cutTexts(QWidget &root) {
    // A text is cut when its width in the widget's own font exceeds the room the style leaves for
    // it; a text exactly as wide as its room passes. Labels, buttons, combo boxes and table
    // headings each work out that room differently, so each kind has its own loop. An empty list
    // means everything measured fits.
    QStringList cut;
    // isVisibleTo asks whether the widget would show if the root did, so the root itself need not
    // be on screen. Children of a tab page that is not current fail it, which is why a caller must
    // switch pages before measuring them.
    const auto shown = [&root](QWidget *widget) { return widget->isVisibleTo(&root) && widget->width() > 0; };
    for (QLabel *label : root.findChildren<QLabel *>()) {
        // A wrapping label continues on a further line and a pixmap label has no text to measure,
        // so neither can be judged by a single width.
        if (!shown(label) || label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty())
            continue;
        // Markup would be counted as if its tags were drawn, so rich text becomes an empty string
        // here and the test below passes over it.
        const QString text = Qt::mightBeRichText(label->text()) ? QString() : label->text();
        const int margins = label->contentsMargins().left() + label->contentsMargins().right() + 2 * label->margin();
        if (!text.isEmpty() && QFontMetrics(label->font()).horizontalAdvance(text) > label->width() - margins)
            cut << label->objectName() + QStringLiteral(": ") + text;
    }
    for (QAbstractButton *button : root.findChildren<QAbstractButton *>()) {
        if (!shown(button) || button->text().isEmpty() || !button->icon().isNull())
            continue;
        // The ampersand that marks a mnemonic is not drawn as a character, so it must not add to
        // the width.
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        int room = button->width();
        if (auto *check = qobject_cast<QCheckBox *>(button)) {
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            // The style's contents rectangle leaves out the box and its spacing, so only the part
            // beside the indicator counts as room.
            room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
        } else if (auto *radio = qobject_cast<QRadioButton *>(button)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
        } else if (qobject_cast<QPushButton *>(button)) {
            room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        } else {
            // Other kinds of button, tool buttons for example, are not measured.
            continue;
        }
        if (QFontMetrics(button->font()).horizontalAdvance(text) > room)
            cut << button->objectName() + QStringLiteral(": ") + text;
    }
    for (QComboBox *combo : root.findChildren<QComboBox *>()) {
        if (!shown(combo))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // initFrom copies only general widget state such as the rectangle and font. Whether the
        // combo is editable has to be set by hand, since a style may place the edit field
        // differently for it.
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // Any item of a list to choose from may be the one shown.
        QStringList texts{combo->currentText()};
        // For an editable combo the condition fails at once, leaving just the current text to be
        // measured.
        for (int item = 0; !combo->isEditable() && item < combo->count(); ++item)
            texts << combo->itemText(item);
        for (const QString &text : texts)
            if (QFontMetrics(combo->font()).horizontalAdvance(text) > field.width()) {
                cut << combo->objectName() + QStringLiteral(": ") + text;
                // One entry per combo is enough, even when several of its items are too wide.
                break;
            }
    }
    for (QTableView *table : root.findChildren<QTableView *>()) {
        if (!shown(table) || !table->model() || table->horizontalHeader()->isHidden())
            continue;
        QHeaderView *header = table->horizontalHeader();
        const QFontMetrics metrics(header->font());
        const int margins = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
                continue;
            const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
            // A heading with a line break is drawn on several lines, so its single-line width
            // would say nothing. For the others, a title 60 wide with margins of 4 on each side
            // needs 68, and a section of 66 reports it.
            if (!title.contains(QLatin1Char('\n')) &&
                metrics.horizontalAdvance(title) + margins > header->sectionSize(column))
                cut << table->objectName() + QStringLiteral(" heading: ") + title;
        }
    }
    return cut;
}

// Each test gets its own fixture, and so its own session with a new plan holding Design, Build and
// Test in that order.
class ReadableWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        // The last task number is read again on each pass, so every name goes into the row after
        // the one typed before it.
        for (const char *task : {"Design", "Build", "Test"})
            session.typeInto(session.project().GetLastTaskNumber() + 1, name, QString::fromLatin1(task));
        PlanSession::settle();
    }

    PlanSession session;
};

}  // namespace

TEST_F(ReadableWindows, TaskInformationShowsEveryHeadingOfItsGridsWhole) {
    session.clickRowHeader(2);
    bool seen = false;
    // The timer must be set before the action is triggered: the modal dialog holds up the trigger
    // until it closes, and the lambda runs inside the dialog's event loop. The locals it captures
    // by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The checks below sit in the lambda and are skipped when the expected dialog is not the
        // active one; this flag turns that case into a failure.
        seen = true;
        for (int page : {CTaskInformationDlg::GeneralPage, CTaskInformationDlg::PredecessorsPage,
                         CTaskInformationDlg::ResourcesPage, CTaskInformationDlg::AdvancedPage}) {
            dialog->tabWidget()->setCurrentIndex(page);
            PlanSession::settle();
            EXPECT_EQ(cutTexts(*dialog).join(QLatin1Char('|')).toStdString(), "") << "page " << page;
        }
        // Closing the dialog ends its event loop, which lets the trigger return and the test go
        // on.
        dialog->reject();
    });
    session.action("action_Task_Information")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(seen) << "no dialog came up";
}

TEST_F(ReadableWindows, AssignResourcesOpensWithRoomForItsRowsAndWholeTexts) {
    session.action("action_Assign_Resources")->trigger();
    PlanSession::settle();
    IAssignResourcesDialog *open = session.window().tools()->assignResourcesDialog();
    // The cast also covers a window of another class: either way the pointer is null and the
    // assertion stops the test.
    auto *window = open ? dynamic_cast<CAssignResourceDialogEx *>(open->dialog()) : nullptr;
    ASSERT_NE(window, nullptr);
    // At least ten resource rows show without scrolling.
    auto *table = window->findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    // The viewport leaves out the heading row, so its height is all for resource rows. With rows
    // of 30 pixels it must be at least 300 high.
    EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize())
        << window->width() << "x" << window->height();
    EXPECT_EQ(cutTexts(*window).join(QLatin1Char('|')).toStdString(), "");
    session.action("action_Assign_Resources")->trigger();
    PlanSession::settle();
}

TEST_F(ReadableWindows, PrintPreviewOpensOverTheScreen) {
    FakePrintUi ui;
    // A default QSize is invalid, so it stays so unless the handler below meets the preview
    // dialog.
    QSize opened;
    Qt::WindowStates states;
    ui.onDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("dlgPrintPreview")) {
            // Size and state are copied while the dialog is at hand, so that the checks after the
            // trigger do not depend on its lifetime.
            opened = dialog.size();
            states = dialog.windowState();
        }
        return int(QDialog::Rejected);
    };
    IPrintUi::setInstance(&ui);
    session.action("action_File_PrintPreview")->trigger();
    PlanSession::settle();
    // The fake is a local object, so the pointer to it is taken back before the first assertion
    // that could leave the test early.
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(opened.isValid()) << ui.dialogs.join(' ').toStdString();
    EXPECT_TRUE(states & Qt::WindowMaximized);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // A small screen lowers the bound: 1024 wide asks for 1024, while 1440 wide asks for 1148.
    EXPECT_GE(opened.width(), std::min(screen.width(), 1148));
    EXPECT_GE(opened.height(), std::min(screen.height(), 600));
}

TEST_F(ReadableWindows, TaskDetailsFormShowsEveryHeadingOfItsGridsWhole) {
    session.window().OnToolBoxAction(ViewId::TaskDetailsForm);
    PlanSession::settle();
    ASSERT_NE(session.child(), nullptr);
    auto *form = dynamic_cast<QWidget *>(session.child()->activeView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(session.child()->activeViewId(), ViewId::TaskDetailsForm);
    // The grids' headings: the labels of the form's fields depend on the window's size.
    QStringList headings;
    for (const QString &cut : cutTexts(*form))
        if (cut.contains(QStringLiteral(" heading: ")))
            headings << cut;
    EXPECT_EQ(headings.join(QLatin1Char('|')).toStdString(), "");
}

// The forms fill the window of a screen of 1440 by 900 (the main window 966 by 763 on it): every
// field's label, button, option and chosen value shows whole, in each form alone and in the lower
// pane of a split window.
TEST_F(ReadableWindows, FormsShowTheirLabelsWholeInASmallMainWindow) {
    // The window leaves any maximized state first, so that the size set next is the one it takes.
    session.window().showNormal();
    session.window().resize(966, 763);
    PlanSession::settle();
    session.clickRowHeader(2);
    for (const QUuid &id : {ViewId::TaskForm, ViewId::TaskNameForm, ViewId::TaskDetailsForm, ViewId::ResourceForm,
                            ViewId::ResourceNameForm, ViewId::TaskUsageFormView}) {
        session.window().OnToolBoxAction(id);
        PlanSession::settle();
        ASSERT_NE(session.child(), nullptr);
        // Without this check, a switch that did not happen would measure the previous form a
        // second time.
        ASSERT_EQ(session.child()->activeViewId(), id);
        auto *form = dynamic_cast<QWidget *>(session.child()->activeView());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(cutTexts(*form).join(QLatin1Char('|')).toStdString(), "")
            << form->metaObject()->className() << " " << form->width() << "x" << form->height();
    }
    session.window().OnToolBoxAction(ViewId::GanttSheetViewGroup);
    PlanSession::settle();
    session.window().splitAction()->trigger();
    PlanSession::settle();
    ASSERT_TRUE(session.child()->isSplit());
    // Measuring from the child window takes in both panes of the split at once.
    EXPECT_EQ(cutTexts(*session.child()).join(QLatin1Char('|')).toStdString(), "");
}

namespace {

// The Start and Finish cells of the sheet whose text the cell cuts short, as "row: text": a cell
// draws its text over its width less the frame margin, eliding what does not fit.
QStringList cutDateCells(PlanSession &session) {
    QStringList cut;
    CBaseGanttSheetView *sheet = session.sheet();
    const int margin = sheet->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, nullptr) + 1;
    for (const int type : {0x0016, 0x0017}) {  // Start, Finish
        const int column = session.columnOf(type);
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // list, so the failure is recorded here and the column skipped by hand.
        EXPECT_GE(column, 0) << type;
        if (column < 0)
            continue;
        for (int row = 0; row < sheet->model()->rowCount(); ++row) {
            const QModelIndex cell = sheet->model()->index(row, column);
            const QString text = cell.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = cell.data(Qt::FontRole);
            // The model may give a cell its own font, and a bold one needs more width; the sheet's
            // font serves where it gives none.
            const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : sheet->font());
            // With a column of 100 and a focus margin of 2, margin is 3 and the text has 96 to fit
            // in.
            const int width = sheet->columnWidth(column) - 1 - margin;
            // elidedText hands back the same string when it fits, so any difference means the cell
            // would shorten it.
            if (metrics.elidedText(text, Qt::ElideLeft, width) != text)
                cut << QString::number(row) + QStringLiteral(": ") + text;
        }
    }
    return cut;
}

}  // namespace

// A new plan's sheet shows the dates its tasks get whole, and so does the plan saved and opened
// again: the date columns are as wide as the dates they show.
TEST_F(ReadableWindows, TheSheetShowsItsDatesWholeInANewAndAReopenedPlan) {
    ASSERT_EQ(cutDateCells(session), QStringList());
    const QString path = session.dir.file(QStringLiteral("dates.kvt"));
    ASSERT_TRUE(session.child()->saveTo(path));
    ASSERT_TRUE(session.openPlan(path));
    // The helper asks the session for its sheet and columns on each call, so this one measures the
    // reopened plan.
    EXPECT_EQ(cutDateCells(session), QStringList());
}
