// What a user reaches in the real main window on a real plan: printing from the Gantt view,
// custom columns in the sheets, commands whose dialog is not built, views that are not built,
// the reasons of failed opens and the file commands without a document.

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "dialogs/fields/CustomFieldsDialog.h"
#include "engine/IDocument.h"
#include "fields/CustomFieldSettings.h"
#include "fields/UserColumnsStorage.h"
#include "print/IPrintUi.h"
#include "ui/ViewIds.h"
#include "views/framework/CustomFieldsLauncher.h"
#include "views/framework/IViewGroup.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/ProjectFileWatcher.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/InstalledDictionary.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include "tests/print/PrintFakes.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"
#include "tests/views/sheet/SheetDocumentFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <QUndoStack>

namespace {

using kvt::test::MessageBoxRecorder;

// Drives the real main window through its actions on a small plan and checks what a user would
// see. SetUp registers the views and puts in a fake print UI, and message boxes go to a recorder,
// so no box waits for a person. openPlan writes the plan into a temporary folder and opens it;
// ganttSheet, columnOf and entry then find the sheet, its columns and its menu entries. Launchers,
// dialog runners, the print UI and the spell checker are held outside the fixture, so what a test
// replaces has to be put back by the test itself, by TearDown or by the next registerViews.
class MainWindowOffersTest : public ::testing::Test {
protected:
    // Registering again before each test also brings back the dialog launchers that an earlier
    // test may have taken away.
    void SetUp() override {
        registerViews();
        IPrintUi::setInstance(&printUi);
        window.show();
    }
    void TearDown() override {
        // The fake is a member of this fixture, so the shared pointer to it must be cleared before
        // the fixture is destroyed.
        IPrintUi::setInstance(nullptr);
        // A runner set by a test holds references to that test's local variables, which are gone
        // by now, so the program's own runner has to replace it.
        setCustomFieldsDialogRunner(runCustomFieldsDialog);
        closeAll();
    }
    void closeAll() {
        // The window lets go of the active view first, because the loop below deletes the sub
        // windows that hold the views.
        window.bindActiveView(nullptr);
        // subWindowList returns a list by value, so deleting the sub windows does not disturb the
        // loop.
        for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            // Deleting removes the sub window at once, whereas closing could leave it waiting for
            // a deferred delete that needs an event loop.
            delete sub;
        }
    }

    // The small plan of the sheet tests, saved as a project file and opened as a user opens it.
    CMdiChild *openPlan() {
        // The path is kept in the fixture because tests save to it, reopen it or remove the file
        // behind the window's back.
        path = temp.file(QStringLiteral("plan.kvt"));
        // The plan is built only when the file is not there yet, so another call would open what
        // the test has saved and not a fresh plan. A failed build gives nullptr, as does a failed
        // open.
        if (!QFile::exists(path) &&
            !kvt::test::sheetDocumentFromSql(path, QString::fromUtf8(kvt::test::kSheetPlanSql)))
            return nullptr;
        return window.openDocument(path, false);
    }
    // The sheet half of the active Gantt view.
    CBaseTableView *ganttSheet() {
        CMdiChild *child = window.activeDocumentWindow();
        // The active view is cast across to the group interface. The result is null without a
        // document window, when the active view is no group, or when its first half is not a table
        // sheet.
        auto *group = child ? dynamic_cast<IViewGroup *>(child->activeView()) : nullptr;
        return group ? dynamic_cast<CBaseTableView *>(group->firstView()) : nullptr;
    }
    // Finds the first action whose text is exactly the one given, including any ampersand or tab
    // in it, and gives nullptr when there is none.
    static QAction *entry(QMenu *menu, const QString &text) {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // The model column showing the column type, -1 without one.
    static int columnOf(CBaseTableView *sheet, int type) {
        // Searches the model's columns, hidden ones included, so a result of 0 or more does not
        // yet mean the column can be seen; expectCells asks for that separately.
        CBaseTableModel *model = sheet->tableModel();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->columnType(column) == type)
                return column;
        return -1;
    }

