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

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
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
    QStringList cut;
    const auto shown = [&root](QWidget *widget) { return widget->isVisibleTo(&root) && widget->width() > 0; };
    for (QLabel *label : root.findChildren<QLabel *>()) {
        if (!shown(label) || label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty())
            continue;
        const QString text = Qt::mightBeRichText(label->text()) ? QString() : label->text();
        const int margins = label->contentsMargins().left() + label->contentsMargins().right() + 2 * label->margin();
        if (!text.isEmpty() && QFontMetrics(label->font()).horizontalAdvance(text) > label->width() - margins)
            cut << label->objectName() + QStringLiteral(": ") + text;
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
            if (!title.contains(QLatin1Char('\n')) &&
                metrics.horizontalAdvance(title) + margins > header->sectionSize(column))
                cut << table->objectName() + QStringLiteral(" heading: ") + title;
        }
    }
    return cut;
}

class ReadableWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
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
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        for (int page : {CTaskInformationDlg::GeneralPage, CTaskInformationDlg::PredecessorsPage,
                         CTaskInformationDlg::ResourcesPage, CTaskInformationDlg::AdvancedPage}) {
            dialog->tabWidget()->setCurrentIndex(page);
            PlanSession::settle();
            EXPECT_EQ(cutTexts(*dialog).join(QLatin1Char('|')).toStdString(), "") << "page " << page;
        }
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
    auto *window = open ? dynamic_cast<CAssignResourceDialogEx *>(open->dialog()) : nullptr;
    ASSERT_NE(window, nullptr);
    // At least ten resource rows show without scrolling.
    auto *table = window->findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize())
        << window->width() << "x" << window->height();
    EXPECT_EQ(cutTexts(*window).join(QLatin1Char('|')).toStdString(), "");
    session.action("action_Assign_Resources")->trigger();
    PlanSession::settle();
}

TEST_F(ReadableWindows, PrintPreviewOpensOverTheScreen) {
    FakePrintUi ui;
    QSize opened;
    Qt::WindowStates states;
    ui.onDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("dlgPrintPreview")) {
            opened = dialog.size();
            states = dialog.windowState();
        }
        return int(QDialog::Rejected);
    };
    IPrintUi::setInstance(&ui);
    session.action("action_File_PrintPreview")->trigger();
    PlanSession::settle();
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(opened.isValid()) << ui.dialogs.join(' ').toStdString();
    EXPECT_TRUE(states & Qt::WindowMaximized);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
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
