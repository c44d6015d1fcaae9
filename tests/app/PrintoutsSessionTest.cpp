// Printouts read back as a user reads them: each view printed to PDF through File > Save As on the
// real main window, then the pages read with pdfinfo and pdftotext. Every row and task is there,
// dates print whole, the page count follows the plan, and every page carries the page setup's
// header (the project's name) and footer (its page number).

#include "tests/app/PlanSession.h"

#include "app/PrintUi.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "print/IPrintUi.h"
#include "print/PrintPreviewDlgEx.h"
#include "tests/print/PrintFakes.h"
#include "ui/FileDialogs.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "widgets/ToolButtonEx.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace kvt::test;

namespace {

bool havePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString runPoppler(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A printout as the user reads it: the text of each page.
struct Printout {
    QStringList pages;
    QString all() const { return pages.join(QLatin1Char('\f')); }
};

Printout readPdf(const QString &pdf) {
    Printout printout;
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runPoppler(QStringLiteral("pdfinfo"), {pdf}));
    const int pages = count.hasMatch() ? count.captured(1).toInt() : 0;
    // One run for all pages; pdftotext ends every page with a form feed.
    const QString text = runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    printout.pages = text.split(QLatin1Char('\f'));
    while (printout.pages.size() > pages)
        printout.pages.removeLast();
    return printout;
}

// File > Save As into a PDF file: the active view's printout.
Printout saveAsPdf(PlanSession &session, const QString &name, FakePrintUi &ui) {
    const QString pdf = session.dir.file(name);
    session.files->answers << pdf;
    session.window().ui().action_File_SaveAs->trigger();
    PlanSession::settle();
    EXPECT_TRUE(QFileInfo::exists(pdf)) << ui.warnings.join('\n').toStdString();
    return readPdf(pdf);
}

void showView(PlanSession &session, const QUuid &id) {
    session.window().OnToolBoxAction(id);
    PlanSession::settle();
}

// Every page names the document in its header and numbers itself "Page i of n" in its footer.
void expectBands(const Printout &printout, const QString &documentName) {
    const int count = int(printout.pages.size());
    for (int page = 0; page < count; ++page) {
        EXPECT_TRUE(printout.pages[page].contains(documentName)) << "page " << page + 1;
        EXPECT_TRUE(printout.pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count)))
            << "page " << page + 1 << ":\n"
            << printout.pages[page].toStdString();
    }
}

class Printouts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils not installed";
        IPrintUi::setInstance(&ui);
    }
    void TearDown() override { IPrintUi::setInstance(nullptr); }

    // Six rows typed into a new plan: a summary with three subtasks linked in a chain, a task
    // after it and a closing milestone.
    void typeSixRows() {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        const struct {
            const char *name, *duration;
        } rows[] = {{"Fit-out", "1"},  {"Strip out", "3"}, {"Partitions", "4"},
                    {"Decorate", "2"}, {"Snagging", "2"},  {"Handover", "0"}};
        int row = 1;
        for (const auto &task : rows) {
            session.typeInto(row++, name, QString::fromLatin1(task.name), Qt::Key_Tab);
            session.key(Qt::Key_A, Qt::ControlModifier);
            session.typeHere(QString::fromLatin1(task.duration), Qt::Key_Return);
        }
        session.clickRowHeader(2);
        session.clickRowHeader(4, Qt::ShiftModifier);
        session.action("action_Outlining_Indent")->trigger();
        PlanSession::settle();
        session.clickRowHeader(2);
        session.clickRowHeader(6, Qt::ShiftModifier);
        session.action("action_Edit_Link_Tasks")->trigger();
        PlanSession::settle();
        ASSERT_EQ(session.project().GetLastTaskNumber(), 6);
        ASSERT_TRUE(session.task(6)->IsMilestone());
        ASSERT_TRUE(session.task(1)->IsSummary());
    }

    static const QStringList &sixNames() {
        static const QStringList names{"Fit-out", "Strip out", "Partitions", "Decorate", "Snagging", "Handover"};
        return names;
    }

    QString documentName() const { return session.child()->document()->GetName(); }

    PlanSession session;
    FakePrintUi ui;
};

}  // namespace

