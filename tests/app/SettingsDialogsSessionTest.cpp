// The Tools commands Options, Level Resources and Leveling Exceptions as a user runs them on the
// main window: an option changed and seen (also in the user's store), a custom dictionary
// attached and the spell check accepting its words, manual levelling of an over-allocated plan
// through the dialog (a move shortened, another turned into a split) with undo and a saved copy,
// and automatic levelling for each "Next time" choice.

#include <QEvent>

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/dialogs/fields/DialogDriver.h"

#include "dialogs/settings/LevelingDialog.h"
#include "dialogs/settings/LevelingExeptionsDialog.h"
#include "dialogs/settings/OptionsDialogEx.h"
#include "dialogs/settings/SpellCustomDictionaries.h"
#include "dialogs/settings/SpellDictionariesListMdl.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ResourceLeveler.h"
#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "views/framework/document/MdiChild.h"
#include "widgets/HunSpellChecker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// Gives null both when the dialog has no child named buttonBox and when that box lacks the wanted
// button.
QPushButton *dialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which) {
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}

// Restores global settings the tests change; each is read with the default the program uses (a
// first read with another default would be cached for the whole run).
struct GlobalRestore {
    // Reads each setting's present value at once, so a test must build this object before its
    // first SetProperty. The second half of a pair is the value GetProperty gives for a setting
    // that is not there yet.
    explicit GlobalRestore(std::initializer_list<std::pair<QString, QVariant>> names) {
        for (const auto &[name, fallback] : names)
            m_values.append({name, CGlobalConfig::instance().GetProperty(name, fallback)});
    }
    // Runs on every way out of a test, also when a fatal assertion returns early, so the next test
    // in the same process starts from the settings this one found. An invalid value means there
    // was nothing to put back.
    ~GlobalRestore() {
        for (const auto &[name, value] : m_values)
            if (value.isValid())
                CGlobalConfig::instance().SetProperty(name, value);
    }
    QList<std::pair<QString, QVariant>> m_values;
};

const std::pair<QString, QVariant> kStatusBar{QStringLiteral("@show_status_bar"), true};
const std::pair<QString, QVariant> kDictList{QStringLiteral("@spell_checker_dict_list"), QByteArray()};
const std::pair<QString, QVariant> kDictPath{QStringLiteral("@spell_checker_path"), QString()};
// In these tests 0 makes a reschedule level the plan by itself, 1 is what the dialog's manual
// radio button stores, and 3 is held while a plan is typed so that levelling runs just when a test
// asks for it.
const std::pair<QString, QVariant> kLevelingMode{QStringLiteral("@leveling_calculation"), 3};
const std::pair<QString, QVariant> kLevelingException{QStringLiteral("@leveling_exception"), 2};

// Runs the step on the first modal dialog of type T that the event loop shows; the posted calls
// that lead to it may run first. Gives up (a failure) after many turns without one.
template <typename T>
void whenShown(std::function<void(T *)> step) {
    // The timer outlives this call, which returns before the dialog exists, so it sits on the heap
    // without a parent and each ending of the wait deletes it. Register the step before the action
    // that shows the dialog, since that action does not return until the dialog closes.
    auto *timer = new QTimer;
    // The counter is shared through a pointer because the lambda holds its captures as constants
    // and could not count up an int of its own.
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, turns, step] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // The timer is stopped before the step runs: a step that turns the event loop would
            // otherwise let the timer fire again and run the step a second time on the same
            // dialog. It is deleted later, not here, because this code runs inside its own signal.
            timer->stop();
            timer->deleteLater();
            step(dialog);
        } else if (++*turns > 10000) {
            // Turn 10000 without the dialog still waits; turn 10001 ends here. The failure is
            // recorded without stopping the test, which goes on to its own checks.
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " was shown";
        }
    });
    // An interval of zero fires once per turn of the event loop, so calls already posted get their
    // chance between two looks at the active dialog.
    timer->start(0);
}

