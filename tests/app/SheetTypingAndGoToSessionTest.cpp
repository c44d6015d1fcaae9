// Typing into the task sheet of the Gantt view as a person does, and Go To as a person runs it:
// Ctrl+G, an ID typed, OK, on a plan longer than the window.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// A plan of the given number of one-day tasks in a row, as project XML.
QString longPlanXml(int tasks) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Long</Name>\n"
                                 "<StartDate>2031-01-06T08:00:00</StartDate>\n<Tasks>\n");
    for (int t = 1; t <= tasks; ++t)
        xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Step %1</Name><OutlineNumber>%1</OutlineNumber>"
                              "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                              "<Finish>2031-01-06T17:00:00</Finish><Duration>PT8H0M0S</Duration></Task>\n")
                   .arg(t);
    xml += QStringLiteral("</Tasks>\n</Project>\n");
    return xml;
}

// Keys typed at once: each goes to the widget with the focus when it comes, with no turn of the
// event loop (no timer, no deferred call) between them.
void typeAtOnce(PlanSession &session, const QString &text, Qt::Key end) {
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : session.sheet(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : session.sheet(), end);
}

// The plan's resources' names, sorted.
QStringList resourceNames(PlanSession &session) {
    QStringList names;
    for (const IResource *resource : session.project().GetResourcesList())
        if (resource)
            names << resource->GetName();
    names.sort();
    return names;
}

// Three tasks typed into the sheet's Name column, each with Return.
void typeSurveyTrenchAndPipe(PlanSession &session, int name) {
    const char *tasks[] = {"Survey", "Trench", "Pipe"};
    for (int row = 1; row <= 3; ++row)
        session.typeInto(row, name, QString::fromLatin1(tasks[row - 1]), Qt::Key_Return);
}

}  // namespace

// Resource names typed into three rows, each a click on the row's cell and the name typed at once
// with Return. Return moves the cell below, so the next click lands on the current, selected cell:
// a second click on it waits to tell a double click, and the keys typed meanwhile open the editor
// with the first of them, none lost.
TEST(SheetTypingSession, ResourceNamesTypedAtOnceLandWhole) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    typeSurveyTrenchAndPipe(session, name);
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    const int resources = session.columnOf(kResourceNamesColumn);
    ASSERT_GE(resources, 0);
    const QStringList before = resourceNames(session);
    const char *names[] = {"Cara", "Ann", "Bob"};
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(names[row - 1]);
        const QModelIndex cell = session.sheet()->model()->index(row, resources);
        if (row > 1)
            ASSERT_EQ(session.sheet()->currentIndex(), cell) << "Return moved to the cell below";
        QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(row, resources));
        typeAtOnce(session, QString::fromLatin1(names[row - 1]), Qt::Key_Return);
        PlanSession::settle();
        EXPECT_EQ(sheetText(session, row, kResourceNamesColumn), QString::fromLatin1(names[row - 1]));
        EXPECT_EQ(session.disagreement(), "");
    }
    // A while later (past a double click's wait) nothing else opens or changes.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    PlanSession::settle();
    EXPECT_EQ(session.sheet()->openCellEditor(), nullptr) << "no editor opens late";
    // A second click on a cell with no key after it still opens the editor once the wait is over.
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(3, resources));
    PlanSession::settle();
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(3, resources));
    EXPECT_EQ(session.sheet()->openCellEditor(), nullptr) << "a double click may still come";
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.sheet()->openCellEditor() != nullptr; }, 3000));
    if (QWidget *editor = session.sheet()->openCellEditor())
        QTest::keyClick(editor, Qt::Key_Escape);
    PlanSession::settle();
    QStringList expected = before;
    expected << QStringLiteral("Ann") << QStringLiteral("Bob") << QStringLiteral("Cara");
    expected.sort();
    EXPECT_EQ(resourceNames(session), expected) << "no resource named after a part of a name";
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(sheetText(session, row, kResourceNamesColumn), QString::fromLatin1(names[row - 1]));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("typed.kvt"))), "");
}