    // Every box is recorded; none may block a test.
    MessageBoxRecorder boxes;
    // Members are destroyed in reverse order: the window goes first, while the fake print UI, the
    // temporary folder and the box recorder are still there for it. Keep the window declared after
    // them.
    kvt::test::TempDir temp;
    QString path;
    kvt::test::FakePrintUi printUi;
    CMainWindow window;
    // Joins the texts of the recorded boxes with a bar, for failure messages. Without a box the
    // result is empty.
    QString shownTexts() const {
        QStringList texts;
        for (const CMessageBoxRequest &box : boxes.shown())
            texts << box.text;
        return texts.join(QLatin1Char('|'));
    }
};

// The three commands go through the fake print UI, which hands each dialog to onDialog and notes
// its object name in the order of opening.
TEST_F(MainWindowOffersTest, TheGanttViewPrintsPreviewsAndSetsUpItsPagesAsOnePrintout) {
    CMdiChild *child = openPlan();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->activeViewId(), ViewId::GanttSheetViewGroup);  // where a project opens
    const CMainWindowUi &ui = window.ui();
    for (QAction *action : {ui.action_File_Print, ui.action_File_PrintPreview, ui.action_File_PageSetup})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    ASSERT_NE(window.printTarget(), nullptr);

    // Stays 0 unless the preview dialog really passes through onDialog, so the final check for
    // more than 0 covers both the dialog and the page count.
    int previewPages = 0;
    printUi.onDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("dlgPrintPreview")) {
            // Counted while the preview is up, from the same print target that the window offers
            // for printing.
            previewPages = window.printTarget()->pageCount();
            // The picture goes to the working directory for a person to look at; no check reads
            // it.
            dialog.grab().save(QStringLiteral("gantt_print_preview.png"));
        }
        // Each dialog is answered as cancelled, so the print command ends without a print job.
        return int(QDialog::Rejected);
    };
    ui.action_File_PrintPreview->trigger();
    ui.action_File_Print->trigger();
    ui.action_File_PageSetup->trigger();
    // The whole list is compared, so a command that opened no dialog, a second one, or one out of
    // turn would fail here.
    EXPECT_EQ(printUi.dialogs, (QStringList{"dlgPrintPreview", "printDialog", "PageSetupDialog"}));
    EXPECT_GT(previewPages, 0);
}

