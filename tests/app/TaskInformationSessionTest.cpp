// The Task Information dialog as a user reaches it in the main window: a double click on a task
// row of the Gantt sheet and the Task Information command open it; fields on each page and a
// predecessor and a resource typed into its grids reach sheet, chart and file after OK as one
// undo step; Cancel changes nothing.

#include <QEvent>
#include <gtest/gtest.h>

#include "tests/app/DateBoxClicks.h"
#include "tests/app/PlanSession.h"
#include "tests/app/StandardWeekXml.h"

#include "dialogs/objects/TaskDetailsForm.h"
#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "engine/IConflictReporter.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "model/TaskLink.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/MdiChildViewDocker.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "widgets/ConflictDlg.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

using namespace kvt::test;

namespace {

// Types a start into Task Information's Start field and leaves it with Tab; false when the dialog
// lacks the field.
bool typeStart(CTaskInformationDlg &dialog, const QDateTime &typed) {
    auto *start = dialog.findChild<QDateTimeEdit *>(QStringLiteral("startDateEditor"));
    if (!start)
        return false;
    // Entered with Tab, as a user goes from field to field: its first part is selected, and the
    // date typed whole goes over it part by part.
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(start, typed.toString(start->displayFormat()));
    QTest::keyClick(start, Qt::Key_Tab);
    PlanSession::settle();
    EXPECT_EQ(start->dateTime(), typed);
    return true;
}

// Types a start into Task Information's Start field and leaves it with Tab, then clicks OK; the
// Finish the dialog showed before OK. A dialog without its date fields is closed, and the date
// given is null.
QDateTime typeStartAndAccept(CTaskInformationDlg &dialog, const QDateTime &typed) {
    auto *finish = dialog.findChild<QDateTimeEdit *>(QStringLiteral("finishDateEditor"));
    if (!finish || !typeStart(dialog, typed)) {
        dialog.reject();
        return {};
    }
    const QDateTime shown = finish->dateTime();
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    return shown;
}

class TaskInformationSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        for (const char *task : {"Design", "Build", "Test"})
            session.typeInto(session.project().GetLastTaskNumber() + 1, name, QString::fromLatin1(task));
        PlanSession::settle();
        ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    }

    // Runs the step on the dialog once it is up (the dialog is modal); false when none came up.
    void whenOpen(const std::function<void(CTaskInformationDlg &)> &step) {
        m_seen = false;
        QTimer::singleShot(0, [this, step] {
            auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_seen = true;
            step(*dialog);
        });
    }
    bool seen() const { return m_seen; }

    // Types into the grid's cell as a user does: click, text, Return; then the deferred write.
    static void typeIntoGrid(CBaseTaskFormView &grid, int row, int type, const QString &text) {
        int column = -1;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (grid.columnTypeOf(grid.model()->index(0, c)) == type)
                column = c;
        ASSERT_GE(column, 0);
        const QModelIndex cell = grid.model()->index(row, column);
        grid.scrollTo(cell);
        const QRect rect = grid.visualRect(cell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
            editor = combo->lineEdit();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        PlanSession::settle();
    }

    static QPushButton *okButton(CTaskInformationDlg &dialog) {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }
    static QPushButton *cancelButton(CTaskInformationDlg &dialog) {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel);
    }

    PlanSession session;

private:
    bool m_seen = false;
};