// GoogleTest builds a new fixture for each test, so each one works on a fresh plan with its own
// undo history. If newPlan fails, the fatal failure in SetUp keeps the test body from running.
class SettingsSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.newPlan()); }

    IScheduleEngine *engine() const { return session.child()->document()->GetScheduleEngine(); }
    IConfig *config() const { return session.child()->document()->GetConfig(); }

    // Tasks of the given durations (days) typed into the sheet, each assigned to Ann at 100 %.
    void typeTasksForAnn(const QStringList &names, const QString &duration) {
        const int nameColumn = session.columnOf(ColumnType::Name);
        int row = 1;
        for (const QString &name : names) {
            // Tab ends the name and moves on, and the duration is typed there without naming a
            // column. This relies on the duration cell being the next stop after the name; Return
            // then ends the row.
            session.typeInto(row++, nameColumn, name, Qt::Key_Tab);
            session.key(Qt::Key_A, Qt::ControlModifier);
            session.typeHere(duration, Qt::Key_Return);
        }
        IResource *ann = engine()->insertResource(1);
        ann->SetName(QStringLiteral("Ann"));
        // Task numbers count from 1, like the rows typed above. The tasks run at the same time, so
        // each one adds its full 100 %: three of them ask for 300 % of Ann, whose limit the
        // levelling dialog shows as 100, and levelling has something to solve.
        for (int number = 1; number <= names.size(); ++number)
            session.task(number)->AssignResource(ann->GetID(), QString(), 100.0);
        // Lets the work posted by the assignments finish, so that a plan text or undo count a test
        // takes next is a settled starting point.
        PlanSession::settle();
        m_ann = ann->GetID();
    }

    PlanSession session;
    // Set by typeTasksForAnn; a test that compares against it must call that first.
    DBOID m_ann;
};

}  // namespace

