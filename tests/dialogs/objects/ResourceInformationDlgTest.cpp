// The Resource Information dialog and its cost rate tables on resources imported from project XML
// written by another program: the rate rows (default rate, pinned new rates, deletions as one
// step, more rates than the table's first rows), the dialog as one transaction (OK one entry,
// Cancel nothing, a refusal during OK leaving nothing behind), max units read with or without a
// percent sign and refused when unreadable, the rate-group messages, the update lock; the
// resource sheet opening the dialogs.

#include "TaskSheetFixture.h"
#include "../../storage/SqlTestSupport.h"

#include "dialogs/objects/ObjectDialogs.h"
#include "dialogs/objects/RateGroupModel.h"
#include "dialogs/objects/RateGroupTableView.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "engine/IScheduleEngine.h"
#include "model/IRateGroup.h"
#include "storage/Currency.h"
#include "model/IResource.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlStorage.h"
#include "ui/MainFrame.h"
#include "dialogs/objects/GoToDialog.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/resource/ResourceSheetRegistration.h"
#include "views/sheet/resource/ResourceSheetView.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kvt::test;

namespace {

// Each test starts on a plan imported from XML instead of the base fixture's own document. The
// dialogs are built and driven directly, without their modal loop, and the helpers below reach
// their widgets by object name.
class ResourceDialogTest : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        // The last page is static and outlives a dialog. Without this reset a test that ended on
        // the Cost page would make the next dialog open there, and the sheet test expects Resource
        // Three to open on page 0.
        CResourceInformationDlg::setLastPageIndex(0);
        // The import stays last in SetUp, because the skip inside it returns only from the helper.
        // A skip raised during SetUp keeps the test body from running, while TearDown still runs.
        importPlan(QStringLiteral("/mspdi/misc/mspdicostratetable.xml"));
    }
    void TearDown() override {
        // The lock, the name prompt, the launcher and the runners all live outside the fixture.
        // They are put back here rather than in the tests, since a failed ASSERT leaves a test
        // early and would hand them on to the next one.
        setUpdatesLockedFlag(false);
        CResourceInformationDlg::setNamePrompt({});
        setResourceDialogLauncher(nullptr);
        setGoToDialogRunner(nullptr);
        CBaseTableView::setFindReplaceRunner(nullptr);
        TaskSheetDocument::TearDown();
    }
    void importPlan(const QString &file) {
        const QString path = testDataDir() + file;
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << missingTestDataMessage();
        // The undo stack is emptied while its document still exists, and only then is the document
        // let go. Pointers to resources or rate groups fetched before an import must be fetched
        // again after it.
        document->GetUndoStack()->clear();
        document.reset();
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        // A few turns of the event loop let work queued by the import run before the stack is
        // cleared, so that it cannot add entries to the counts of a test.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        document->GetUndoStack()->clear();
    }
    // Gives the first resource of that name among the numbers 1 to 50, or null when there is none.
    // Unused numbers are skipped and do not end the search.
    IResource *resourceNamed(const QString &name) {
        for (int number = 1; number <= 50; ++number)
            if (IResource *found = project().GetResourceByNumber(number); found && found->GetName() == name)
                return found;
        return nullptr;
    }
    // The highest number in use up to 200, or 0 when there is none. The loop runs on past gaps, so
    // the result plus one is a number that no resource within that range has.
    int lastResourceNumber() {
        int last = 0;
        for (int number = 1; number <= 200; ++number)
            if (project().GetResourceByNumber(number))
                last = number;
        return last;
    }
    // Two dumps can be compared as a whole, which also finds changes in tables a test does not
    // name. The storage must be a CSqlStorage.
    QStringList dump() { return dumpTables(*dynamic_cast<CSqlStorage *>(document->GetStorage())); }
    std::unique_ptr<CResourceInformationDlg> open(int number) {
        return std::make_unique<CResourceInformationDlg>(nullptr, document.get(), number);
    }
    // The search goes through all levels below the parent and gives null when either the object
    // name or the type does not match. Most callers use the result unchecked, so renaming a widget
    // in the form means renaming it here too.
    template <class T> static T *child(QWidget &parent, const char *name) {
        return parent.findChild<T *>(QString::fromLatin1(name));
    }
    static QTabWidget *rateTabs(QWidget &d) { return child<QTabWidget>(d, "rateGroupsTabWidget"); }
    // Only the current tab is searched, so the view and the model taken from it belong to the rate
    // group whose tab is in front. In a newly opened dialog that is the default group.
    static CRateGroupTableView *rateView(QWidget &d) {
        return rateTabs(d)->currentWidget()->findChild<CRateGroupTableView *>();
    }
    static CRateGroupModel *rateModel(QWidget &d) { return qobject_cast<CRateGroupModel *>(rateView(d)->model()); }
    static QString cell(CRateGroupModel &model, int row, int column) {
        return model.data(model.index(row, column)).toString();
    }
    // The dated rates of a group by standard rate, in the group's order.
    static QList<double> datedRates(const IRateGroup &group) {
        QList<double> rates;
        for (const CResourceRate &rate : group.GetRates().DatedRates)
            rates << rate.StandardRate;
        return rates;
    }
};