TEST_F(Printouts, GanttPrintsEveryRowWholeDatesAndTheDefaultBands) {
    typeSixRows();
    const Printout printout = saveAsPdf(session, QStringLiteral("gantt.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    const QString all = printout.all();
    for (const QString &name : sixNames())
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    // Dates are never elided.
    EXPECT_FALSE(all.contains(QChar(0x2026))) << all.toStdString();
    expectBands(printout, documentName());
    // Three weeks of chart beside eight sheet columns: the sheet's page, the rest of the sheet,
    // then the chart on a page of its own rather than its last days on a page after the others.
    EXPECT_LE(printout.pages.size(), 3) << all.toStdString();
    const QRegularExpression dayLetter(QStringLiteral("(?<![A-Za-z])[MTWFS](?![A-Za-z])"));
    for (int page = 0; page < printout.pages.size(); ++page) {
        const int days = int(printout.pages[page].count(dayLetter));
        EXPECT_TRUE(days == 0 || days >= 14) << "page " << page + 1 << " shows " << days << " days:\n"
                                             << printout.pages[page].toStdString();
    }
}

// File > Save As in the program's own file dialog: the user picks the PDF type, types a name
// without an extension and presses Return; the program's progress window runs the printout. Each
// view that offers the PDF type writes its printout this way.
TEST_F(Printouts, SaveAsWithThePdfTypeChosenPrintsEachView) {
    typeSixRows();
    registerPrintUi();
    const std::shared_ptr<IFileDialogSink> answering = setFileDialogSink(nullptr);
    const struct {
        const char *file;
        QUuid view;    // null: the Gantt view the plan was typed in
        int maxPages;  // a sane page count for six tasks
        bool summary;  // the summary task "Fit-out" is printed
    } views[] = {{"typed-gantt", QUuid(), 3, true},
                 {"typed-sheet", ViewId::TaskSheetView, 3, true},
                 {"typed-network", ViewId::NetworkTaskView, 6, true},
                 {"typed-calendar", ViewId::CalendarView, 3, false}};
    for (const auto &view : views) {
        SCOPED_TRACE(view.file);
        if (!view.view.isNull())
            showView(session, view.view);
        const QString typed = session.dir.file(QString::fromLatin1(view.file));
        bool answered = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            answered = true;
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!types || !name) {
                dialog->reject();
                return;
            }
            types->setFocus();
            for (int step = 0; step < types->count() && !types->currentText().startsWith(QStringLiteral("PDF")); ++step)
                QTest::keyClick(types, types->currentIndex() + 1 < types->count() ? Qt::Key_Down : Qt::Key_Home);
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            // A completer list open on the typed path takes the first Return.
            if (dialog->isVisible())
                QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog stayed open on " << name->text().toStdString();
                dialog->reject();
            }
        });
        poll.start();
        session.window().ui().action_File_SaveAs->trigger();
        poll.stop();
        PlanSession::settle();
        ASSERT_TRUE(answered) << "no file dialog";
        const QString pdf = typed + QStringLiteral(".pdf");
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const Printout printout = readPdf(pdf);
        ASSERT_FALSE(printout.pages.isEmpty());
        EXPECT_LE(printout.pages.size(), view.maxPages) << printout.all().toStdString();
        const QString words = printout.all().simplified();
        for (const QString &name : sixNames().mid(view.summary ? 0 : 1))
            EXPECT_TRUE(words.contains(name)) << name.toStdString();
        expectBands(printout, documentName());
    }
    setFileDialogSink(answering);
}