// A double click on the current cell opens Task Information and nothing else, however long the
// dialog stays up: the first click's wait for a second one ends with the second press, so no cell
// editor opens behind the dialog. A single click on that cell later is a click again: its editor
// opens once no double click follows, and what is typed into it lands.
TEST(SheetTypingSession, ADoubleClickOpensOnlyTaskInformationAndALaterClickEditsTheCell) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    typeSurveyTrenchAndPipe(session, name);
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    const QPoint at = session.cellCenter(2, name);
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    PlanSession::settle();
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_EQ(session.sheet()->openCellEditor(), nullptr);
    const QStringList plan = PlanSession::planText(session.project());

    // The dialog is read for longer than a double click's wait, then closed with Escape.
    bool shown = false;
    bool editorBehind = false;
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        shown = true;
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        editorBehind = session.sheet()->openCellEditor() != nullptr;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll->start();
    // A double click as the user makes it: QTest sends only its second half to a widget.
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    PlanSession::settle();
    ASSERT_TRUE(shown) << "no dialog came up";
    EXPECT_FALSE(editorBehind) << "a cell editor opened behind the dialog";
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    PlanSession::settle();
    EXPECT_EQ(session.sheet()->openCellEditor(), nullptr);
    EXPECT_EQ(PlanSession::planText(session.project()), plan);

    // A click on the same cell a while later opens its editor with the name selected.
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.sheet()->openCellEditor() != nullptr; }, 3000))
        << "the click opened no editor";
    PlanSession::settle();
    QWidget *editor = session.sheet()->openCellEditor();
    ASSERT_NE(editor, nullptr);
    auto *typing = qobject_cast<QLineEdit *>(editor);
    if (!typing)
        typing = editor->findChild<QLineEdit *>();
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(typing->selectedText(), QStringLiteral("Trench"));
    QTest::keyClicks(typing, QStringLiteral("Ditch"));
    QTest::keyClick(typing, Qt::Key_Return);
    PlanSession::settle();
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Ditch"));
    EXPECT_EQ(sheetText(session, 2, ColumnType::Name), QStringLiteral("Ditch"));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("ditch.kvt"))), "");
}

// Ctrl+G, an ID typed, OK: the task's row is selected and scrolled into sight, the chart beside
// it scrolls along; the plan does not change.
TEST(SheetTypingSession, GoToSelectsTheTaskAndScrollsToIt) {
    PlanSession session;
    const QString xml = session.dir.file(QStringLiteral("long.xml"));
    ASSERT_TRUE(writeFile(xml, longPlanXml(80).toUtf8()));
    ASSERT_TRUE(session.openImportedPlan(xml));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 80);
    const QStringList plan = PlanSession::planText(session.project());
    const int name = session.columnOf(ColumnType::Name);
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(2, name));
    PlanSession::settle();
    const int steps = session.undoStack().index();

    for (int wanted : {70, 35}) {
        SCOPED_TRACE(wanted);
        bool answered = false;
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [&answered, poll, wanted] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            if (auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("id"))) {
                QTest::mouseClick(id, Qt::LeftButton);
                QTest::keyClicks(id, QString::number(wanted));
                auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                answered = true;
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        poll->start();
        session.sheet()->setFocus();
        session.key(Qt::Key_G, Qt::ControlModifier);
        PlanSession::settle();
        ASSERT_TRUE(answered);

        CBaseGanttSheetView &sheet = *session.sheet();
        const QModelIndex current = sheet.currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(sheet.model()->headerData(current.row(), Qt::Vertical).toString(), QString::number(wanted));
        QList<int> selected;
        for (const QModelIndex &index : sheet.selectionModel()->selectedIndexes())
            if (!selected.contains(index.row()))
                selected << index.row();
        EXPECT_EQ(selected, QList<int>{current.row()});
        EXPECT_TRUE(sheet.viewport()->rect().contains(sheet.visualRect(current)))
            << "the row is in sight";
        // The chart beside the sheet scrolled along: the task's bar is in its sight.
        const QRect bar = session.barRect(wanted);
        ASSERT_FALSE(bar.isEmpty());
        const QRect chart = session.chartViewportRect();
        EXPECT_TRUE(bar.center().y() >= chart.top() && bar.center().y() <= chart.bottom())
            << bar.center().y() << " outside " << chart.top() << ".." << chart.bottom();
        EXPECT_EQ(session.undoStack().index(), steps);
        EXPECT_EQ(PlanSession::planText(session.project()), plan);
        EXPECT_EQ(session.disagreement(), "");
    }
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("long.kvt"))), "");
}