// Positions in CRateGroupModel counted from 0, where column 0 is the effective start date.
constexpr int StandardColumn = 2;
constexpr int OvertimeColumn = 3;

// Row 0 is the default rate and the dated rates follow from row 1, so with n dated rates the first
// blank row is n + 1. A rate typed further down keeps its row in that model only; a newly made
// model closes the gap.
TEST_F(ResourceDialogTest, TheRateTableShowsTheDefaultRateAndKeepsNewRatesInTheirRows) {
    IResource *three = resourceNamed(QStringLiteral("Resource Three"));
    ASSERT_TRUE(three);
    IRateGroup *group = three->GetDefaultRateGroup();
    ASSERT_TRUE(group);
    const int datedBefore = int(group->GetRates().DatedRates.size());
    ASSERT_GE(datedBefore, 1);
    CRateGroupModel model(nullptr, document.get(), group);
    // Twenty rows is what a short list gets. The table grows beyond that when the rates need it,
    // as the next test shows with 26 or more.
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Effective Start Date");
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), "   ");
    // Row 0: the default rate, without dates, its date cells disabled.
    EXPECT_EQ(cell(model, 0, 0), "--");
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(model.flags(model.index(0, StandardColumn)) & Qt::ItemIsEditable);
    // The edit role gives the rate as a number, which can be compared directly, while the display
    // role gives the text of the cell.
    EXPECT_EQ(model.data(model.index(0, StandardColumn), Qt::EditRole).toDouble(), group->GetRates().DefaultRate.StandardRate);
    // With one dated rate, rows 0 and 1 are taken and row 2 is the first blank one. A blank cell
    // gives an invalid value, not a zero rate.
    EXPECT_FALSE(model.data(model.index(datedBefore + 1, StandardColumn)).isValid());

    // Fill up to two dated rates, then type into row 7: the new rate stays there.
    while (group->GetRates().DatedRates.size() < 2)
        group->AddRate(CResourceRate(DBOID(), 1, 9, 0, 0, CResourceRate::PerHour, QDateTime(QDate(2020, 1, 1), QTime()), {}));
    // Rates added just above may have left entries, and the counts below start from an empty
    // stack.
    undoStack().clear();
    // The first model was built before the filling, so a new one is made whose rows match the
    // group as it is now: the default rate in row 0, dated rates in rows 1 and 2, blanks from row
    // 3.
    CRateGroupModel typed(nullptr, document.get(), group);
    ASSERT_TRUE(typed.setData(typed.index(7, StandardColumn), 50.0));
    EXPECT_EQ(undoStack().count(), 1);
    EXPECT_EQ(undoStack().text(0), "Add resource rate");
    EXPECT_EQ(typed.data(typed.index(7, StandardColumn), Qt::EditRole).toDouble(), 50.0);
    // Row 3 would be the next free place. It stays blank because the new rate is held in row 7,
    // where it was typed.
    EXPECT_FALSE(typed.data(typed.index(3, StandardColumn)).isValid());
    // Two dated rates and the typed one. The sum holds only while the imported plan brings no more
    // than two for this group.
    EXPECT_EQ(datedRates(*group).size(), 3);
    // Text that is no number is refused and nothing is stored.
    EXPECT_FALSE(typed.setData(typed.index(7, StandardColumn), QStringLiteral("abc")));
    // Row 7 holds a rate and row 8 is blank, so the two refusals cover changing a rate as well as
    // adding one.
    EXPECT_FALSE(typed.setData(typed.index(8, StandardColumn), QStringLiteral("abc")));
    EXPECT_EQ(typed.data(typed.index(7, StandardColumn), Qt::EditRole).toDouble(), 50.0);
    EXPECT_EQ(datedRates(*group).size(), 3);
    EXPECT_EQ(undoStack().count(), 1);
    // A new table shows the rate at its place in the group's list.
    CRateGroupModel reopened(nullptr, document.get(), group);
    // The new rate is the third dated one, and with the default rate in row 0 that makes row 3.
    EXPECT_EQ(reopened.data(reopened.index(3, StandardColumn), Qt::EditRole).toDouble(), 50.0);
    EXPECT_FALSE(reopened.data(reopened.index(7, StandardColumn)).isValid());
    // While updates are locked the table takes no edit.
    setUpdatesLockedFlag(true);
    EXPECT_FALSE(reopened.flags(reopened.index(3, StandardColumn)) & Qt::ItemIsEditable);
    // The flag keeps a view from opening an editor, but setData can also be called without a view,
    // so it has to refuse on its own.
    EXPECT_FALSE(reopened.setData(reopened.index(3, StandardColumn), 60.0));
    EXPECT_EQ(reopened.data(reopened.index(3, StandardColumn), Qt::EditRole).toDouble(), 50.0);
}