TEST_F(Printouts, TaskSheetPrintsEveryRowAndTheDefaultBands) {
    typeSixRows();
    showView(session, ViewId::TaskSheetView);
    const Printout printout = saveAsPdf(session, QStringLiteral("sheet.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    for (const QString &name : sixNames())
        EXPECT_TRUE(printout.all().contains(name)) << name.toStdString();
    EXPECT_FALSE(printout.all().contains(QChar(0x2026))) << printout.all().toStdString();
    expectBands(printout, documentName());
}


namespace {
const QString kThreeMonthPlan = QStringLiteral("/mspdi/mspditimephased.xml");

// The plan's tasks in number order (the project summary task left out).
QStringList taskNames(IProject &project) {
    QStringList names;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number)
        if (ITask *task = project.GetTaskByNumber(number))
            names << task->GetName();
    return names;
}
}  // namespace

TEST_F(Printouts, ResourceUsagePrintsThePlansPeriodsWithRowNamesOnEveryPage) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::ResourceUsageViewGroup);
    // The grid scrolled far past the plan's end has many more periods than the plan.
    auto *group = dynamic_cast<CViewGroup *>(session.child()->activeView());
    ASSERT_NE(group, nullptr);
    auto *grid = dynamic_cast<QAbstractItemView *>(group->secondView());
    ASSERT_NE(grid, nullptr);
    const int columns = grid->model()->columnCount();
    for (int step = 0; step < 400; ++step) {
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    ASSERT_GE(grid->model()->columnCount(), columns + 300);
    // The Print dialog offers the date range: the plan's dates.
    auto *printable = dynamic_cast<IPrintableView *>(group);
    ASSERT_NE(printable, nullptr);
    EXPECT_TRUE(printable->usesDateRange());
    EXPECT_EQ(printable->defaultDateFrom(), session.project().GetTaskByNumber(0)->GetStart().date());
    const Printout printout = saveAsPdf(session, QStringLiteral("usage.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    // A three-month plan in days: a few dozen pages, not thousands.
    EXPECT_LE(printout.pages.size(), 60);
    expectBands(printout, documentName());
    // Every resource is named on every page of its rows.
    QStringList resources;
    for (IResource *resource : session.project().GetResourcesList())
        if (resource && !resource->GetName().isEmpty())
            resources << resource->GetName();
    ASSERT_FALSE(resources.isEmpty());
    const QString first = resources.first();
    int pagesWithFirst = 0;
    for (const QString &page : printout.pages)
        pagesWithFirst += page.contains(first) ? 1 : 0;
    EXPECT_GE(pagesWithFirst, 2) << "row names only on the first page";
    for (const QString &page : printout.pages)
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\S")))) << "blank page";
}

TEST_F(Printouts, GanttOfAThreeMonthPlanEndsOnNoSliver) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    const Printout printout = saveAsPdf(session, QStringLiteral("gantt-long.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    expectBands(printout, documentName());
    for (const QString &name : taskNames(session.project()))
        EXPECT_TRUE(printout.all().contains(name)) << name.toStdString();
    const QRegularExpression dayLetter(QStringLiteral("(?<![A-Za-z])[MTWFS](?![A-Za-z])"));
    for (int page = 0; page < printout.pages.size(); ++page) {
        const int days = int(printout.pages[page].count(dayLetter));
        EXPECT_TRUE(days == 0 || days >= 14) << "page " << page + 1 << " shows " << days << " days";
    }
}

TEST_F(Printouts, NetworkDiagramPrintsEveryBoxOnPagesThatHoldBoxes) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::NetworkTaskView);
    const Printout printout = saveAsPdf(session, QStringLiteral("network.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    const QStringList names = taskNames(session.project());
    for (const QString &name : names)
        EXPECT_TRUE(printout.all().contains(name)) << name.toStdString();
    // Fewer pages than boxes, and none without one.
    EXPECT_LT(printout.pages.size(), names.size() / 2);
    expectBands(printout, documentName());
}

TEST_F(Printouts, CalendarPrintsWholeDayHeadersAndBarLabels) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::CalendarView);
    const Printout printout = saveAsPdf(session, QStringLiteral("calendar.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    expectBands(printout, documentName());
    const QString all = printout.all();
    // Day headers stand apart (no "...2008Tue ..."), the first week's Monday whole.
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d[A-Z][a-z]{2} ")))) << all.toStdString();
    const QDate start = session.project().GetTaskByNumber(0)->GetStart().date();
    const QDate monday = start.addDays(1 - start.dayOfWeek());
    EXPECT_TRUE(all.contains(QLocale::c().toString(monday, QStringLiteral("ddd MMM d")))) << all.toStdString();
    // Bar labels read from their start: no name cut at its front ("sk 2 - 24 Hour").
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("(^|\\s)(ask|sk|k) \\d")))) << all.toStdString();
    // Every task the calendar lists is printed with its whole name, in a week row with room for
    // all its bars: none left out at the bottom of a crowded week, none cut at the end of a short
    // bar ("Tas...").
    const QString words = QString(all).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (int number = 1; number <= session.project().GetLastTaskNumber(); ++number) {
        ITask *task = session.project().GetTaskByNumber(number);
        if (!task || task->IsSummary())
            continue;
        const QString name = task->GetName().simplified();
        EXPECT_TRUE(words.contains(name + QLatin1Char(';'))) << name.toStdString();
    }
    EXPECT_FALSE(all.contains(QStringLiteral("..."))) << all.toStdString();
}

TEST_F(Printouts, DescriptiveNetworkBoxesNameTheirTasksWhole) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::DescriptiveNetworkTaskView);
    const Printout printout = saveAsPdf(session, QStringLiteral("descriptive.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    // The kind and the name share the first row with the ID, whose free room the name may take.
    const QString all = printout.all();
    for (int number = 1; number <= 8; ++number) {
        const QString name = session.project().GetTaskByNumber(number)->GetName();
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Critical Task: %1\\b").arg(QRegularExpression::escape(name)),
                                                    QRegularExpression::CaseInsensitiveOption)))
            << name.toStdString();
    }
    // Dates whole, in the document's format (its default with the time of day): a box's cell
    // takes a somewhat smaller font rather than cut them.
    const QString format = QStringLiteral("dd.MM.yyyy h:mm:ss");
    for (int number = 1; number <= 8; ++number) {
        ITask *task = session.project().GetTaskByNumber(number);
        EXPECT_TRUE(all.contains(QStringLiteral("Start: ") + task->GetStart().toString(format)))
            << number << "\n" << all.left(600).toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Finish: ") + task->GetFinish().toString(format)))
            << number << "\n" << all.left(600).toStdString();
    }
    EXPECT_FALSE(all.contains(QChar(0x2026))) << all.toStdString();
}