// A runner stands in for the dialog and writes the definitions itself. The test then shows both
// columns from the header's menu, checks the cells, saves, reopens and checks the cells again.
TEST_F(MainWindowOffersTest, CustomColumnsAreDefinedShownAndBackAfterReopening) {
    // The Custom Fields dialog as a user fills it: a formula with indicators in Column1, a lookup
    // table in Column2.
    int runs = 0;
    setCustomFieldsDialogRunner([&](QWidget *, IDocument *document, int kind) {
        ++runs;
        CUserColumnsStorage &store = CUserColumnsStorage::instance();
        // This is a reference to the store's own table, so the assignments below change the
        // document's settings in place.
        CustomFieldSettingsTable &table = store.documentTable(document, kind);
        CustomFieldSettings formula;
        formula.valueKind = CustomValueFormula;
        formula.displayKind = CustomDisplayIndicators;
        // Keep this order: the kinds first, then resetAttributes, and only then the formula and
        // the indicators. Contents filled in before a reset could be lost to it.
        formula.resetAttributes();
        // A task whose Duration is 28800 gives 28800 / 3600 = 8, which is why the check below
        // calls the cell's text hours.
        formula.setFormulaText(QStringLiteral("[Duration] / 3600"));
        // One condition, greater than 0, is enough: the first row's value is expected to be
        // positive, so it must get an icon.
        formula.indicators->conditions = {{IndicatorGreater, "0", 4}};
        // The cell is to show its number together with the icon; expectCells asks for the number
        // through the display role and for the icon through the decoration role.
        formula.indicators->showDataBeside = true;
        *getCustomFieldSettings(0x5000, table.settings) = formula;
        CustomFieldSettings lookup;
        lookup.valueKind = CustomValueLookup;
        lookup.resetAttributes();
        // Each entry is a value with a description, which may be empty. The test picks no entry
        // for a task, and expectCells only asks that the first row shows some text.
        lookup.lookupTable()->entries = {{"Low", "below a day"}, {"High", ""}};
        *getCustomFieldSettings(0x5001, table.settings) = lookup;
        // Hands the changed table on to be kept with the document. The reopening at the end relies
        // on it, since it expects both definitions back from the file.
        store.storeDocumentTable(document, kind);
        return true;
    });
    CMdiChild *child = openPlan();
    ASSERT_NE(child, nullptr);
    CBaseTableView *sheet = ganttSheet();
    ASSERT_NE(sheet, nullptr);
    QAction *customFields = window.ui().action_Custom_Fields;
    EXPECT_TRUE(customFields->isVisible());
    ASSERT_TRUE(customFields->isEnabled());
    customFields->trigger();
    // One trigger must run the dialog once, and no message box may appear beside it.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(boxes.shown().isEmpty()) << shownTexts().toStdString();

    // The header's menu lists the thirty custom columns under "More Columns...".
    std::unique_ptr<QMenu> menu(sheet->columnHeader()->columnVisibilityMenu(nullptr));
    ASSERT_NE(menu, nullptr);
    QAction *more = entry(menu.get(), QStringLiteral("More Columns..."));
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->menu(), nullptr);
    EXPECT_EQ(more->menu()->actions().size(), 30);
    QAction *column1 = entry(more->menu(), QStringLiteral("Column1"));
    ASSERT_NE(column1, nullptr);
    // Unchecked means the column is not shown yet, so the trigger below shows it and does not hide
    // it.
    EXPECT_FALSE(column1->isChecked());
    column1->trigger();
    // The menu is built anew after the first column was shown. The old menu is deleted here, so
    // the pointers more and column1 must not be used from now on.
    menu.reset(sheet->columnHeader()->columnVisibilityMenu(nullptr));
    entry(entry(menu.get(), QStringLiteral("More Columns..."))->menu(), QStringLiteral("Column2"))->trigger();

    // Runs on the sheet as it was set up and again on the one read back from the file. An ASSERT
    // inside leaves only this lambda, not the test.
    auto expectCells = [&](CBaseTableView *view) {
        const int formulaColumn = columnOf(view, 0x5000);
        const int lookupColumn = columnOf(view, 0x5001);
        ASSERT_GE(formulaColumn, 0);
        ASSERT_GE(lookupColumn, 0);
        EXPECT_FALSE(view->isColumnHidden(formulaColumn));
        EXPECT_FALSE(view->isColumnHidden(lookupColumn));
        CBaseTableModel *model = view->tableModel();
        ASSERT_GT(model->rowCount(), 0);
        const QModelIndex first = model->index(0, formulaColumn);
        const QString hours = first.data(Qt::DisplayRole).toString();
        EXPECT_FALSE(hours.isEmpty());
        EXPECT_NE(hours, QStringLiteral("#Error"));
        EXPECT_GT(hours.toDouble(), 0.0) << hours.toStdString();
        EXPECT_FALSE(first.data(Qt::DecorationRole).isNull()) << "the indicator's icon";
        EXPECT_FALSE(model->index(0, lookupColumn).data(Qt::DisplayRole).toString().isEmpty());
    };
    expectCells(sheet);
    sheet->grab().save(QStringLiteral("custom_columns_sheet.png"));

    // Saved and opened again: the definitions and the shown columns come back.
    ASSERT_TRUE(child->saveTo(path));
    window.on_action_File_Close_triggered();
    // A closed sub window may be waiting for its deferred delete, which is not carried out while
    // the test runs without an event loop. Sending those events by hand empties the list checked
    // next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.ui().mdiArea->subWindowList().isEmpty());
    ASSERT_NE(window.openDocument(path, false), nullptr);
    // The first sheet went with its window, so the sheet has to be looked up again in the new one.
    CBaseTableView *reopened = ganttSheet();
    ASSERT_NE(reopened, nullptr);
    expectCells(reopened);
    // QFile::copy does not overwrite, so the copy left by an earlier run has to go first.
    QFile::remove(QStringLiteral("custom_columns.kvt"));
    QFile::copy(path, QStringLiteral("custom_columns.kvt"));  // for a look at the program itself
}