TEST_F(TaskInformationSession, ADoubleClickedRowOpensTheDialogAndOkWritesEveryPageAsOneUndoStep) {
    const QStringList before = PlanSession::planText(session.project());
    const int entries = session.undoStack().count();
    whenOpen([&](CTaskInformationDlg &dialog) {
        EXPECT_EQ(dialog.tabWidget()->currentIndex(), CTaskInformationDlg::GeneralPage);
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Build walls"));
        auto *priority = dialog.findChild<QSpinBox *>(QStringLiteral("priorityEditor"));
        priority->selectAll();
        QTest::keyClicks(priority, QStringLiteral("700"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
        PlanSession::settle();
        typeIntoGrid(*dialog.predecessorsGrid(), 0, 4139, QStringLiteral("1"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::ResourcesPage);
        PlanSession::settle();
        typeIntoGrid(*dialog.resourcesGrid(), 0, 3, QStringLiteral("Ann[50]"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::AdvancedPage);
        auto *hyperlink = dialog.findChild<QLineEdit *>(QStringLiteral("edHyperLink"));
        QTest::keyClicks(hyperlink, QStringLiteral("https://example.org/walls"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::NotesPage);
        auto *notes = dialog.findChild<QTextEdit *>(QStringLiteral("notesEditor"));
        QTest::keyClicks(notes, QStringLiteral("Bricks first"));

        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    const int name = session.columnOf(ColumnType::Name);
    session.sheet()->setCurrentIndex(session.sheet()->model()->index(1, name));
    // A double click as the user makes it: QTest sends only its second half to a widget.
    const QPoint at = session.cellCenter(2, name);
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    PlanSession::settle();
    ASSERT_TRUE(seen()) << "no dialog came up";

    ITask *build = session.task(2);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->GetName(), QStringLiteral("Build walls"));
    EXPECT_EQ(build->GetPriority(), 700);
    EXPECT_EQ(build->GetHyperlink(), QStringLiteral("https://example.org/walls"));
    EXPECT_EQ(build->GetNotes(), QStringLiteral("Bricks first"));
    ASSERT_EQ(build->GetPredecessors().size(), 1);
    EXPECT_EQ(session.project().GetTask(build->GetPredecessors().first()->PredecessorID)->GetNumber(), 1);
    IResource *ann = session.project().FindResourceByName(QStringLiteral("Ann"));
    ASSERT_TRUE(ann);
    EXPECT_TRUE(build->IsResourceAssigned(ann->GetID()));
    EXPECT_GE(build->GetStart(), session.task(1)->GetFinish()) << "the link moved the task";
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.undoStack().text(entries), QStringLiteral("Edit Task"));

    const QStringList after = PlanSession::planText(session.project());
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(PlanSession::planText(session.project()), before);
    EXPECT_FALSE(session.project().FindResourceByName(QStringLiteral("Ann")));
    EXPECT_EQ(session.disagreement(), "");
    session.undoStack().redo();
    PlanSession::settle();
    EXPECT_EQ(PlanSession::planText(session.project()), after);

    const QString path = session.dir.file(QStringLiteral("walls.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(path), "");
}

TEST_F(TaskInformationSession, TheCommandOpensTheDialogAndCancelChangesNothing) {
    const QStringList before = PlanSession::planText(session.project());
    const int entries = session.undoStack().count();
    session.clickRowHeader(3);
    whenOpen([&](CTaskInformationDlg &dialog) {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor"));
        EXPECT_EQ(name->text(), QStringLiteral("Test"));
        QTest::keyClicks(name, QStringLiteral(" again"));
        dialog.findChild<QCheckBox *>(QStringLiteral("milestone"))->click();
        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::ResourcesPage);
        PlanSession::settle();
        typeIntoGrid(*dialog.resourcesGrid(), 0, 3, QStringLiteral("Bob"));
        EXPECT_TRUE(session.project().FindResourceByName(QStringLiteral("Bob"))) << "grid edits are written at once";
        QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    });
    QAction *information = session.action("action_Task_Information");
    ASSERT_TRUE(information);
    information->trigger();
    PlanSession::settle();
    ASSERT_TRUE(seen()) << "no dialog came up";
    EXPECT_EQ(PlanSession::planText(session.project()), before);
    EXPECT_FALSE(session.project().FindResourceByName(QStringLiteral("Bob")));
    EXPECT_EQ(session.undoStack().count(), entries);
    EXPECT_FALSE(session.undoStack().canRedo());
    EXPECT_EQ(session.disagreement(), "");

}

}  // namespace

// A start typed for a task that follows a predecessor: OK keeps the task after its predecessor,
// and the Finish the dialog shows is the one it keeps.
TEST_F(TaskInformationSession, AStartTypedForALinkedTaskShowsTheFinishItKeeps) {
    session.typeInto(1, session.columnOf(ColumnType::Duration), QStringLiteral("3"));
    session.typeInto(2, session.columnOf(0x1028), QStringLiteral("1"));
    ASSERT_EQ(session.task(2)->GetPredecessors().size(), 1);
    const QDateTime typed(session.task(2)->GetStart().date().addDays(7), QTime(9, 0), Qt::UTC);
    QDateTime shownFinish;
    session.clickRowHeader(2);
    whenOpen([&](CTaskInformationDlg &dialog) { shownFinish = typeStartAndAccept(dialog, typed); });
    ASSERT_TRUE(session.trigger("action_Task_Information"));
    ASSERT_TRUE(seen()) << "no dialog came up";
    EXPECT_EQ(shownFinish, session.task(2)->GetFinish());
    EXPECT_EQ(session.disagreement(), "");
}

// A start typed into Task Information: the Finish the dialog then shows is the finish OK gives,
// for tasks worked on other calendars than the project's (a night shift, around the clock), at
// other units and with gaps in their work, as a project XML file with time-phased work holds them.
TEST(TaskInformationTypedStart, TheFinishShownIsTheFinishOkGives) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (testDataDir().isEmpty() || !QFileInfo::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    ASSERT_TRUE(session.openImportedPlan(path));
    const int nameColumn = session.columnOf(ColumnType::Name);
    ASSERT_GE(nameColumn, 0);
    for (const char *name : {"Task 1", "Task 2", "Task 1 - Night Shift", "Task 2 - 24 Hour", "Task 1 - 50%",
                             "Task 3 - 150%"}) {
        SCOPED_TRACE(name);
        ITask *task = nullptr;
        for (ITask *candidate : session.project().GetTasksList())
            if (candidate && candidate->GetName() == QLatin1String(name))
                task = candidate;
        ASSERT_NE(task, nullptr);
        const int number = task->GetNumber();
        const QDateTime typed(task->GetStart().date().addDays(7), QTime(9, 0), Qt::UTC);
        session.clickRowHeader(session.sheet()->modelRowOfTaskId(task->GetID()));
        QDateTime shownFinish;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            shownFinish = typeStartAndAccept(*dialog, typed);
        });
        ASSERT_TRUE(session.trigger("action_Task_Information"));
        PlanSession::settle();
        ASSERT_TRUE(seen) << "no dialog came up";
        task = session.task(number);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(shownFinish, task->GetFinish());
    }
}

namespace {

// The schedule's conflict box as the program shows it, answered with its Ok button as soon as it
// is up: the texts it showed (its caption and the lines under it), in order.
class ConflictBoxWatch {
public:
    ConflictBoxWatch() : m_previous(defaultConflictReporter()) {
        setDefaultConflictReporter(std::make_shared<CConflictDialogReporter>());
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QDialog *>(window);
                if (!box || !box->isVisible() || box->objectName() != QStringLiteral("conflictDialog"))
                    continue;
                QStringList texts;
                for (const char *label : {"labelCaption", "labelConflicts"})
                    if (auto *text = box->findChild<QLabel *>(QLatin1String(label)); text && !text->text().isEmpty())
                        texts << text->text();
                shown << texts.join(QLatin1Char('\n'));
                QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
            }
        });
        m_timer.start();
    }
    ~ConflictBoxWatch() { setDefaultConflictReporter(m_previous); }
    ConflictBoxWatch(const ConflictBoxWatch &) = delete;
    ConflictBoxWatch &operator=(const ConflictBoxWatch &) = delete;

    QStringList shown;

private:
    std::shared_ptr<IConflictReporter> m_previous;
    QTimer m_timer;
};

// Picks the constraint type on the Advanced page by typing its name into the combo, as a person
// does with the keyboard.
void pickConstraint(CTaskInformationDlg &dialog, const QString &name) {
    dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::AdvancedPage);
    PlanSession::settle();
    auto *type = dialog.findChild<QComboBox *>(QStringLiteral("cbConstraint"));
    ASSERT_NE(type, nullptr);
    type->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(type, name);
    PlanSession::settle();
    EXPECT_EQ(type->currentText(), name);
}