// --- printouts of large and sparse plans -------------------------------------------------------------

namespace {
// A new plan of tasks of a day named "Task 1".."Task n"; chained, each starts when the one before
// ends. No resources.
void generatePlan(PlanSession &session, int tasks, bool chained) {
    ASSERT_TRUE(session.newPlan());
    IScheduleEngine &engine = *session.child()->document()->GetScheduleEngine();
    QList<DBOID> ids;
    for (int i = 0; i < tasks; ++i) {
        ITask *task = engine.addTask(-1);
        engine.editTaskName(task->GetID(), QStringLiteral("Task %1").arg(i + 1));
        engine.editTaskDuration(task->GetID(), Duration(8 * 3600), false);
        ids << task->GetID();
    }
    PlanSession::settle();
    for (int i = 1; chained && i < tasks; ++i) {
        TaskLink link(ids[i - 1], ids[i]);
        link.LinkType = TaskLink::FinishToStart;
        engine.addTaskPredecessors(ids[i], {link});
    }
    PlanSession::settle();
}

// The numbers n of the "Task n" names a text holds.
QSet<int> taskNumbersIn(const QString &text) {
    QSet<int> numbers;
    static const QRegularExpression name(QStringLiteral("\\bTask (\\d+)\\b"));
    for (const QRegularExpressionMatch &match : name.globalMatch(text))
        numbers.insert(match.captured(1).toInt());
    return numbers;
}
}  // namespace

