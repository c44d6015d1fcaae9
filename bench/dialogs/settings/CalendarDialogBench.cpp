// Change Working Time on a 100,000-task plan (tasks in a chain): ten edits of the standard
// calendar made through the dialog's tables, then OK or Cancel. The engine holds its reschedule
// while the dialog's macro is open, so each counts its change notices ("notices", one expected)
// besides its time. Also one repaint of the month view of a calendar with exceptions and work
// weeks.

#include "dialogs/settings/CalendarMainDialog.h"
#include "dialogs/settings/CalendarWidget.h"
#include "dialogs/settings/TableView.h"
#include "engine/Document.h"
#include "engine/ScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<CDocument> newDocument() {
    QStandardPaths::setTestModeEnabled(true);
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    return document;
}

// A saved plan of `tasks` one-day tasks in a chain.
QString savedChain(const QTemporaryDir &dir, int tasks) {
    auto document = newDocument();
    document->Open(QString());
    document->GetStorage()->ExecuteScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
        "SELECT i, 1, i - 1, 'Task ' || i, 'false', 'false' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) "
        "SELECT i - 1, i, i + 1, 1, 0 FROM n WHERE i < %1;")
                                              .arg(tasks + 1));
    const QString path = dir.filePath(QStringLiteral("chain.kvt"));
    document->Save(path);
    return path;
}

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Ten new exceptions typed into the exceptions table, then the button of the box.
void BM_EditCalendarTenEdits(benchmark::State &state, QDialogButtonBox::StandardButton close) {
    QTemporaryDir dir;
    auto document = newDocument();
    document->Open(savedChain(dir, int(state.range(0))));
    settle();
    auto *engine = static_cast<CScheduleEngine *>(document->GetScheduleEngine());
    int notices = 0;
    QObject::connect(engine, &CScheduleEngine::onProjectModified, [&notices] { ++notices; });
    int runs = 0;
    for (auto _ : state) {
        notices = 0;
        {
            CCalendarMainDialog dialog(document.get(), nullptr, true, DBOID());
            auto *table = dialog.findChild<CTableView *>(QStringLiteral("tableExceptions"));
            QAbstractItemModel *model = table->model();
            const int first = model->rowCount() - 30;
            for (int i = 0; i < 10; ++i)
                model->setData(model->index(first + i, 0), QStringLiteral("Closed %1").arg(i));
            dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(close)->click();
        }
        settle();
        ++runs;
    }
    state.counters["notices"] = double(notices);
    state.counters["runs"] = runs;
}
BENCHMARK_CAPTURE(BM_EditCalendarTenEdits, ok, QDialogButtonBox::Ok)
    ->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_EditCalendarTenEdits, cancel, QDialogButtonBox::Cancel)
    ->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One paint of the month view of a calendar with 200 exceptions and 50 work weeks.
void BM_MonthRepaint(benchmark::State &state) {
    auto document = newDocument();
    document->Open(QString());
    IProject *project = document->GetProject();
    ICalendar *calendar = project->GetCalendar(project->GetCalendarID());
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 200; ++i) {
        CalendarException e;
        e.name = QStringLiteral("Closed %1").arg(i);
        e.start = e.finish = today.addDays(3 * i - 300);
        e.setDayCalendar(DayCalendar{});
        calendar->addException(e);
    }
    DayCalendar fromBase;
    fromBase.useBase = true;
    for (int i = 0; i < 50; ++i) {
        WorkWeek w;
        w.name = QStringLiteral("Week %1").arg(i);
        w.start = today.addDays(14 * i - 350);
        w.finish = w.start.addDays(6);
        for (int d = 1; d <= 7; ++d)
            w.setDayCalendar(d, fromBase);
        calendar->addWorkWeek(w);
    }
    CCalendarMainDialog dialog(document.get(), nullptr, true, DBOID());
    auto *month = dialog.findChild<CCalendarWidget *>(QStringLiteral("calendarWidget"));
    month->resize(320, 200);
    QPixmap target(month->size());
    for (auto _ : state) {
        month->render(&target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_MonthRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