// Types the date into the constraint date field, entered with Tab and left with Tab.
void typeConstraintDate(CTaskInformationDlg &dialog, const QDateTime &date) {
    auto *field = dialog.findChild<QDateTimeEdit *>(QStringLiteral("deConstrDate"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, date.toString(field->displayFormat()));
    QTest::keyClick(field, Qt::Key_Tab);
    PlanSession::settle();
    EXPECT_EQ(field->dateTime(), date);
}

// The task's constraint type and date, as stored.
QString constraintOf(const ITask &task) {
    return QStringLiteral("%1 %2").arg(toStored(task.GetConstraintType())).arg(task.GetConstraintDate().toString(Qt::ISODate));
}

}  // namespace

// A constraint chosen on the Advanced page is stored as the page shows it, and the schedule's
// conflict box comes only for a real conflict:
//   - an unlinked task on its own start, Must Start On with that date typed: stored, no box; a
//     predecessor given to it afterwards, which the date holds against: the box, naming the task
//     and the predecessor;
//   - a start typed on the General page, which OK stores as the constraint date: the Advanced
//     page shows it;
//   - Must Start On with the date left N/A: refused in words, nothing stored;
//   - a task with predecessors, whose date is greyed: refused in words that say why, also after a
//     start typed on the General page (which does not move a linked task), and for a task given a
//     predecessor on the Predecessors page before its date was typed.
TEST_F(TaskInformationSession, AConstraintIsStoredAsShownAndTheConflictBoxComesOnlyForARealConflict) {
    session.typeInto(3, session.columnOf(0x1028), QStringLiteral("2"));
    ASSERT_EQ(session.task(3)->GetPredecessors().size(), 1);
    struct Case {
        const char *what;
        int task;
        bool startWeekLater;  // typed on the General page first
        bool linkInDialog;    // task 1 typed as its predecessor on the Predecessors page
        bool typeDate;        // the task's start typed into Constraint date
        bool linkAfter;       // then task 1 typed as its predecessor on the Predecessors page
        bool refused;         // OK says what is missing and stores nothing
        const char *said;     // in the refusal
        bool conflict;        // the schedule's conflict box comes
    };
    const Case cases[] = {
        {"unlinked, its own start typed", 2, false, false, true, false, false, "", false},
        {"unlinked, the date left N/A", 2, false, false, false, false, true, "needs a date", false},
        {"unlinked, a start a week later typed", 2, true, false, false, false, false, "", false},
        {"linked, the date greyed", 3, false, false, false, false, true, "predecessors", false},
        {"linked, a start a week later typed", 3, true, false, false, false, true, "predecessors", false},
        {"linked in the dialog, its own start typed", 2, false, true, true, false, true, "predecessors", false},
        {"its own start typed, then linked", 2, false, false, true, true, false, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConflictBoxWatch conflicts;
        ITask *task = session.task(c.task);
        ASSERT_NE(task, nullptr);
        const QString before = constraintOf(*task);
        const QDateTime ownStart = task->GetStart();
        const int index = session.undoStack().index();
        const qsizetype boxes = session.boxes.shown().size();
        QString greyed;       // the greyed date field's text and tool tip
        QDateTime shownDate;  // the date the field showed at OK
        session.clickRowHeader(c.task);
        whenOpen([&](CTaskInformationDlg &dialog) {
            if (c.startWeekLater)
                typeStart(dialog, ownStart.addDays(7));
            if (c.linkInDialog) {
                dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
                PlanSession::settle();
                typeIntoGrid(*dialog.predecessorsGrid(), 0, 4139, QStringLiteral("1"));
            }
            pickConstraint(dialog, QStringLiteral("Must start on"));
            auto *field = dialog.findChild<QDateTimeEdit *>(QStringLiteral("deConstrDate"));
            if (c.typeDate)
                typeConstraintDate(dialog, ownStart);
            if (!field->isEnabled())
                greyed = field->text() + QLatin1Char(' ') + field->toolTip();
            shownDate = field->dateTime() == field->minimumDateTime() ? QDateTime() : field->dateTime();
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            PlanSession::settle();
            EXPECT_EQ(dialog.isVisible(), c.refused);
            if (dialog.isVisible())
                QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
        });
        ASSERT_TRUE(session.trigger("action_Task_Information"));
        PlanSession::settle();
        ASSERT_TRUE(seen()) << "no dialog came up";
        task = session.task(c.task);

        if (c.task == 3)
            EXPECT_TRUE(greyed.startsWith(QStringLiteral("N/A")) && greyed.contains(QStringLiteral("predecessors")))
                << greyed.toStdString();
        if (c.refused) {
            ASSERT_EQ(session.boxes.shown().size(), boxes + 1);
            const QString said = session.boxes.shown().last().text;
            EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
            EXPECT_EQ(constraintOf(*task), before);
            EXPECT_EQ(task->GetStart(), ownStart);
            EXPECT_EQ(session.undoStack().index(), index);
        } else {
            EXPECT_EQ(session.boxes.shown().size(), boxes) << session.boxes.shown().last().text.toStdString();
            // What the field showed is what is stored; the task stays on that date.
            ASSERT_TRUE(shownDate.isValid());
            EXPECT_EQ(task->GetConstraintType(), ETaskConstraintType::MustStartOn);
            EXPECT_EQ(task->GetConstraintDate(), shownDate);
            EXPECT_EQ(task->GetStart(), c.startWeekLater ? ownStart.addDays(7) : ownStart);
            EXPECT_EQ(session.undoStack().index(), index + 1);
            EXPECT_EQ(conflicts.shown.join(QLatin1Char('\n')).toStdString(), "");
        }
        if (c.linkAfter) {
            session.clickRowHeader(c.task);
            whenOpen([&](CTaskInformationDlg &dialog) {
                dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
                PlanSession::settle();
                typeIntoGrid(*dialog.predecessorsGrid(), 0, 4139, QStringLiteral("1"));
                QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            });
            ASSERT_TRUE(session.trigger("action_Task_Information"));
            PlanSession::settle();
            ASSERT_TRUE(seen()) << "no dialog came up";
            task = session.task(c.task);
            ASSERT_EQ(task->GetPredecessors().size(), 1);
            EXPECT_EQ(task->GetStart(), ownStart) << "the date holds";
        }
        if (c.conflict) {
            ASSERT_EQ(conflicts.shown.size(), 1);
            // The task and the predecessor whose link its date holds against.
            EXPECT_TRUE(conflicts.shown.first().contains(QStringLiteral("\"%1\"").arg(task->GetName())) &&
                        conflicts.shown.first().contains(QStringLiteral("\"%1\"").arg(session.task(1)->GetName())))
                << conflicts.shown.first().toStdString();
        } else {
            EXPECT_EQ(conflicts.shown.join(QLatin1Char('\n')).toStdString(), "");
        }
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("constraint.kvt"))), "");

        // The next case starts from the plan as it was.
        while (session.undoStack().index() > index)
            session.undoStack().undo();
        PlanSession::settle();
        EXPECT_EQ(constraintOf(*session.task(c.task)), before);
        EXPECT_EQ(session.task(c.task)->GetPredecessors().size(), c.task == 3 ? 1 : 0);
    }
}