namespace {

// The network diagram printed: every page holds boxes, every box is printed, and the pages are
// filled (all but a few hold many boxes).
void expectNetworkPagesFilled(PlanSession &session, FakePrintUi &ui, const QString &file) {
    showView(session, ViewId::NetworkTaskView);
    const Printout printout = saveAsPdf(session, file, ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    QSet<int> printed;
    int fewest = 1000;
    for (int page = 0; page < printout.pages.size(); ++page) {
        const QSet<int> boxes = taskNumbersIn(printout.pages[page]);
        EXPECT_FALSE(boxes.isEmpty()) << "page " << page + 1 << " holds no box";
        fewest = std::min(fewest, int(boxes.size()));
        printed += boxes;
    }
    EXPECT_EQ(printed.size(), 200);
    // Boxes stay whole and keep their links' ends, so a portrait page at 100 % holds six to a
    // dozen of them.
    EXPECT_LE(printout.pages.size(), 200 / 6) << "fewest boxes on a page: " << fewest;
    expectBands(printout, session.child()->document()->GetName());
}

}  // namespace

TEST_F(Printouts, NetworkDiagramOfAGeneratedChainFillsItsPagesWithBoxes) {
    generatePlan(session, 200, true);
    expectNetworkPagesFilled(session, ui, QStringLiteral("chain.pdf"));
}

TEST_F(Printouts, NetworkDiagramOfUnlinkedTasksFillsItsPagesWithBoxes) {
    generatePlan(session, 200, false);
    expectNetworkPagesFilled(session, ui, QStringLiteral("unlinked.pdf"));
}

TEST_F(Printouts, UsageViewsOfAPlanWithoutResourcesPrintNoEmptyGrid) {
    generatePlan(session, 200, true);
    // Task Usage: the tasks' sheet and nothing else, no pages of empty periods. The sheet is two
    // pages across: a page names tasks, or continues the sheet's columns beside one that does.
    showView(session, ViewId::TaskUsageViewGroup);
    const Printout tasks = saveAsPdf(session, QStringLiteral("task-usage.pdf"), ui);
    ASSERT_FALSE(tasks.pages.isEmpty());
    QSet<int> named;
    for (int page = 0; page < tasks.pages.size(); ++page) {
        const QSet<int> rows = taskNumbersIn(tasks.pages[page]);
        if (page % 2 == 0)
            EXPECT_FALSE(rows.isEmpty()) << "page " << page + 1 << ":\n" << tasks.pages[page].toStdString();
        else
            EXPECT_TRUE(tasks.pages[page].contains(QStringLiteral("Predecessors")))
                << "page " << page + 1 << ":\n" << tasks.pages[page].toStdString();
        named += rows;
    }
    EXPECT_EQ(named.size(), 200);
    EXPECT_LE(tasks.pages.size(), 22);
    expectBands(tasks, documentName());

    // Resource Usage: nothing to print is said, and no grid is printed.
    showView(session, ViewId::ResourceUsageViewGroup);
    const QString pdf = session.dir.file(QStringLiteral("resource-usage.pdf"));
    session.files->answers << pdf;
    session.window().ui().action_File_SaveAs->trigger();
    PlanSession::settle();
    QStringList said = ui.warnings;
    for (const CMessageBoxRequest &box : session.boxes.shown())
        said << box.text;
    if (QFileInfo::exists(pdf)) {
        // The view's rows: the unassigned tasks, each page naming some, and no page of periods.
        const Printout resources = readPdf(pdf);
        QSet<int> unassigned;
        for (int page = 0; page < resources.pages.size(); ++page) {
            const QSet<int> rows = taskNumbersIn(resources.pages[page]);
            EXPECT_FALSE(rows.isEmpty()) << "page " << page + 1 << ":\n" << resources.pages[page].toStdString();
            unassigned += rows;
        }
        EXPECT_EQ(unassigned.size(), 200);
        EXPECT_LE(resources.pages.size(), 11);
    } else {
        EXPECT_TRUE(said.contains(QStringLiteral("There is no data for you to print"))) << said.join('\n').toStdString();
    }
}

TEST_F(Printouts, TaskUsageOfTheThreeMonthPlanPrintsNoPageWithoutWork) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::TaskUsageViewGroup);
    const Printout printout = saveAsPdf(session, QStringLiteral("task-usage-long.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    expectBands(printout, documentName());
    // A page is the sheet (its column titles) or periods with work in them ("8h").
    const QRegularExpression work(QStringLiteral("(?<![\\d.])0*[1-9][\\d.]*\\s*h(rs?)?\\b"));
    for (int page = 0; page < printout.pages.size(); ++page) {
        const QString &text = printout.pages[page];
        EXPECT_TRUE(text.contains(QStringLiteral("Name")) || text.contains(work))
            << "page " << page + 1 << ":\n" << text.toStdString();
    }
    for (const QString &name : taskNames(session.project()))
        EXPECT_TRUE(printout.all().contains(name)) << name.toStdString();
}

// Page Setup's Print Legend decides whether the graph's legend (the resource's name and what its
// colours mean) is printed: off by default, ticked with the mouse on the View tab.
TEST_F(Printouts, ResourceGraphPrintsItsLegendWhenPageSetupAsks) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::ResourseGraphGroup);
    const Printout plain = saveAsPdf(session, QStringLiteral("graph-plain.pdf"), ui);
    ASSERT_FALSE(plain.pages.isEmpty());
    expectBands(plain, documentName());
    EXPECT_FALSE(plain.all().contains(QStringLiteral("Overallocated:"))) << plain.all().toStdString();

    bool boxEnabled = false;
    ui.onDialog = [&](QDialog &dialog) {
        auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("PrintLegend"));
        auto *tabs = dialog.findChild<QTabWidget *>();
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        if (!box || !tabs || !buttons)
            return int(QDialog::Rejected);
        dialog.resize(700, 600);
        dialog.show();
        PlanSession::settle();
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->widget(tab)->isAncestorOf(box))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        PlanSession::settle();
        boxEnabled = box->isEnabled() && box->isVisible();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        PlanSession::settle();
        dialog.hide();
        return dialog.result();
    };
    session.window().OnUpdateUIState();
    session.window().ui().action_File_PageSetup->trigger();
    PlanSession::settle();
    ui.onDialog = nullptr;
    EXPECT_TRUE(boxEnabled);

    const Printout printout = saveAsPdf(session, QStringLiteral("graph.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    expectBands(printout, documentName());
    const QString shown = session.project().GetResourceByNumber(1)->GetName();
    for (int page = 0; page < printout.pages.size(); ++page) {
        EXPECT_TRUE(printout.pages[page].contains(shown)) << "page " << page + 1 << ":\n" << printout.pages[page].toStdString();
        EXPECT_TRUE(printout.pages[page].contains(QStringLiteral("Overallocated:"))) << "page " << page + 1;
    }
}

TEST_F(Printouts, PrintingTheResourceGraphOfAPlanWithoutResourcesSaysSo) {
    generatePlan(session, 3, true);
    showView(session, ViewId::ResourseGraphGroup);
    ui.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    session.window().OnUpdateUIState();
    session.window().ui().action_File_Print->trigger();
    PlanSession::settle();
    QStringList said = ui.warnings;
    for (const CMessageBoxRequest &box : session.boxes.shown())
        said << box.text;
    EXPECT_TRUE(ui.dialogs.isEmpty()) << ui.dialogs.join('|').toStdString();
    EXPECT_EQ(said, QStringList{QStringLiteral("There is no data for you to print")});
}

TEST_F(Printouts, ReturnInThePreviewsPageBoxTurnsToThatPage) {
    typeSixRows();
    int pageCount = 0;
    int shownPage = -1;
    bool stayedOpen = false;
    ui.onDialog = [&](QDialog &dialog) {
        auto *preview = qobject_cast<CPrintPreviewDlgEx *>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        preview->show();
        QApplication::setActiveWindow(preview);
        PlanSession::settle();
        pageCount = preview->pageCount();
        QSpinBox *box = preview->ui().edPagesCount;
        box->setFocus();
        QWidget *typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, QString::number(pageCount));
        QTest::keyClick(typedInto, Qt::Key_Return);
        PlanSession::settle();
        stayedOpen = preview->isVisible();
        shownPage = preview->currentPage();
        preview->hide();
        return int(QDialog::Rejected);
    };
    session.window().OnUpdateUIState();
    session.window().ui().action_File_PrintPreview->trigger();
    PlanSession::settle();
    ASSERT_EQ(ui.dialogs, QStringList{QStringLiteral("dlgPrintPreview")});
    ASSERT_GE(pageCount, 2);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownPage, pageCount - 1);
}