namespace {

// A chain of the given number of one-day tasks, each finish-to-start after the one before, as
// project XML: task n runs n - 1 working days after the first.
QString chainPlanXml(int tasks) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Chain</Name>\n"
                                 "<StartDate>2031-01-06T08:00:00</StartDate>\n<Tasks>\n");
    for (int t = 1; t <= tasks; ++t) {
        xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Step %1</Name><OutlineNumber>%1</OutlineNumber>"
                              "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                              "<Finish>2031-01-06T17:00:00</Finish><Duration>PT8H0M0S</Duration>")
                   .arg(t);
        if (t > 1)
            xml += QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID><Type>1</Type></PredecessorLink>")
                       .arg(t - 1);
        xml += QStringLiteral("</Task>\n");
    }
    xml += QStringLiteral("</Tasks>\n</Project>\n");
    return xml;
}

// Answers the next modal dialog with keys only, as a person does: the text typed into the
// widget with the focus, then Return.
void answerNextDialogWithKeys(const QString &text, bool *answered, QString *focused) {
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, text, answered, focused] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        // The window system activates a dialog it shows (the offscreen platform leaves it to us).
        QApplication::setActiveWindow(dialog);
        QWidget *focus = QApplication::focusWidget();
        *focused = focus ? focus->objectName() + QLatin1Char(' ') + QString::fromLatin1(focus->metaObject()->className())
                         : QStringLiteral("nothing");
        if (!focus || !dialog->isAncestorOf(focus))
            focus = dialog;
        QTest::keyClicks(focus, text);
        QTest::keyClick(focus, Qt::Key_Return);
        *answered = !dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

}  // namespace

// In a window of a user's size, Ctrl+G, 35, Return on a plan whose task 35 lies below the rows in
// sight and weeks after the first week shown: the row and its bar come into sight.
TEST(SheetTypingSession, GoToWithTheKeysBringsTheRowAndItsBarIntoSight) {
    PlanSession session;
    session.window().resize(1440, 900);
    PlanSession::settle();
    const QString xml = session.dir.file(QStringLiteral("chain.xml"));
    ASSERT_TRUE(writeFile(xml, chainPlanXml(200).toUtf8()));
    ASSERT_TRUE(session.openImportedPlan(xml));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 200);
    ASSERT_GE(session.task(1)->GetStart().daysTo(session.task(35)->GetStart()), 28);
    const QStringList plan = PlanSession::planText(session.project());
    CBaseGanttSheetView &sheet = *session.sheet();
    const QRect before = session.barRect(35);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(session.chartViewportRect().intersects(before)) << "task 35 is in sight already";

    bool answered = false;
    QString focused;
    answerNextDialogWithKeys(QStringLiteral("35"), &answered, &focused);
    sheet.setFocus();
    session.key(Qt::Key_G, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(answered) << "the keys went to " << focused.toStdString();

    const QModelIndex current = sheet.currentIndex();
    ASSERT_TRUE(current.isValid());
    ASSERT_EQ(sheet.model()->headerData(current.row(), Qt::Vertical).toString(), QStringLiteral("35"))
        << "the keys went to " << focused.toStdString();
    EXPECT_TRUE(sheet.viewport()->rect().contains(sheet.visualRect(current))) << "the row is in sight";
    const QRect bar = session.barRect(35);
    EXPECT_TRUE(session.chartViewportRect().contains(bar))
        << "bar " << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height() << " outside the chart";
    EXPECT_EQ(PlanSession::planText(session.project()), plan);
    // The chart of a long plan lays out the bars near the rows in sight only: the sheet is compared.
    EXPECT_EQ(session.sheetRows(), session.planRows());
}