namespace {

// Tasks of a day in a chain, each after the one before, as project XML: a plan imported from it
// gives every task "start no earlier than" the project's start, Monday 4 January 2027, 08:00
// (working days 08:00-12:00 and 13:00-17:00).
QByteArray chainPlanXml(int count) {
    QByteArray xml = standardWeekPlanXmlHead("Chain", "2027-01-04T08:00:00");
    for (int uid = 1; uid <= count; ++uid) {
        const QByteArray id = QByteArray::number(uid);
        xml += "<Task><UID>" + id + "</UID><ID>" + id + "</ID><Name>Task " + id +
               "</Name><Start>2027-01-04T08:00:00</Start><Duration>PT8H0M0S</Duration>";
        if (uid > 1)
            xml += "<PredecessorLink><PredecessorUID>" + QByteArray::number(uid - 1) +
                   "</PredecessorUID><Type>1</Type></PredecessorLink>";
        xml += "</Task>";
    }
    return xml + "</Tasks></Project>\n";
}

// Opens the chain of chainPlanXml(count) as the user imports it, from p200.xml in the session's folder.
void openChainPlan(PlanSession &session, int count) {
    const QString xmlPath = session.dir.file(QStringLiteral("p200.xml"));
    const QByteArray xml = chainPlanXml(count);
    {
        QFile file(xmlPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(xml), xml.size());
    }
    ASSERT_TRUE(session.openImportedPlan(xmlPath));
}

// Picks a constraint type in a type box with the arrow keys, as the user does: Home, then Down
// until the box shows it.
void chooseTypeWithArrows(QComboBox *type, const QString &name) {
    type->setFocus(Qt::TabFocusReason);
    QTest::keyClick(type, Qt::Key_Home);
    for (int step = 0; step < type->count() && type->currentText().compare(name, Qt::CaseInsensitive) != 0; ++step)
        QTest::keyClick(type, Qt::Key_Down);
    PlanSession::settle();
    ASSERT_EQ(type->currentText().toLower(), name.toLower());
}

// Picks the constraint type on the Advanced page with the arrow keys: Home, then Down until the
// combo shows it.
void chooseConstraintWithArrows(CTaskInformationDlg &dialog, const QString &name) {
    dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::AdvancedPage);
    PlanSession::settle();
    auto *type = dialog.findChild<QComboBox *>(QStringLiteral("cbConstraint"));
    ASSERT_NE(type, nullptr);
    chooseTypeWithArrows(type, name);
}

}  // namespace