namespace {
// The pages of a PDF as images at 72 dots per inch (a pixel a point); empty without pdftoppm.
QList<QImage> pdfPageImages(const QString &pdf, const QString &folder) {
    QList<QImage> images;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return images;
    const QString prefix = folder + QStringLiteral("/page");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, prefix});
    if (!process.waitForFinished(120000))
        return images;
    QStringList files = QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        images << QImage(QDir(folder).filePath(file));
    return images;
}

// The rows (or columns) of an image strip that hold ink: anything not near white.
int inkedPixels(const QImage &image, const QRect &strip) {
    int inked = 0;
    const QRect area = strip.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            inked += qGray(image.pixel(x, y)) < 230 ? 1 : 0;
    return inked;
}

// Ink of the chart's bars: the blue of the bodies and split marks, the yellow of progress bars,
// the green of the caps. Not the sheet's black text and green check marks, nor the pale blue of
// the non-working shading.
bool isBarInk(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const bool blue = b >= 180 && b - r >= 60 && std::abs(r - g) <= 24;
    const bool yellow = r >= 140 && g >= 140 && b <= 60 && std::abs(r - g) <= 40;
    const bool green = g >= 180 && g - r >= 80 && g - b >= 80;
    return blue || yellow || green;
}

// The chart's time-scale header on a page image: the rows in the page's top quarter that hold a run
// of the header cells' light grey, from the left of the leftmost run to the right of the rightmost.
// Its left and right are the chart frame's. Empty on a page without a chart.
QRect timeScaleHeader(const QImage &image) {
    constexpr QRgb kCellGrey = 0xffefefef;  // the time-scale cells' default fill
    constexpr int kShortestRun = 12;        // a cell's fill, not a text's grey edge
    QRect header;
    for (int y = 0; y < image.height() / 4; ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixel(x, y) == kCellGrey ? run + 1 : 0;
            if (run >= kShortestRun)
                header |= QRect(x - run + 1, y, run, 1);
        }
    }
    return header;
}

// The points of bar ink outside the chart's frame (left or right of the time-scale header), or on
// the header itself; bar ink on a page without a header is all outside.
QList<QPoint> barInkOutsideTheChart(const QImage &image) {
    constexpr int kEdge = 3;  // a bar's rounded end may blend into the frame's edge
    const QRect header = timeScaleHeader(image);
    QList<QPoint> outside;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!isBarInk(image.pixel(x, y)))
                continue;
            const bool beside = header.isEmpty() || x < header.left() - kEdge || x > header.right() + kEdge;
            const bool onHeader = !header.isEmpty() && header.contains(x, y);
            if (beside || onHeader)
                outside << QPoint(x, y);
        }
    return outside;
}
}  // namespace