TEST_F(ResourceDialogTest, DeletingRowsZeroAndTwoIsOneStepAndManyRatesStayReachable) {
    IRateGroup *group = resourceNamed(QStringLiteral("Resource Three"))->GetDefaultRateGroup();
    // The rates run from 100 to 124, one a month from January 2030 to January 2032. As the values
    // differ, a rate can be told by its standard rate alone after rows have moved.
    for (int i = 0; i < 25; ++i)
        group->AddRate(CResourceRate(DBOID(), 1, 100 + i, 0, 0, CResourceRate::PerHour,
                                     QDateTime(QDate(2030, 1, 1).addMonths(i), QTime()), {}));
    const QList<double> before = datedRates(*group);
    // Twenty-five rates were added here and at least one comes from the plan, which is more than
    // the table's usual twenty rows can hold.
    ASSERT_GE(before.size(), 26);
    const double defaultRate = group->GetRates().DefaultRate.StandardRate;
    undoStack().clear();

    // The page is declared before the view so that the view is destroyed first and leaves its
    // parent. In the other order the page would delete a child that lives on the stack.
    QWidget page;
    CRateGroupTableView view(&page, document.get());
    auto *model = new CRateGroupModel(&view, document.get(), group);
    view.setModel(model);
    // Every dated rate has its row, and a blank one follows.
    EXPECT_EQ(model->rowCount(), before.size() + 2);
    // With 26 dated rates there are 28 rows: the default in row 0, the dated ones in rows 1 to 26
    // and the blank one in row 27.
    EXPECT_EQ(model->data(model->index(int(before.size()), StandardColumn), Qt::EditRole).toDouble(), before.last());
    EXPECT_FALSE(model->data(model->index(int(before.size()) + 1, StandardColumn)).isValid());

    page.show();
    // In this mode the second selectRow adds its row to the selection instead of replacing the
    // first one.
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    view.selectRow(0);
    view.selectRow(2);
    QTest::keyClick(&view, Qt::Key_Delete);
    ASSERT_EQ(undoStack().count(), 1);
    // The text counts the selected rows, so it says two although the default rate in row 0 cannot
    // go and only one rate leaves the list.
    EXPECT_EQ(undoStack().text(0), "Delete 2 resource rate(s)");
    QList<double> expected = before;
    // Table row 2 is the second dated rate, at index 1 of the list, because row 0 belongs to the
    // default rate.
    expected.removeAt(1);
    EXPECT_EQ(datedRates(*group), expected);
    EXPECT_EQ(group->GetRates().DefaultRate.StandardRate, defaultRate);
    EXPECT_EQ(model->data(model->index(2, StandardColumn), Qt::EditRole).toDouble(), expected.at(1));
    EXPECT_EQ(model->rowCount(), expected.size() + 2);
    undoStack().undo();
    EXPECT_EQ(datedRates(*group), before);
}