TEST_F(SettingsSession, AnOptionChangedInTheDialogTakesEffectAndReachesTheUsersStore) {
    const GlobalRestore restore({kStatusBar, kDictList, kLevelingMode});
    // The check box is toggled by a click, so its starting state has to be known: from true, one
    // click gives false. The bar itself is shown below to match the setting.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@show_status_bar"), true);
    // Only direct children are searched, so the bar found is the main window's own and not one
    // nested in a child window.
    QStatusBar *bar = session.window().findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    bar->show();
    QAction *options = session.action("action_Tools_Options");
    ASSERT_TRUE(options->isEnabled());
    // The step is registered before the command is triggered, because the modal dialog keeps
    // trigger() from returning until the step has closed it.
    whenModal<COptionsDialogEx>([](COptionsDialogEx *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("chxShowStatusBar"))->click();
        dialog->findChild<QRadioButton *>(QStringLiteral("rbManualLeveling"))->click();
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    options->trigger();
    PlanSession::settle();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(config()->GetProperty(QStringLiteral("@leveling_calculation")).toInt(), 1);
    // A store opened afresh (as after a restart) reads the same values.
    QSettings store(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
    store.beginGroup(QStringLiteral("KVT_SETTINGS"));
    EXPECT_FALSE(store.value(QStringLiteral("@show_status_bar")).toBool());
    // A missing key would read as 0 here, and as false above, so the 1 shows that the dialog's
    // choice really reached the store.
    EXPECT_EQ(store.value(QStringLiteral("@leveling_calculation")).toInt(), 1);
}

TEST_F(SettingsSession, ACustomDictionaryAttachedInOptionsMakesTheSpellCheckAcceptItsWords) {
    const GlobalRestore restore({kDictList, kDictPath, kLevelingMode});
    CHunSpellChecker &checker = CHunSpellChecker::instance();
    // The checker is one object for the whole process, and GlobalRestore puts back settings but
    // not the dictionary already loaded. The path is kept here to load the former dictionary again
    // at the end.
    const QString before = checker.dictionaryPath();
    // A dictionary of the team's own words.
    const QString dic = session.dir.file(QStringLiteral("team.dic"));
    {
        // The inner block closes both files, which flushes them to disk before the dialog reads
        // them. Hunspell works with a pair, the .aff naming the encoding and the .dic starting
        // with its word count, here 2 for the two words that follow.
        QFile aff(session.dir.file(QStringLiteral("team.aff")));
        ASSERT_TRUE(aff.open(QIODevice::WriteOnly));
        aff.write("SET UTF-8\n");
        QFile words(dic);
        ASSERT_TRUE(words.open(QIODevice::WriteOnly));
        words.write("2\nZorblat\nKavetrix\n");
    }
    // The path is queued in advance as the answer to the file question that the Add button leads
    // to.
    session.files->answers << dic;
    whenModal<COptionsDialogEx>([&](COptionsDialogEx *dialog) {
        // The inner step is registered while the Options dialog is already open, just before the
        // click that opens the second dialog. That click returns once the inner step has pressed
        // Close, so the combo box below is read with the new dictionary in place.
        whenModal<CSpellCustomDictionaries>([](CSpellCustomDictionaries *custom) {
            auto *table = custom->findChild<QTableView *>(QStringLiteral("tvDictsList"));
            // The view shows a proxy model, so the row is looked up in the proxy too: visualRect
            // needs an index of the view's own model, and an index of the source model would give
            // no usable rectangle.
            auto *proxy = static_cast<QSortFilterProxyModel *>(table->model());
            const QModelIndexList esperanto =
                proxy->match(proxy->index(0, 0), Qt::DisplayRole, QStringLiteral("Esperanto"), 1, Qt::MatchExactly);
            ASSERT_EQ(esperanto.size(), 1);
            // The language's row is clicked before Add, as the file is attached to the row that is
            // selected.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(esperanto.first()).center());
            QTest::mouseClick(custom->findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
            QTest::mouseClick(dialogButton(custom, QDialogButtonBox::Close), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnSpellCheckeDict")), Qt::LeftButton);
        auto *dictionaries = dialog->findChild<QComboBox *>(QStringLiteral("cbSpellCheckeDict"));
        // findText gives -1 when the language is not listed, and setCurrentIndex would take that
        // as clearing the choice, hence the check in between.
        const int row = dictionaries->findText(QStringLiteral("Esperanto"));
        ASSERT_GE(row, 0);
        dictionaries->setCurrentIndex(row);
        EXPECT_FALSE(dialog->findChild<QLabel *>(QStringLiteral("lbSpellCheckerWarning"))->isVisible());
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    session.action("action_Tools_Options")->trigger();
    PlanSession::settle();
    EXPECT_EQ(checker.dictionaryPath(), dic);
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Zorblat")));
    // The made-up word shows that the checker is working with the dictionary and does not simply
    // accept whatever it is given.
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("Blorzat")));
    // The list is stored with the file and shows it again in the next dialog.
    whenModal<COptionsDialogEx>([&](COptionsDialogEx *dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("cbSpellCheckeDict"))->currentText(),
                  QStringLiteral("Esperanto"));
        dialog->reject();
    });
    session.action("action_Tools_Options")->trigger();
    // Loads the earlier dictionary again for the tests that follow; with no path there was none
    // loaded to return to.
    if (!before.isEmpty())
        checker.initialize(before);
}

TEST_F(SettingsSession, ManualLevelingAppliesTheEditedCommandsAsOneUndoStep) {
    const GlobalRestore restore({kLevelingMode});
    CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 3);
    typeTasksForAnn({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}, QStringLiteral("2"));
    ASSERT_EQ(session.disagreement(), "");
    // The plan's text and the undo count are taken once the plan is complete. Cancel must leave
    // both as they are, OK must add exactly one step, and one undo must bring this text back.
    const QStringList original = PlanSession::planText(session.project());
    const int steps = session.undoStack().count();

    // Cancel applies nothing.
    whenModal<CLevelingDialog>([](CLevelingDialog *dialog) { dialog->reject(); });
    session.action("action_Tools_Level_resources")->trigger();
    PlanSession::settle();
    EXPECT_EQ(PlanSession::planText(session.project()), original);
    EXPECT_EQ(session.undoStack().count(), steps);

    // One command as the dialog left it, with its task's dates from before the command is applied.
    // The amount is in seconds, so the 4 hours typed below become 14400.
    struct Edited {
        int task = 0;
        int kind = 0;
        int amount = 0;
        QDateTime splitDate;
        QDateTime start;
        QDateTime finish;
    };
    QList<Edited> edited;
    whenModal<CLevelingDialog>([&](CLevelingDialog *dialog) {
        auto *resources = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxResource"));
        EXPECT_EQ(resources->currentText(), QStringLiteral("Ann"));
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("labelMaxUnits"))->text(), QStringLiteral("100"));
        auto *conflicts = dialog->findChild<QTableView *>(QStringLiteral("tableViewOverAllocates"));
        EXPECT_GE(conflicts->model()->rowCount(), 3);
        auto *commands = dialog->findChild<QTableView *>(QStringLiteral("tableViewCommands"));
        QAbstractItemModel *model = commands->model();
        ASSERT_GE(model->rowCount(), 2);
        ASSERT_EQ(model->columnCount(), 4);
        // The dialog is shown and made active first because the open cell editor is found through
        // the application's focus widget, which is only meaningful in an active window.
        dialog->show();
        QApplication::setActiveWindow(dialog);
        commands->setFocus();
        // The first command moves by fewer hours: click its duration, type 4, Return.
        const QModelIndex duration = model->index(0, 2);
        QTest::mouseClick(commands->viewport(), Qt::LeftButton, {}, commands->visualRect(duration).center());
        // Typing on the grid opens an editor that already holds the typed character and takes the
        // focus. Return must go to that editor, not to the grid, so the test first makes sure the
        // focus has moved.
        QTest::keyClicks(commands, QStringLiteral("4"));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != commands);
        QTest::keyClick(editor, Qt::Key_Return);
        PlanSession::settle();  // the delegate commits on the next turn
        // The second becomes a split: type "S" into its type cell and confirm.
        const QModelIndex kind = model->index(1, 1);
        QTest::mouseClick(commands->viewport(), Qt::LeftButton, {}, commands->visualRect(kind).center());
        QTest::keyClicks(commands, QStringLiteral("S"));
        editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != commands);
        QTest::keyClick(editor, Qt::Key_Return);
        PlanSession::settle();
        // Both cells are read after the second edit, so this also shows that changing the second
        // command left the first one's duration alone.
        EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("4 h"));
        EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("Split"));
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // The leveller's list as the dialog left it, read back through the engine's callback.
    IDocument *document = session.child()->document();
    // The callback in place is the one that raises the dialog. It is kept and called from the
    // wrapper below, so the program's own path runs unchanged while the test looks at the result.
    const IDocument::ManualLevelingCallback shown = document->GetManualLevelingCallback();
    document->SetManualLevelingCallback([&](CResourceLeveler *leveler) {
        // The dialog runs inside this call, so the commands are read after the edits. The tasks'
        // dates are read before returning, since the commands are applied only after that, and the
        // checks below need the dates from before levelling.
        const bool accepted = shown(leveler);
        for (const LevelingCommand &command : leveler->commands()) {
            ITask *task = session.project().GetTask(DBOID(command.taskId));
            edited.append({task->GetNumber(), command.kind, command.amount, command.splitDate, task->GetStart(),
                           task->GetFinish()});
        }
        return accepted;
    });
    session.action("action_Tools_Level_resources")->trigger();
    PlanSession::settle();
    // The wrapper refers to local variables of this test, so the document must not keep it once
    // the test returns.
    document->SetManualLevelingCallback(shown);

    ASSERT_GE(edited.size(), 2);
    EXPECT_EQ(edited[0].kind, int(LevelingCommand::MoveRight));
    EXPECT_EQ(edited[0].amount, 4 * 3600);
    EXPECT_EQ(edited[1].kind, int(LevelingCommand::Split));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.undoStack().text(session.undoStack().count() - 1), QStringLiteral("Manual Leveling"));
    // The moved task starts 4 working hours later; the split one ends its gap later. The split
    // date the dialog offers is the current time: before the task's start (a weekend, early in the
    // morning) the gap delays the whole task.
    ITask *moved = session.task(edited[0].task);
    const ICalendar *calendar = moved->GetCalendar();
    // The delay is counted in the task's own working time, not by the clock: with 2 working hours
    // left in the day, the other 2 of the 4 fall on the next working day.
    EXPECT_EQ(moved->GetStart(), calendar->addWorkTimeSpan(edited[0].start, Duration(4 * 3600), true));
    ITask *split = session.task(edited[1].task);
    const ICalendar *splitCalendar = split->GetCalendar();
    // A split at or after the finish would have no work left to push behind the gap, and the
    // checks below would not apply.
    ASSERT_LT(edited[1].splitDate, edited[1].finish);
    if (edited[1].splitDate > edited[1].start)
        EXPECT_EQ(split->GetStart(), edited[1].start);
    else
        EXPECT_EQ(splitCalendar->workTimeBetween(edited[1].start, split->GetStart()).value(), edited[1].amount);
    // The finish moves by the whole gap whether the split falls inside the task or before it.
    // Measuring by calendar leaves nights and days off out of the count.
    EXPECT_EQ(splitCalendar->workTimeBetween(edited[1].finish, split->GetFinish()).value(), edited[1].amount);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("leveled.kvt"))), "");

    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(PlanSession::planText(session.project()), original);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(SettingsSession, AutomaticLevelingFollowsTheNextTimeChoiceForWhatItCannotSolve) {
    const GlobalRestore restore({kLevelingMode, kLevelingException});
    CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 3);
    typeTasksForAnn({QStringLiteral("Started"), QStringLiteral("Begun")}, QStringLiteral("2"));
    // Tasks with progress are not moved: the over-allocation cannot be solved.
    session.task(1)->SetPercentComplete(10);
    session.task(2)->SetPercentComplete(10);
    PlanSession::settle();
    // A reference to the project's own map, not a copy, so each check below sees what the latest
    // levelling left in it.
    LevelingExceptionMap &exceptions = *session.project().GetObjectsMap();
    ITask *task = session.task(1);
    auto level = [&](int mode) {
        // Emptied before each run, so an entry found afterwards comes from that run. Automatic
        // levelling is switched on last, right before the edit that sets it off, and off again
        // after settling, so no later edit levels by accident.
        exceptions.clear();
        CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_exception"), mode);
        CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 0);
        // The value must change for the plan to be rescheduled, so successive calls alternate: 10
        // to 20, then 20 to 10, and so on. Both keep the task in progress and therefore not
        // movable.
        task->SetPercentComplete(task->GetPercentComplete() == 10 ? 20 : 10);  // an edit that reschedules
        PlanSession::settle();
        CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 3);
    };

    level(0);  // kept silently
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions.begin()->first, m_ann);
    EXPECT_FALSE(exceptions.begin()->second.Flag);

    // The dialog comes up from work done while the plan settles, not straight from a command, so
    // the step waits over several turns of the event loop.
    whenShown<CLevelingExeptionsDialog>([](CLevelingExeptionsDialog *dialog) {
        auto *table = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(table->model()->index(0, 0).data().toString(), QStringLiteral("Ann"));
        dialog->show();
        // The click on the second column marks Ann's entry, which is what sets its Flag; the run
        // with choice 0 left that flag unset.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
        dialog->findChild<QRadioButton *>(QStringLiteral("radioButtonExclude"))->click();
        saveScreenshot(dialog, QStringLiteral("leveling-exceptions"));
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    level(1);  // asked: the marked entry stays, and the choice is stored
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_TRUE(exceptions.begin()->second.Flag);
    // level(1) had stored 1, so the 0 read here was written by the dialog for its Exclude radio
    // button.
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@leveling_exception")).toInt(), 0);

    whenShown<CLevelingExeptionsDialog>([](CLevelingExeptionsDialog *dialog) { dialog->reject(); });
    level(1);  // asked and cancelled: nothing kept, the setting unchanged
    EXPECT_TRUE(exceptions.empty());
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@leveling_exception")).toInt(), 1);

    level(2);  // dropped with a message
    EXPECT_TRUE(exceptions.empty());

    level(3);  // an unknown choice touches nothing
    // The map was emptied at the start of the run, so this entry was recorded by it and then left
    // in place, unlike with choice 2, which drops it.
    EXPECT_EQ(exceptions.size(), 1u);

    // Tools > Leveling Exceptions shows the list; OK keeps the dialog's choice.
    whenModal<CLevelingExeptionsDialog>([](CLevelingExeptionsDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("radioButtonShowToolTip"))->click();
        dialog->accept();
    });
    // Set to 0 first so that the 2 read afterwards can only come from the radio button chosen in
    // the dialog.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_exception"), 0);
    session.action("action_Tools_Leveling_exceptions")->trigger();
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@leveling_exception")).toInt(), 2);
}