// The actions do not follow a change of launcher by themselves here, so each change is followed by
// OnUpdateUIState before the actions are looked at.
TEST_F(MainWindowOffersTest, CommandsWithoutTheirDialogAreDisabledEverywhere) {
    ASSERT_NE(openPlan(), nullptr);
    const CMainWindowUi &ui = window.ui();
    window.OnUpdateUIState();
    // The Gantt view: sheet half active first, then the chart half. Task Information and Notes are
    // the program's; without a launcher they are off.
    for (QAction *action : {ui.action_Task_Information, ui.action_show_Task_Notes})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    CMdiChild *child = window.activeDocumentWindow();
    auto *group = dynamic_cast<IViewGroup *>(child->activeView());
    ASSERT_NE(group, nullptr);
    // The second half is known only through the view interface; the cast to QWidget is needed to
    // give it the focus.
    auto *chart = dynamic_cast<QWidget *>(group->secondView());
    ASSERT_NE(chart, nullptr);
    chart->setFocus();
    // Lets the events of the focus change be handled before the state of the commands is worked
    // out for the chart half.
    QCoreApplication::processEvents();
    window.OnUpdateUIState();
    for (QAction *action : {ui.action_Task_Information, ui.action_show_Task_Notes})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    setTaskDialogLauncher(nullptr);
    window.OnUpdateUIState();
    for (QAction *action : {ui.action_Task_Information, ui.action_show_Task_Notes})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();

    // One switch: an installed dialog turns its commands on, none turns them off.
    ganttSheet()->setFocus();
    QCoreApplication::processEvents();
    // An empty runner stands for a dialog that is not installed.
    CBaseTableView::setFindReplaceRunner({});
    window.OnUpdateUIState();
    EXPECT_FALSE(ui.action_Edit_Find->isEnabled());
    EXPECT_FALSE(ui.action_Edit_Replace->isEnabled());
    // This runner does nothing. Only its presence counts, because the test looks at the commands
    // and does not trigger them.
    CBaseTableView::setFindReplaceRunner([](CBaseTableView &, CFindReplaceSettings &) {});
    window.OnUpdateUIState();
    EXPECT_TRUE(ui.action_Edit_Find->isEnabled());
    EXPECT_TRUE(ui.action_Edit_Replace->isEnabled());
    registerViews();  // the program's own dialogs again

    // The resource sheet says the same of its dialogs: installed by the program, they are on;
    // without them, off.
    window.OnToolBoxAction(ViewId::ResourceSheetView);
    window.OnUpdateUIState();
    for (QAction *action : {ui.action_Resource_Information, ui.action_show_Resource_Notes})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    setResourceDialogLauncher(nullptr);
    window.OnUpdateUIState();
    for (QAction *action : {ui.action_Resource_Information, ui.action_show_Resource_Notes})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // TearDown does not restore the launchers, so without this call other tests in the same
    // program could find the resource dialogs missing.
    registerViews();
}

TEST_F(MainWindowOffersTest, AViewThatIsNotBuiltSaysSo) {
    // The first kind of the tool box that has no view class yet.
    QUuid missing;
    // Keeps the first id without a view class: once missing is set, later ids no longer replace
    // it. The factory is made without arguments of substance, just to be asked hasView.
    for (const QUuid &id : CViewsDispatcher::instance().viewIds())
        if (missing.isNull() && !CViewClassFactory(nullptr, nullptr).hasView(id))
            missing = id;
    // With a class for each kind there is no placeholder to check, so the test is skipped and does
    // not fail.
    if (missing.isNull())
        GTEST_SKIP() << "every view kind of the tool box is built";
    CMdiChild *child = openPlan();
    ASSERT_NE(child, nullptr);
    window.OnToolBoxAction(missing);
    // A real view in this place would not be a QLabel, so the cast gives null and the assertion
    // below stops the test.
    auto *placeholder = qobject_cast<QLabel *>(child->activeView());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(),
              QStringLiteral("The %1 view is not available yet.").arg(CViewsDispatcher::instance().getViewName(missing)));
}