// A second import replaces the plan from SetUp, since this test needs a material resource. The
// model and the dialog are then both checked against it.
TEST_F(ResourceDialogTest, AMaterialHasNoOvertimeRate) {
    importPlan(QStringLiteral("/mspdi/resource-type/resource-type-project2016-mspdi.xml"));
    IResource *material = nullptr;
    for (int number = 1; number <= 50 && !material; ++number)
        if (IResource *found = project().GetResourceByNumber(number); found && found->GetType() == EResourceType::Material)
            material = found;
    ASSERT_TRUE(material);
    IRateGroup *group = material->GetDefaultRateGroup();
    const int dated = int(group->GetRates().DatedRates.size());
    CRateGroupModel model(nullptr, document.get(), group);
    EXPECT_FALSE(model.data(model.index(0, OvertimeColumn)).isValid());
    // The edit is reported as taken, yet no rate is added and no undo entry is made. Reading the
    // group afterwards is therefore the only way to see that nothing was stored.
    EXPECT_TRUE(model.setData(model.index(dated + 1, OvertimeColumn), 5.0));
    EXPECT_EQ(int(group->GetRates().DatedRates.size()), dated);
    EXPECT_EQ(undoStack().count(), 0);

    auto d = open(material->GetNumber());
    EXPECT_FALSE(child<QLineEdit>(*d, "maxUnitsEditor")->isEnabled());
    EXPECT_EQ(child<QComboBox>(*d, "calendarEditor")->count(), 0);
    EXPECT_EQ(child<QComboBox>(*d, "resourceTypeEditor")->currentText(), "Material");
}