TEST_F(SettingsSession, LevelingOffersCommandsForTheWorkToDoAndLeavesTheWorkDoneAlone) {
    const GlobalRestore restore({kLevelingMode});
    CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 3);
    // Ann on Dig (done), Pour (half done) and Paint (not started), all from the plan's start: her
    // work done on Dig and Pour overlaps, and Paint overlaps Pour's work still to do.
    int row = 1;
    for (const char *name : {"Dig", "Pour", "Paint"}) {
        typeTask(session, row, QString::fromLatin1(name), QStringLiteral("4"));
        session.typeInto(row, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
        ++row;
    }
    ASSERT_NE(session.task(3), nullptr);
    recordProgress(session, 1, "action_100_percent");
    // Half of Pour's 4 days is done, which leaves 2 days of work that still compete with Paint for
    // Ann.
    recordProgress(session, 2, "action_50_percent");
    ASSERT_EQ(session.task(1)->GetPercentComplete(), 100);
    ASSERT_EQ(session.task(2)->GetPercentComplete(), 50);
    const QStringList progress = progressText(session.project());
    const QDateTime pourFinish = session.task(2)->GetFinish();
    const QDateTime paintFinish = session.task(3)->GetFinish();
    const int steps = session.undoStack().count();

    QStringList conflictTasks;
    QStringList commandRows;
    whenModal<CLevelingDialog>([&](CLevelingDialog *dialog) {
        auto *resources = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxResource"));
        EXPECT_EQ(resources->currentText(), QStringLiteral("Ann"));
        QAbstractItemModel *conflicts = dialog->findChild<QTableView *>(QStringLiteral("tableViewOverAllocates"))->model();
        // The rows are copied out as text while the dialog is open, because its models go away
        // with it; the checks follow once it has closed. The third column names the task in
        // conflict, and the first two columns of a command give its task and type.
        for (int r = 0; r < conflicts->rowCount(); ++r)
            conflictTasks << conflicts->index(r, 2).data().toString();
        QAbstractItemModel *commands = dialog->findChild<QTableView *>(QStringLiteral("tableViewCommands"))->model();
        for (int r = 0; r < commands->rowCount(); ++r)
            commandRows << commands->index(r, 0).data().toString() + QLatin1Char('|') +
                               commands->index(r, 1).data().toString();
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    session.action("action_Tools_Level_resources")->trigger();
    PlanSession::settle();

    // The conflict is Pour's work to do against Paint; Dig's work done is none of it.
    EXPECT_FALSE(conflictTasks.isEmpty());
    EXPECT_FALSE(conflictTasks.contains(QStringLiteral("Dig"))) << conflictTasks.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(conflictTasks.contains(QStringLiteral("Paint"))) << conflictTasks.join(QLatin1Char(',')).toStdString();
    // One command is enough: Dig has no work left and Pour has already begun, so Paint is the only
    // task that can give way.
    ASSERT_EQ(commandRows.size(), 1);
    EXPECT_TRUE(commandRows.first().startsWith(QStringLiteral("Paint|"))) << commandRows.first().toStdString();

    // OK delayed Paint's work as one undo step; the work done stayed as recorded.
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    // The finish is compared, not the start, as it moves later whether the work is delayed as a
    // whole or split.
    EXPECT_GT(session.task(3)->GetFinish(), paintFinish);
    EXPECT_EQ(session.task(2)->GetFinish(), pourFinish);
    // Only the first two entries, for Dig and Pour, are compared, since levelling is meant to
    // change Paint.
    EXPECT_EQ(progressText(session.project()).mid(0, 2), progress.mid(0, 2));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(savedProgressDisagreement(session, session.dir.file(QStringLiteral("leveled-progress.kvt"))), "");
}

TEST_F(SettingsSession, TheLevelingGridOpensOnTheSelectedResourcesCommands) {
    const GlobalRestore restore({kLevelingMode});
    CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 3);
    // Ann on Alpha and Beta, Bob on Gamma and Delta, all at once: both over-allocated.
    const int nameColumn = session.columnOf(ColumnType::Name);
    const QStringList names = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                               QStringLiteral("Delta")};
    for (int row = 1; row <= names.size(); ++row) {
        session.typeInto(row, nameColumn, names.at(row - 1), Qt::Key_Tab);
        session.key(Qt::Key_A, Qt::ControlModifier);
        session.typeHere(QStringLiteral("2"), Qt::Key_Return);
    }
    IResource *ann = engine()->insertResource(1);
    ann->SetName(QStringLiteral("Ann"));
    IResource *bob = engine()->insertResource(2);
    bob->SetName(QStringLiteral("Bob"));
    const int annId = ann->GetID().value();
    const int bobId = bob->GetID().value();
    // Tasks 1 and 2 go to Ann, 3 and 4 to Bob. Each of them is then asked for 200 % at once, so
    // the dialog lists two resources.
    for (int number = 1; number <= 4; ++number)
        session.task(number)->AssignResource(number <= 2 ? ann->GetID() : bob->GetID(), QString(), 100.0);
    PlanSession::settle();
    ASSERT_EQ(session.disagreement(), "");

    // Each resource picked in turn from the keyboard: the grid's current cell is that resource's
    // first command, in view. On Bob's, "S" and Return make it a split; OK applies it.
    struct Seen {
        QString resource;
        int row = -1;  // the grid's current row
        bool inView = false;
    };
    QList<Seen> seen;
    // Stays -1 if the dialog step never gets as far as the edit; the lookup at the end turns that
    // into a failed check.
    int splitRow = -1;
    whenModal<CLevelingDialog>([&](CLevelingDialog *dialog) {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        auto *resources = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxResource"));
        auto *commands = dialog->findChild<QTableView *>(QStringLiteral("tableViewCommands"));
        // A fatal assertion would leave just this lambda, with the modal dialog still open and the
        // command waiting for it. The failure is recorded and the dialog rejected instead.
        if (resources->count() != 2) {
            ADD_FAILURE() << "over-allocated resources listed: " << resources->count();
            dialog->reject();
            return;
        }
        resources->setFocus();
        // The first turn records what the dialog opens with, without any key pressed; the second
        // moves the combo box down by one, from Ann to Bob.
        for (int turn = 0; turn < 2; ++turn) {
            if (turn == 1)
                QTest::keyClick(resources, Qt::Key_Down);
            PlanSession::settle();
            const QModelIndex current = commands->currentIndex();
            Seen now{resources->currentText()};
            now.row = current.isValid() ? current.row() : -1;
            // A cell partly inside the viewport counts as in view.
            now.inView = current.isValid() && commands->viewport()->rect().intersects(commands->visualRect(current));
            seen.append(now);
        }
        // Tab to the grid and type.
        for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != commands; ++tabs) {
            QWidget *before = QApplication::focusWidget();
            QTest::keyClick(before, Qt::Key_Tab);
            if (QApplication::focusWidget() == before)
                break;
        }
        EXPECT_EQ(QApplication::focusWidget(), commands);
        // No cell is clicked beforehand: the letter goes to whichever cell picking Bob made
        // current, so the split works only if that is the type cell of one of his commands.
        QTest::keyClicks(commands, QStringLiteral("S"));
        QWidget *editor = QApplication::focusWidget();
        if (editor && editor != commands) {
            QTest::keyClick(editor, Qt::Key_Return);
            PlanSession::settle();
        } else {
            ADD_FAILURE() << "typing opened no editor";
        }
        splitRow = commands->currentIndex().row();
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    IDocument *document = session.child()->document();
    const IDocument::ManualLevelingCallback shown = document->GetManualLevelingCallback();
    CResourceLeveler::Commands applied;
    document->SetManualLevelingCallback([&](CResourceLeveler *leveler) {
        const bool accepted = shown(leveler);
        // Copied after the dialog has closed and before the callback returns. The grid's rows are
        // used below as positions in this list.
        applied = leveler->commands();
        return accepted;
    });
    const int steps = session.undoStack().count();
    session.action("action_Tools_Level_resources")->trigger();
    PlanSession::settle();
    document->SetManualLevelingCallback(shown);

    // The rows seen were Ann's, then Bob's; the split went to Bob's command.
    ASSERT_EQ(seen.size(), 2);
    ASSERT_FALSE(applied.empty());
    // A row outside the list, such as -1 for no current cell, gives 0 instead of reading past the
    // list's ends.
    const auto resourceOfRow = [&](int row) { return row >= 0 && row < int(applied.size()) ? applied[row].resourceId : 0; };
    EXPECT_EQ(seen[0].resource, QStringLiteral("Ann"));
    EXPECT_EQ(resourceOfRow(seen[0].row), annId);
    EXPECT_TRUE(seen[0].inView);
    EXPECT_EQ(seen[1].resource, QStringLiteral("Bob"));
    EXPECT_EQ(resourceOfRow(seen[1].row), bobId);
    EXPECT_TRUE(seen[1].inView);
    // This check is fatal because the next line uses splitRow as an index into the list.
    ASSERT_EQ(resourceOfRow(splitRow), bobId);
    EXPECT_EQ(applied[splitRow].kind, int(LevelingCommand::Split));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("leveled-bob.kvt"))), "");
}