TEST_F(MainWindowOffersTest, FailedOpensSayWhyOnTheFirstLines) {
    const QString missing = temp.file(QStringLiteral("missing.kvt"));
    // This file has the right extension but the wrong contents, so it gets past the check for
    // existence and must fail on being read.
    const QString text = temp.file(QStringLiteral("notes.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(text, QByteArray("just some notes, not a plan")));
    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {missing, QStringLiteral("The file does not exist.")},
        {text, QStringLiteral("The file is not a project file, or it is damaged.")},
    };
    for (const Case &c : cases) {
        // The record is emptied for each case, so that one box means one box for this open and
        // index 0 is the right one.
        boxes.sink->shown.clear();
        EXPECT_EQ(window.openDocument(c.path, false), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1) << c.path.toStdString();
        const CMessageBoxRequest &box = boxes.shown()[0];
        // For the first case the text is "Cannot read file", the path and, on a second line, "The
        // file does not exist."
        EXPECT_EQ(box.text, QStringLiteral("Cannot read file ") + c.path + QLatin1Char('\n') + c.reason);
        EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
}

// No OnUpdateUIState is called here, so the two actions have to follow the opening and closing of
// a document by themselves.
TEST_F(MainWindowOffersTest, CloseAndCloseAllNeedADocument) {
    const CMainWindowUi &ui = window.ui();
    EXPECT_FALSE(ui.action_File_Close->isEnabled());
    EXPECT_FALSE(ui.action_File_CloseAll->isEnabled());
    ASSERT_NE(openPlan(), nullptr);
    EXPECT_TRUE(ui.action_File_Close->isEnabled());
    EXPECT_TRUE(ui.action_File_CloseAll->isEnabled());
    window.on_action_File_Close_triggered();
    // Carries out the deferred delete of the closed sub window before the actions are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui.action_File_Close->isEnabled());
    EXPECT_FALSE(ui.action_File_CloseAll->isEnabled());
}

// The test calls onDocumentFileChanged itself and does not wait for the file system to report a
// change, so the outcome does not hang on timing.
TEST_F(MainWindowOffersTest, AFileChangedByAnotherProgramIsToldAndReopenedOnRequest) {
    window.applyWorkingMode();  // local work, as the program starts: project files are watched
    CMdiChild *child = openPlan();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(window.projectFileWatcher(), nullptr);
    EXPECT_TRUE(window.projectFileWatcher()->isWatching(path));
    IDocument *document = child->document();
    // The name as the file has it. The edit that follows is made only in memory, so the name tells
    // which version is on show after each answer.
    const QString saved = document->GetProject()->GetTaskByNumber(1)->GetName();
    document->GetScheduleEngine()->editTaskName(document->GetProject()->GetTaskByNumber(1)->GetID(),
                                                QStringLiteral("Changed here"));

    // No: the document stays as it is here.
    boxes.sink->answer = QMessageBox::No;
    window.onDocumentFileChanged(path);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("The file %1 was changed by another program.\n").arg(path)))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(boxes.shown()[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(window.activeDocumentWindow(), child);
    // The unsaved edit is still there, so answering No did not read the file again.
    EXPECT_EQ(document->GetProject()->GetTaskByNumber(1)->GetName(), QStringLiteral("Changed here"));

    // Yes: the file is read again, without a question about saving.
    boxes.sink->answer = QMessageBox::Yes;
    window.onDocumentFileChanged(path);
    // The replaced window may still be waiting for its deferred delete; after this only the
    // reopened one may be listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two boxes in all, one for each report. The edit was never saved, so a question about saving
    // would have made a third.
    EXPECT_EQ(boxes.shown().size(), 2) << shownTexts().toStdString();
    ASSERT_EQ(window.ui().mdiArea->subWindowList().size(), 1);
    CMdiChild *reopened = window.activeDocumentWindow();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->GetProject()->GetTaskByNumber(1)->GetName(), saved);
    // Closing the old window and opening the new one must leave the path watched, or the next
    // change would go unnoticed.
    EXPECT_TRUE(window.projectFileWatcher()->isWatching(path));

    // Removed: said, and the document stays open.
    ASSERT_TRUE(QFile::remove(path));
    window.onDocumentFileChanged(path);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown()[2].text.startsWith(QStringLiteral("The file %1 was removed or renamed").arg(path)));
    EXPECT_EQ(window.activeDocumentWindow(), reopened);
}