TEST_F(ResourceDialogTest, OpeningPastTheLastResourceAddsOneAndCancelTakesEverythingBack) {
    // Showing a rate with its currency stores the document's currency setting once, as every cost
    // the window shows does; that setting is no change of the plan.
    GetCurrencySymbol(document->GetConfig());
    const QStringList before = dump();
    const int number = lastResourceNumber() + 1;
    {
        // The dialog adds the resource while it is being constructed, so the project has it before
        // any OK. The block ends the dialog's life before the checks that follow.
        auto d = open(number);
        ASSERT_TRUE(project().GetResourceByNumber(number));
        EXPECT_EQ(child<QComboBox>(*d, "resourceTypeEditor")->currentText(), "Work");
        child<QLineEdit>(*d, "resourceNameEditor")->setText(QStringLiteral("Crane"));
        // Moving to the Cost page also prepares the last check on the page index, which is
        // remembered even when the dialog is cancelled.
        d->tabWidget()->setCurrentIndex(CResourceInformationDlg::CostPage);
        CRateGroupModel *model = rateModel(*d);
        ASSERT_TRUE(model->setData(model->index(1, StandardColumn), 70.0));
        d->reject();
    }
    EXPECT_FALSE(project().GetResourceByNumber(number));
    EXPECT_EQ(undoStack().count(), 0);
    // Comparing all the tables shows that the new resource, its name and its rate went together
    // and left no stray row behind.
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(CResourceInformationDlg::lastPageIndex(), int(CResourceInformationDlg::CostPage));

    // Under the update lock nothing is added and nothing can be changed.
    setUpdatesLockedFlag(true);
    // The number is free again after the Cancel, so this is the same request as above. Only the
    // lock makes the difference: the dialog opens without a resource behind it.
    auto locked = open(number);
    EXPECT_FALSE(project().GetResourceByNumber(number));
    EXPECT_EQ(child<QComboBox>(*locked, "resourceTypeEditor")->currentText(), "Work");
    EXPECT_FALSE(locked->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(locked->tabWidget()->widget(CResourceInformationDlg::CostPage)->isEnabled());
    EXPECT_EQ(undoStack().count(), 0);
}

TEST_F(ResourceDialogTest, OkChecksMaxUnitsAndLeavesOneEntryForEverything) {
    IResource *two = resourceNamed(QStringLiteral("Resource Two"));
    ASSERT_TRUE(two);
    const QStringList texts[] = {{"75"}, {"75%"}, {"75 %"}, {" 80.5 % "}};
    // The units stored for each text above, on a scale where 75 means 75 percent. Blanks around
    // the text and before the sign are ignored.
    const double values[] = {75, 75, 75, 80.5};
    for (int i = 0; i < 4; ++i) {
        undoStack().clear();
        auto d = open(two->GetNumber());
        child<QLineEdit>(*d, "maxUnitsEditor")->setText(texts[i].first());
        d->accept();
        EXPECT_EQ(d->result(), QDialog::Accepted) << texts[i].first().toStdString();
        EXPECT_DOUBLE_EQ(two->GetMaxUnits(), values[i]);
        // A text that gives the units the resource has already changes nothing: no entry.
        const bool changes = i == 0 || values[i] != values[i - 1];
        // The values 75, 75, 75 and 80.5 give 1, 0, 0 and 1 entries. The first text counts as a
        // change, which holds only while the import gives this resource units other than 75.
        EXPECT_EQ(undoStack().count(), changes ? 1 : 0) << texts[i].first().toStdString();
        if (changes)
            EXPECT_EQ(undoStack().text(0), "Edit Resource");
    }
    EXPECT_EQ(QString::number(75.0, 'g', 6) + " %", "75 %");

    // Unreadable or negative max units are refused: message, focus, dialog open, nothing stored.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("-5")}) {
        undoStack().clear();
        boxes->texts.clear();
        auto d = open(two->GetNumber());
        d->show();
        // Qt reports a focus widget only for the active window, so without this the focus check
        // below would have nothing to find.
        QApplication::setActiveWindow(d.get());
        child<QLineEdit>(*d, "maxUnitsEditor")->setText(bad);
        d->accept();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(boxes->texts, QStringList{"You have entered invalid Max. Units"});
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*d, "maxUnitsEditor"));
        // 80.5 is what the last accepted text of the loop above left behind.
        EXPECT_DOUBLE_EQ(two->GetMaxUnits(), 80.5);
    }

    // Name, notes and a cost-page edit: one entry that one undo takes back whole.
    undoStack().clear();
    const QString oldName = two->GetName();
    IRateGroup *group = two->GetDefaultRateGroup();
    const int dated = int(group->GetRates().DatedRates.size());
    {
        auto d = open(two->GetNumber());
        child<QLineEdit>(*d, "resourceNameEditor")->setText(QStringLiteral("Welder"));
        child<QPlainTextEdit>(*d, "notesEditor")->setPlainText(QStringLiteral("night shift"));
        CRateGroupModel *model = rateModel(*d);
        // Row dated + 1 is the first blank row, so this adds a rate. The edit reaches the group at
        // once, through the model and not through OK, and still has to end up in the dialog's
        // single entry.
        ASSERT_TRUE(model->setData(model->index(dated + 1, StandardColumn), 42.0));
        d->accept();
    }
    EXPECT_EQ(two->GetName(), "Welder");
    EXPECT_EQ(two->GetNotes(), "night shift");
    EXPECT_EQ(int(group->GetRates().DatedRates.size()), dated + 1);
    ASSERT_EQ(undoStack().count(), 1);
    undoStack().undo();
    EXPECT_EQ(two->GetName(), oldName);
    EXPECT_EQ(int(group->GetRates().DatedRates.size()), dated);
}