// A constraint chosen for a task that follows a predecessor, in a plan imported from project
// XML (200 tasks in a chain): the greyed constraint date shows what OK stores and says why it
// is greyed (for a "must" type: that it holds the task on that date), and a constraint the
// schedule then does not keep together with the link brings the conflict box, naming the task
// and its predecessor. Task 1 runs on Monday 4 January 2027, Task 2 on the Tuesday; the date the
// import gave Task 2 is Monday 08:00, so "Must finish on" holds it on the Friday before. The date
// of a finish type reads as a finish: Friday 17:00, as the Finish of a task held there reads.
TEST(TaskInformationLinkedConstraint, TheDateShownIsStoredAndAConstraintHeldAgainstTheLinkNamesBothTasks) {
    PlanSession session;
    ASSERT_NO_FATAL_FAILURE(openChainPlan(session, 200));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 200);
    const QDateTime monday(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC);
    ASSERT_EQ(session.task(1)->GetFinish(), QDateTime(QDate(2027, 1, 4), QTime(17, 0), Qt::UTC));
    ASSERT_EQ(session.task(2)->GetStart(), monday.addDays(1));
    ASSERT_EQ(session.task(2)->GetConstraintDate(), monday);

    const QDateTime friday(QDate(2027, 1, 1), QTime(8, 0), Qt::UTC);
    // The date kept, Monday 08:00, read as a finish: the Friday's end of work, as Finish shows it.
    const QDateTime fridayEnd(QDate(2027, 1, 1), QTime(17, 0), Qt::UTC);
    struct Case {
        const char *type;
        ETaskConstraintType stored;
        const char *greyedSays;  // in the greyed date's tool tip
        QDateTime shown;         // the greyed date shown
        QDateTime start;         // Task 2's start after OK
        const char *conflict;    // in the conflict box, which names Task 2 and Task 1; null: none comes
    };
    const Case cases[] = {
        {"Must finish on", ETaskConstraintType::MustFinishOn, "\"Must finish on\" holds the task on the date shown",
         fridayEnd, friday,
         "its constraint \"Must Finish On\" 2027-01-04 08:00 holds it, but its link from task \"Task 1\" "
         "asks for a start on 2027-01-05 08:00: the link is not kept"},
        {"Must start on", ETaskConstraintType::MustStartOn, "\"Must start on\" holds the task on the date shown",
         monday, monday,
         "its constraint \"Must Start On\" 2027-01-04 08:00 holds it, but its link from task \"Task 1\" "
         "asks for a start on 2027-01-05 08:00: the link is not kept"},
        {"Finish no later than", ETaskConstraintType::FinishNoLaterThan, "takes its dates from its links", fridayEnd,
         monday.addDays(1), "its link from task \"Task 1\" gives it a finish on 2027-01-05 17:00"},
        {"Finish no earlier than", ETaskConstraintType::FinishNoEarlierThan, "takes its dates from its links",
         fridayEnd, monday.addDays(1), nullptr},
        {"As late as possible", ETaskConstraintType::AsLateAsPossible, "takes its dates from its links", monday,
         monday.addDays(1), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        ConflictBoxWatch conflicts;
        const int index = session.undoStack().index();
        const qsizetype boxes = session.boxes.shown().size();
        QString greyed;       // the greyed date field's text and tool tip, as OK is clicked
        QDateTime shownDate;  // the date it showed then
        bool seen = false;
        session.clickRowHeader(2);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            chooseConstraintWithArrows(*dialog, QString::fromLatin1(c.type));
            auto *field = dialog->findChild<QDateTimeEdit *>(QStringLiteral("deConstrDate"));
            EXPECT_FALSE(field->isEnabled());
            greyed = field->text() + QLatin1Char(' ') + field->toolTip();
            shownDate = field->dateTime() == field->minimumDateTime() ? QDateTime() : field->dateTime();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                                  ->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            PlanSession::settle();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "OK was refused";
                dialog->reject();
            }
        });
        ASSERT_TRUE(session.trigger("action_Task_Information"));
        PlanSession::settle();
        ASSERT_TRUE(seen) << "no dialog came up";
        ITask *task = session.task(2);
        EXPECT_TRUE(greyed.startsWith(c.shown.toString(QStringLiteral("dd.MM.yyyy h:mm:ss"))) &&
                    greyed.contains(QStringLiteral("predecessors")) && greyed.contains(QLatin1String(c.greyedSays)))
            << greyed.toStdString();
        EXPECT_EQ(session.boxes.shown().size(), boxes);
        EXPECT_EQ(session.undoStack().index(), index + 1);
        EXPECT_EQ(task->GetConstraintType(), c.stored);
        EXPECT_EQ(shownDate, c.shown);
        EXPECT_EQ(task->GetConstraintDate(), monday) << "the date kept is the same moment";
        if (c.stored == ETaskConstraintType::MustFinishOn)
            EXPECT_EQ(task->GetFinish(), c.shown) << "Finish reads as the date shown";
        EXPECT_EQ(task->GetStart(), c.start);
        if (c.conflict) {
            ASSERT_EQ(conflicts.shown.size(), 1);
            const QString said = conflicts.shown.first();
            EXPECT_TRUE(said.contains(QStringLiteral("Task \"Task 2\" (ID 2): ")) &&
                        said.contains(QLatin1String(c.conflict)))
                << said.toStdString();
        } else {
            EXPECT_EQ(conflicts.shown.join(QLatin1Char('\n')).toStdString(), "");
        }
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("held.kvt"))), "");
        while (session.undoStack().index() > index)
            session.undoStack().undo();
        PlanSession::settle();
        EXPECT_EQ(session.task(2)->GetStart(), monday.addDays(1));
    }
}