TEST_F(MainWindowOffersTest, TheSheetsTextsFitTheirColumnsWhenItOpens) {
    CMdiChild *child = openPlan();
    ASSERT_NE(child, nullptr);
    for (const QUuid &view : {ViewId::TaskSheetView, ViewId::GanttSheetViewGroup}) {
        window.OnToolBoxAction(view);
        auto *sheet = dynamic_cast<CBaseTableView *>(child->activeView());
        // The task sheet is itself the active view; for the Gantt group the cast gives null and
        // the sheet is taken from the group's first half.
        if (!sheet)
            sheet = ganttSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->grab().save(view == ViewId::TaskSheetView ? QStringLiteral("task_sheet_dates.png")
                                                         : QStringLiteral("gantt_sheet_dates.png"));
        // The delegate draws a text within the cell less a frame margin on each side; nothing
        // shown on open is cut ("...12.2026 18:00:00").
        const int margin = 2 * (sheet->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, sheet) + 1);
        QAbstractItemModel *model = sheet->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            // Qt gives a hidden column the width 0, so any text in one would fail the check.
            if (sheet->isColumnHidden(column))
                continue;
            // Only the first dozen rows are measured. An invalid index past the last row yields an
            // empty text of width 0.
            for (int row = 0; row < 12; ++row) {
                const QModelIndex index = model->index(row, column);
                const QVariant font = index.data(Qt::FontRole);
                const QString text = index.data(Qt::DisplayRole).toString();
                // A cell may bring its own font, whose texts can be wider; the sheet's font is
                // used only when the model gives none.
                const int width = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : sheet->font())
                                      .horizontalAdvance(text);
                EXPECT_LE(width + margin, sheet->columnWidth(column))
                    << model->headerData(column, Qt::Horizontal).toString().toStdString() << ": "
                    << text.toStdString();
            }
        }
    }
}

TEST_F(MainWindowOffersTest, SpellingChecksWithTheInstalledDictionaryAndSaysWhich) {
    // As the program starts without a chosen dictionary.
    CHunSpellChecker &checker = CHunSpellChecker::instance();
    // The empty argument means that no dictionary was chosen, and an empty result that none was
    // found. The test is then skipped, because it depends on the machine.
    const QString chosen = spellCheckerDictionaryPath(QString());
    if (chosen.isEmpty())
        GTEST_SKIP() << "no Hunspell dictionary installed in " << hunspellFolders().join(u' ').toStdString();
    // The checker is one object for the whole program; the dictionary it had is remembered here
    // and loaded again at the end.
    const QString before = checker.dictionaryPath();
    ASSERT_TRUE(checker.initialize(chosen));
    CMdiChild *child = openPlan();
    ASSERT_NE(child, nullptr);
    IDocument *document = child->document();
    ITask *task = document->GetProject()->GetTaskByNumber(1);
    ASSERT_NE(task, nullptr);
    // A misspelled task name gives the check a word to stop at.
    document->GetScheduleEngine()->editTaskName(task->GetID(), QStringLiteral("Dezign"));
    window.OnUpdateUIState();
    ASSERT_TRUE(window.ui().action_Tools_Spelling->isEnabled());

    QString dictionaryLine;
    QString word;
    // The spelling dialog is modal and would hold up the key press below until it is closed. This
    // timer fires inside the dialog's own event loop, reads the two fields and closes it.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Without a dialog both strings stay empty, and the comparisons after the key press fail.
        if (!dialog)
            return;
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lbDictionary")))
            dictionaryLine = label->text();
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edNotInDict")))
            word = edit->text();
        dialog->grab().save(QStringLiteral("spelling_dialog.png"));
        dialog->reject();
    });
    // Qt delivers a shortcut only in the active window, so the window is made active before F7 is
    // sent.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F7);
    EXPECT_TRUE(boxes.shown().isEmpty()) << shownTexts().toStdString();
    EXPECT_EQ(word, QStringLiteral("Dezign"));
    EXPECT_EQ(dictionaryLine, QStringLiteral("Dictionary: ") + dictionaryDisplayName(chosen));
    if (!before.isEmpty())
        checker.initialize(before);
}

}  // namespace