TEST_F(ResourceDialogTest, ARefusalDuringOkIsShownAndALaterOkStillLeavesOneEntry) {
    IResource *two = resourceNamed(QStringLiteral("Resource Two"));
    ASSERT_TRUE(two);
    // The trigger lets the storage itself refuse, in the middle of the writes that OK makes. It
    // fires only for the code 'refused', so it can stay in place while the later OK writes another
    // code.
    document->GetStorage()->ExecuteScript(QStringLiteral(
        "CREATE TRIGGER refuse_code BEFORE UPDATE OF Resource_Code ON Resources WHEN NEW.Resource_Code = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'Code refused'); END;"));
    const QString oldName = two->GetName();
    undoStack().clear();
    auto d = open(two->GetNumber());
    d->show();
    child<QLineEdit>(*d, "resourceNameEditor")->setText(QStringLiteral("Welder"));
    child<QLineEdit>(*d, "codeEditor")->setText(QStringLiteral("refused"));
    d->accept();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_TRUE(boxes->texts.first().contains("Code refused")) << boxes->texts.first().toStdString();
    EXPECT_EQ(two->GetName(), oldName) << "the refused OK leaves nothing behind";
    // Only the code is corrected. The name typed before the refusal must still be in its field, as
    // the later OK stores it.
    child<QLineEdit>(*d, "codeEditor")->setText(QStringLiteral("W-1"));
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    d.reset();
    EXPECT_EQ(two->GetName(), "Welder");
    EXPECT_EQ(two->GetCode(), "W-1");
    ASSERT_EQ(undoStack().count(), 1);
    undoStack().undo();
    EXPECT_EQ(two->GetName(), oldName);
}

TEST_F(ResourceDialogTest, RateGroupsHaveTabsAndTheirMessages) {
    IResource *two = resourceNamed(QStringLiteral("Resource Two"));
    ASSERT_TRUE(two);
    const int groups = int(two->GetRateGroups().size());
    QString answer;
    // The prompt reads the answer by reference, so a test can change the name between two clicks.
    // It must not outlive this test's locals, which is why TearDown takes it away. Returning true
    // stands for a confirmed prompt.
    CResourceInformationDlg::setNamePrompt([&](QWidget *, const QString &, QString &name) {
        name = answer;
        return true;
    });
    auto d = open(two->GetNumber());
    QTabWidget *tabs = rateTabs(*d);
    ASSERT_EQ(tabs->count(), groups);
    EXPECT_TRUE(tabs->tabText(tabs->currentIndex()).endsWith(" (Default)"));
    auto *remove = child<QToolButton>(*d, "deleteRateGroupButton");
    EXPECT_FALSE(remove->isEnabled());
    // The slot is called directly because the button is disabled and a click on it would do
    // nothing. The slot has to refuse the default group by itself.
    d->on_deleteRateGroupButton_clicked();
    EXPECT_EQ(boxes->texts, QStringList{"Cannot delete default resource rate group"});

    // Two groups of one name each get a tab.
    answer = QStringLiteral("Night");
    d->on_addRateGroupButton_clicked();
    d->on_addRateGroupButton_clicked();
    EXPECT_EQ(tabs->count(), groups + 2);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Night");
    EXPECT_TRUE(remove->isEnabled());
    // No keeps the group, Yes deletes it.
    boxes->texts.clear();
    boxes->answers = {QMessageBox::No};
    d->on_deleteRateGroupButton_clicked();
    EXPECT_EQ(boxes->texts, QStringList{"Are you sure you want to delete 'Night' rate group?"});
    EXPECT_EQ(int(two->GetRateGroups().size()), groups + 2);
    boxes->answers = {QMessageBox::Yes};
    // The current tab is one of the two named Night, so exactly one of them goes and the other
    // stays.
    d->on_deleteRateGroupButton_clicked();
    EXPECT_EQ(int(two->GetRateGroups().size()), groups + 1);
    EXPECT_EQ(tabs->count(), groups + 1);
    d.reset();  // cancelled: the added groups go again
    EXPECT_EQ(int(two->GetRateGroups().size()), groups);
    EXPECT_EQ(undoStack().count(), 0);

    // A new dialog reads the groups afresh, which shows that the cancelled ones are gone from the
    // resource and not merely from the old tabs.
    auto reopened = open(two->GetNumber());
    EXPECT_EQ(rateTabs(*reopened)->count(), groups);
}

}  // namespace