namespace {

// Picks the constraint type in the Task Details form (the lower pane, split open on the task
// selected in the sheet) with the arrow keys, then clicks its Ok button.
void chooseConstraintInForm(PlanSession &session, int task, const QString &name) {
    session.clickRowHeader(task);
    if (!session.child()->docker(1) || !dynamic_cast<CTaskDetailsForm *>(session.child()->docker(1)->currentView())) {
        session.child()->toggleSplit();
        PlanSession::settle();
    }
    auto *form = dynamic_cast<CTaskDetailsForm *>(session.child()->docker(1)->currentView());
    ASSERT_NE(form, nullptr) << "the lower pane shows no Task Details form";
    auto *type = form->findChild<QComboBox *>(QStringLiteral("cbConstraint"));
    ASSERT_NE(type, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseTypeWithArrows(type, name));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pbPrevious")), Qt::LeftButton);
    PlanSession::settle();
}

}  // namespace

// Each edit that leaves a task's constraint held against its link brings the conflict box again,
// the first and each later one, whichever way it is made: "Must finish on" then "Must start on" in
// Task Information (on Task 2 and on Task 5), "Must finish on" in the Task Details form; a type that
// lets the link decide brings none, and the task follows its link again.
TEST(TaskInformationLinkedConstraint, EachEditThatLeavesTheConstraintHeldAgainstTheLinkBringsTheBox) {
    PlanSession session;
    ASSERT_NO_FATAL_FAILURE(openChainPlan(session, 200));
    const QDateTime monday(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC);
    const QDateTime friday(QDate(2027, 1, 1), QTime(8, 0), Qt::UTC);
    struct Step {
        const char *route;
        int task;
        const char *type;
        QDateTime start;  // the task's start after the edit
        bool box;         // the conflict box comes, naming the task and the one before it
    };
    const Step steps[] = {
        {"Task Information", 2, "Must finish on", friday, true},
        {"Task Information", 2, "Must start on", monday, true},
        {"Task Details form", 2, "Must finish on", friday, true},
        {"Task Information", 2, "Must start on", monday, true},
        {"Task Information", 2, "Start no earlier than", monday.addDays(1), false},
        {"Task Information", 5, "Must finish on", friday, true},
        {"Task Information", 5, "Must start on", monday, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QStringLiteral("%1, Task %2, %3").arg(QLatin1String(step.route)).arg(step.task).arg(QLatin1String(step.type)).toStdString());
        ConflictBoxWatch conflicts;
        const int index = session.undoStack().index();
        if (QLatin1String(step.route) == QLatin1String("Task Details form")) {
            chooseConstraintInForm(session, step.task, QString::fromLatin1(step.type));
        } else {
            bool seen = false;
            session.clickRowHeader(step.task);
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                seen = true;
                chooseConstraintWithArrows(*dialog, QString::fromLatin1(step.type));
                QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                                      ->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
                PlanSession::settle();
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "OK was refused";
                    dialog->reject();
                }
            });
            ASSERT_TRUE(session.trigger("action_Task_Information"));
            PlanSession::settle();
            ASSERT_TRUE(seen) << "no dialog came up";
        }
        EXPECT_EQ(session.undoStack().index(), index + 1);
        EXPECT_EQ(session.task(step.task)->GetStart(), step.start);
        if (step.box) {
            ASSERT_EQ(conflicts.shown.size(), 1);
            const QString said = conflicts.shown.first();
            EXPECT_TRUE(said.contains(QStringLiteral("Task \"Task %1\" (ID %1): ").arg(step.task)) &&
                        said.contains(QStringLiteral("its link from task \"Task %1\"").arg(step.task - 1)))
                << said.toStdString();
        } else {
            EXPECT_EQ(conflicts.shown.join(QLatin1Char('\n')).toStdString(), "");
        }
        EXPECT_EQ(session.disagreement(), "");
    }
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("held.kvt"))), "");
}