TEST_F(Printouts, GanttOfTheTimephasedPlanIsCompactAndKeepsItsBarsOnThePage) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    const Printout printout = saveAsPdf(session, QStringLiteral("gantt-timephased.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    const QString pdf = session.dir.file(QStringLiteral("gantt-timephased.pdf"));
    // A few pages of bars are a small file: each bar drawn once, repeated fills one pattern.
    const qint64 size = QFileInfo(pdf).size();
    EXPECT_LT(size, 2 * 1024 * 1024) << size << " bytes for " << printout.pages.size() << " pages";
    EXPECT_LE(printout.pages.size(), 8);
    for (const QString &name : taskNames(session.project()))
        EXPECT_TRUE(printout.all().contains(name)) << name.toStdString();
    // Nothing is drawn in the page's margins (half an inch, 36 points, on every side): the chart's
    // bars, progress and split marks end at its frame.
    const QString folder = session.dir.file(QStringLiteral("gantt-pages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<QImage> images = pdfPageImages(pdf, folder);
    if (images.isEmpty())
        GTEST_SKIP() << "pdftoppm not installed";
    ASSERT_EQ(images.size(), printout.pages.size());
    constexpr int margin = 36 - 2;
    for (int page = 0; page < images.size(); ++page) {
        const QImage &image = images[page];
        const int w = image.width(), h = image.height();
        EXPECT_EQ(inkedPixels(image, QRect(w - margin, 0, margin, h)), 0) << "right margin of page " << page + 1;
        EXPECT_EQ(inkedPixels(image, QRect(0, 0, margin, h)), 0) << "left margin of page " << page + 1;
        EXPECT_EQ(inkedPixels(image, QRect(0, 0, w, margin)), 0) << "top margin of page " << page + 1;
        EXPECT_EQ(inkedPixels(image, QRect(0, h - margin, w, margin)), 0) << "bottom margin of page " << page + 1;
        // Nor outside the chart's frame: no bar runs past the chart's right edge, into the sheet on
        // its left or over the time-scale header.
        const QList<QPoint> stray = barInkOutsideTheChart(image);
        EXPECT_TRUE(stray.isEmpty()) << stray.size() << " points of bars outside the chart on page " << page + 1
                                     << ", the first at " << stray.value(0).x() << "," << stray.value(0).y()
                                     << "; the header spans " << timeScaleHeader(image).left() << ".."
                                     << timeScaleHeader(image).right();
    }
}

namespace {
// A word of a printed page and its box in points, as pdftotext -bbox reads it.
struct PrintedWord {
    QString text;
    QRectF box;
};

// A printed page: its size in points and its words.
struct PrintedPage {
    QSizeF size;
    QList<PrintedWord> words;
};

QList<PrintedPage> readWordBoxes(const QString &pdf) {
    QList<PrintedPage> pages;
    const QString html = runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    const QStringList parts = html.split(QStringLiteral("</page>"));
    for (const QString &part : parts) {
        const QRegularExpressionMatch size = page.match(part);
        if (!size.hasMatch())
            continue;
        PrintedPage printed;
        printed.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        for (const QRegularExpressionMatch &match : word.globalMatch(part))
            printed.words.append({match.captured(5), QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                                            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
        pages.append(printed);
    }
    return pages;
}

// Nothing of the printout lies past a page's edges: every word within the page, and no ink in its
// right margin (half an inch).
void expectEverythingOnItsPage(const QString &pdf, const QString &folder, int pageCount) {
    const QList<PrintedPage> pages = readWordBoxes(pdf);
    ASSERT_EQ(pages.size(), pageCount);
    for (int page = 0; page < pages.size(); ++page)
        for (const PrintedWord &word : pages[page].words)
            EXPECT_TRUE(word.box.left() >= 0 && word.box.right() <= pages[page].size.width())
                << "\"" << word.text.toStdString() << "\" from " << word.box.left() << " to " << word.box.right()
                << " on page " << page + 1 << ", " << pages[page].size.width() << " points wide";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<QImage> images = pdfPageImages(pdf, folder);
    if (images.isEmpty())
        return;  // without pdftoppm the words are what is checked
    ASSERT_EQ(images.size(), pageCount);
    constexpr int margin = 36 - 2;
    for (int page = 0; page < images.size(); ++page)
        EXPECT_EQ(inkedPixels(images[page], QRect(images[page].width() - margin, 0, margin, images[page].height())), 0)
            << "right margin of page " << page + 1;
}
}  // namespace

// The resource graph of the three-month plan printed with the page setup's defaults (no legend):
// the graph ends at the page's edge, and every page names the resource it shows.
TEST_F(Printouts, ResourceGraphPagesHoldTheGraphAndNameTheirResource) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    showView(session, ViewId::ResourseGraphGroup);
    const Printout printout = saveAsPdf(session, QStringLiteral("graph-pages.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    expectBands(printout, documentName());
    const QString shown = session.project().GetResourceByNumber(1)->GetName();
    for (int page = 0; page < printout.pages.size(); ++page)
        EXPECT_TRUE(printout.pages[page].contains(shown)) << "page " << page + 1 << ":\n"
                                                          << printout.pages[page].toStdString();
    expectEverythingOnItsPage(session.dir.file(QStringLiteral("graph-pages.pdf")),
                              session.dir.file(QStringLiteral("graph-images")), int(printout.pages.size()));
}

// The Gantt chart of the three-month plan: a page of chart holds a page's width of it (not half of
// one), and the labels beside the bars ("[50%]") are printed whole, none cut at a page's edge.
TEST_F(Printouts, GanttChartPagesTakeThePageWidthAndCutNoLabel) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    const QString pdf = session.dir.file(QStringLiteral("gantt-widths.pdf"));
    const Printout printout = saveAsPdf(session, QStringLiteral("gantt-widths.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    expectBands(printout, documentName());
    // The plan's labels name resources with their units.
    const QRegularExpression units(QStringLiteral("\\[\\d+%\\]"));
    EXPECT_TRUE(printout.all().contains(units)) << printout.all().toStdString();
    const QString folder = session.dir.file(QStringLiteral("gantt-width-images"));
    expectEverythingOnItsPage(pdf, folder, int(printout.pages.size()));
    // No label is cut in two: each page's label texts are whole ("[50%]", not "[5" and "0%]").
    const QRegularExpression piece(QStringLiteral("\\[\\d*$|^\\d*%?\\]"));
    for (const PrintedPage &page : readWordBoxes(pdf))
        for (const PrintedWord &word : page.words)
            EXPECT_FALSE(word.text.contains(piece)) << word.text.toStdString();
    const QList<QImage> images = pdfPageImages(pdf, folder);
    if (images.isEmpty())
        GTEST_SKIP() << "pdftoppm not installed";
    int chartPages = 0;
    for (int page = 0; page < images.size(); ++page) {
        const QRect header = timeScaleHeader(images[page]);
        const int printable = images[page].width() - 2 * 36;
        // A page of chart only: its header starts at the page's left margin.
        if (header.isEmpty() || header.left() > 36 + 4)
            continue;
        ++chartPages;
        EXPECT_GE(header.width(), printable * 3 / 4)
            << "page " << page + 1 << " shows " << header.width() << " of " << printable << " points of chart";
    }
    EXPECT_GT(chartPages, 0);
}

// The Gantt chart of the three-month plan: the time scale's week labels ("30, Nov, 08") are
// printed whole on every page, none cut at a page's right edge ("30," or "28, Dec"); a label that
// would not fit before the edge is printed whole on the next page.
TEST_F(Printouts, GanttTimeScaleLabelsArePrintedWholeOnEveryPage) {
    const QString plan = testDataDir() + kThreeMonthPlan;
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    ASSERT_TRUE(session.openImportedPlan(plan));
    const QString pdf = session.dir.file(QStringLiteral("gantt-scale.pdf"));
    const Printout printout = saveAsPdf(session, QStringLiteral("gantt-scale.pdf"), ui);
    ASSERT_FALSE(printout.pages.isEmpty());
    const QRegularExpression day(QStringLiteral("^\\d{1,2},$"));
    const QRegularExpression whole(QStringLiteral("^\\d{1,2}, [A-Z][a-z]{2}, \\d{2}$"));
    int labels = 0;
    const QList<PrintedPage> pages = readWordBoxes(pdf);
    const QString folder = session.dir.file(QStringLiteral("gantt-scale-images"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<QImage> images = pdfPageImages(pdf, folder);
    for (int page = 0; page < pages.size(); ++page) {
        // The chart's frame on the page (its time-scale header), else the printed area inside the
        // half-inch margins. Text the frame's clip cuts is still in the file: what matters is
        // whether all of a label lies inside the frame.
        double frameLeft = 36;
        double frameRight = pages[page].size.width() - 36;
        if (page < images.size() && !timeScaleHeader(images[page]).isEmpty()) {
            frameLeft = timeScaleHeader(images[page]).left();
            frameRight = timeScaleHeader(images[page]).right() + 1;
        }
        // The words of each printed line, left to right.
        QMap<int, QList<PrintedWord>> lines;
        for (const PrintedWord &word : pages[page].words)
            lines[int(std::lround(word.box.top()))].append(word);
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            QList<PrintedWord> &words = line.value();
            std::sort(words.begin(), words.end(),
                      [](const PrintedWord &a, const PrintedWord &b) { return a.box.left() < b.box.left(); });
            const bool weekTier = std::any_of(words.begin(), words.end(),
                                              [&](const PrintedWord &word) { return day.match(word.text).hasMatch(); });
            if (!weekTier)
                continue;
            // A label's words stand a space apart; labels stand further apart.
            QList<std::pair<QString, QRectF>> found;
            double right = -1e9;
            for (const PrintedWord &word : words) {
                if (found.isEmpty() || word.box.left() - right > word.box.height() / 2)
                    found.append({word.text, word.box});
                else
                    found.last() = {found.last().first + QLatin1Char(' ') + word.text, found.last().second.united(word.box)};
                right = word.box.right();
            }
            for (const auto &[text, box] : found) {
                ++labels;
                EXPECT_TRUE(whole.match(text).hasMatch()) << "\"" << text.toStdString() << "\" on page " << page + 1;
                EXPECT_LE(box.right(), frameRight + 0.5)
                    << "\"" << text.toStdString() << "\" runs to " << box.right() << " past the chart's edge at "
                    << frameRight << " on page " << page + 1;
                EXPECT_GE(box.left(), frameLeft - 0.5)
                    << "\"" << text.toStdString() << "\" starts at " << box.left() << " left of the chart's edge at "
                    << frameLeft << " on page " << page + 1;
            }
        }
    }
    EXPECT_GT(labels, 0) << printout.all().toStdString();
}