namespace {

// The resource sheet of the document with the program's dialogs installed: a double click on a
// row opens Resource Information for that row's resource, Resource Notes opens it on the Notes
// page, and Go To selects the row of the number picked.
TEST_F(ResourceDialogTest, TheResourceSheetOpensTheDialogs) {
    registerResourceSheetViews(CViewClassFactory::registry());
    // This puts in place the launcher and the runners that TearDown sets back to null.
    installObjectDialogs();
    CViewClassFactory factory(nullptr, document.get());
    std::shared_ptr<QWidget> widget = factory.createView(ViewId::ResourceSheetView);
    auto *sheet = dynamic_cast<CResourceSheetView *>(widget.get());
    ASSERT_TRUE(sheet);
    sheet->resize(900, 500);
    sheet->show();
    QCoreApplication::processEvents();
    IResource *three = resourceNamed(QStringLiteral("Resource Three"));
    ASSERT_TRUE(three);
    // Numbers start at 1 and rows at 0, so the row is the number less one as long as the sheet
    // lists the resources in number order.
    const int row = three->GetNumber() - 1;

    // Each modal window is looked at and closed by a zero timer on the dialog's own event loop.
    QStringList seen;
    QTimer closer;
    closer.setInterval(0);
    // With no modal window both casts give null and the turn does nothing. Otherwise the handler
    // notes what it sees and rejects the dialog, which ends its loop and lets the sheet's call
    // return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *info = qobject_cast<CResourceInformationDlg *>(modal)) {
            seen << child<QLineEdit>(*info, "resourceNameEditor")->text() + " " +
                        QString::number(info->tabWidget()->currentIndex());
            info->reject();
        } else if (auto *goTo = qobject_cast<CGoToDialog *>(modal)) {
            // Number 1 stands for the user's pick and is sent before the dialog closes. It has to
            // move the sheet to row 0, which is checked at the end.
            emit goTo->IdSelected(1);
            seen << QStringLiteral("Go To");
            goTo->reject();
        }
    });
    closer.start();
    sheet->onRowDoubleClicked(sheet->model()->index(row, 1));
    // The double click hands over its index, while the notes command takes none and works on the
    // current row.
    sheet->setCurrentIndex(sheet->model()->index(row, 1));
    sheet->onResourceNotes();
    sheet->onGoTo();
    closer.stop();
    // The calls return only once their dialog has closed, so the order is fixed. The number after
    // the name is the page index: 0 for a plain opening and 2 for the Notes page.
    EXPECT_EQ(seen, (QStringList{"Resource Three 0", "Resource Three 2", "Go To"}));
    EXPECT_EQ(sheet->currentIndex().row(), 0);
    EXPECT_EQ(undoStack().count(), 0);
}

}  // namespace