// The constraint date box on the Advanced page, used with the mouse as a person does, on a task
// without a constraint date (the box shows N/A): its pop-up opens on the task's month, not on the
// box's minimum in 1752; a day picked there takes the task's start time of day; a click on the
// hour and digits typed 0.15 s later set the hour; a day picked again keeps the time of day shown;
// and after a click in the pop-up's month one click on OK (or Cancel) closes the dialog.
TEST_F(TaskInformationSession, TheConstraintDatePopupOpensOnTheTasksMonthAndOneClickOnOkOrCancelCloses) {
    ITask *task = session.task(1);
    ASSERT_FALSE(task->GetConstraintDate().isValid());
    const QDateTime start = task->GetStart();
    const int index = session.undoStack().index();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QDate picked;           // the second day picked
        QDateTime shown;        // the box's date as the dialog closed
        bool closedAtOnce = false;
        session.clickRowHeader(1);
        whenOpen([&](CTaskInformationDlg &dialog) {
            chooseConstraintWithArrows(dialog, QStringLiteral("Must start on"));
            auto *field = dialog.findChild<QDateTimeEdit *>(QStringLiteral("deConstrDate"));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), QStringLiteral("N/A"));
            QCalendarWidget *month = field->calendarWidget();
            ASSERT_NE(month, nullptr);

            // Opened on the task's own day; a day picked takes its start's time of day.
            clickPopupButton(field);
            EXPECT_TRUE(QTest::qWaitFor([&] { return month->isVisible(); }, 2000)) << "no pop-up";
            EXPECT_EQ(month->yearShown(), start.date().year());
            EXPECT_EQ(month->monthShown(), start.date().month());
            EXPECT_EQ(month->selectedDate(), start.date());
            const QDate first = weekdayToClick(month->yearShown(), month->monthShown(), start.date());
            EXPECT_TRUE(clickCalendarDay(month, first));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !month->isVisible(); }, 2000)) << "the pop-up stays";
            EXPECT_EQ(field->dateTime(), QDateTime(first, start.time(), Qt::UTC));

            // The hour clicked 0.15 s after the pick, then "10" typed 0.15 s later: 10:00, the digits
            // typed over the hour.
            const QString hour = start.time().toString(QStringLiteral(" h:"));
            ASSERT_TRUE(field->text().contains(hour)) << field->text().toStdString();
            QTest::qWait(150);
            clickDateText(field, int(field->text().indexOf(hour) + 1));
            QTest::qWait(150);
            const QString selected = field->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->selectedText();
            const int typedHour = start.time().hour() == 10 ? 11 : 10;
            QTest::keyClicks(field, QString::number(typedHour));
            EXPECT_EQ(field->dateTime(), QDateTime(first, QTime(typedHour, 0), Qt::UTC))
                << field->text().toStdString() << " after a click that selected \"" << selected.toStdString() << "\"";

            // Opened again on the day shown; another day keeps the time of day shown.
            clickPopupButton(field);
            EXPECT_TRUE(QTest::qWaitFor([&] { return month->isVisible(); }, 2000)) << "no pop-up";
            EXPECT_EQ(month->selectedDate(), first);
            picked = weekdayToClick(month->yearShown(), month->monthShown(), first);
            EXPECT_TRUE(clickCalendarDay(month, picked));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !month->isVisible(); }, 2000)) << "the pop-up stays";
            EXPECT_EQ(field->dateTime(), QDateTime(picked, QTime(typedHour, 0), Qt::UTC));

            // A click in the month again, then one click on the button.
            clickPopupButton(field);
            EXPECT_TRUE(QTest::qWaitFor([&] { return month->isVisible(); }, 2000)) << "no pop-up";
            EXPECT_TRUE(clickCalendarDay(month, picked));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !month->isVisible(); }, 2000)) << "the pop-up stays";
            shown = field->dateTime();
            QTest::qWait(150);
            clickThroughWindow(ok ? okButton(dialog) : cancelButton(dialog));
            PlanSession::settle();
            closedAtOnce = !dialog.isVisible();
            if (dialog.isVisible()) {
                QTest::mouseClick(ok ? okButton(dialog) : cancelButton(dialog), Qt::LeftButton);
                PlanSession::settle();
            }
            if (dialog.isVisible())
                dialog.reject();
        });
        ASSERT_TRUE(session.trigger("action_Task_Information"));
        PlanSession::settle();
        ASSERT_TRUE(seen()) << "no dialog came up";
        EXPECT_TRUE(closedAtOnce) << "a second click was needed";
        task = session.task(1);
        if (ok) {
            EXPECT_EQ(shown.time(), QTime(start.time().hour() == 10 ? 11 : 10, 0));
            EXPECT_EQ(shown.date(), picked);
            EXPECT_EQ(task->GetConstraintType(), ETaskConstraintType::MustStartOn);
            EXPECT_EQ(task->GetConstraintDate(), shown);
            EXPECT_EQ(session.undoStack().index(), index + 1);
        } else {
            EXPECT_FALSE(task->GetConstraintDate().isValid());
            EXPECT_EQ(session.undoStack().index(), index);
        }
        EXPECT_EQ(session.disagreement(), "");
    }
}