namespace {

// Each task's predecessors as "number:type:lag", the task's own number first; one line a task.
QStringList linkText(IProject &project) {
    QStringList lines;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number) {
        ITask *task = project.GetTaskByNumber(number);
        QStringList links;
        for (const TaskLink *link : task ? task->GetPredecessors() : QList<TaskLink *>())
            if (const ITask *predecessor = link ? project.GetTask(link->PredecessorID) : nullptr)
                links << QStringLiteral("%1:%2:%3").arg(predecessor->GetNumber()).arg(link->LinkType).arg(link->Lag);
        links.sort();
        lines << QStringLiteral("%1 <- %2").arg(number).arg(links.join(QLatin1Char(',')));
    }
    return lines;
}

int rowOfNumber(PlanSession &session, int number) {
    QAbstractItemModel *model = session.sheet()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->headerData(row, Qt::Vertical).toString() == QString::number(number))
            return row;
    return -1;
}

}  // namespace

// The Predecessors cell typed back as it shows keeps every link with its type and lag, and the
// dates; a number added beside a kept one adds a finish-to-start link and keeps the other.
TEST(SheetTypingSession, PredecessorsTypedBackAsShownKeepTheirLinks) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/task-links/task-links-project2010-mspdi.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    ASSERT_TRUE(session.openImportedPlan(path));
    const int predecessors = session.columnOf(0x1028);  // the Predecessors field
    ASSERT_GE(predecessors, 0);
    const QStringList plan = PlanSession::planText(session.project());
    const QStringList links = linkText(session.project());
    // Tasks 4 to 10 follow with a lag, 12 start-to-finish, 14 start-to-start, 16 finish-to-finish.
    for (int number : {4, 12, 14, 16}) {
        SCOPED_TRACE(number);
        const int row = rowOfNumber(session, number);
        ASSERT_GE(row, 0);
        const QString shown = session.sheet()->model()->index(row, predecessors).data().toString();
        ASSERT_EQ(shown, QString::number(number - 1));
        session.typeInto(row, predecessors, shown, Qt::Key_Return);
        PlanSession::settle();
        EXPECT_EQ(linkText(session.project()).join('\n').toStdString(), links.join('\n').toStdString());
        EXPECT_EQ(PlanSession::planText(session.project()).join('\n').toStdString(), plan.join('\n').toStdString());
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().first().text.toStdString();
    }

    const int row = rowOfNumber(session, 16);
    session.typeInto(row, predecessors, QStringLiteral("1;15"), Qt::Key_Return);
    PlanSession::settle();
    QStringList wanted = links;
    const int line = int(wanted.indexOf(QRegularExpression(QStringLiteral("^16 <- .*"))));
    ASSERT_GE(line, 0);
    QStringList kept = {wanted[line].mid(6), QStringLiteral("1:%1:0").arg(int(TaskLink::FinishToStart))};
    kept.sort();
    wanted[line] = QStringLiteral("16 <- ") + kept.join(QLatin1Char(','));
    EXPECT_EQ(linkText(session.project()).join('\n').toStdString(), wanted.join('\n').toStdString());
    EXPECT_EQ(session.sheet()->model()->index(row, predecessors).data().toString(), QStringLiteral("1;15"));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("links.kvt"))), "");
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(session.dir.file(QStringLiteral("links.kvt")), QString());
    EXPECT_EQ(linkText(*fresh->GetProject()).join('\n').toStdString(), wanted.join('\n').toStdString());
}
