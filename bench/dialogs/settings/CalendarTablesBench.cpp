// The calendar tables of a new document whose standard calendar holds 1,000 single-date
// exceptions and 200 one-week work weeks: both models set up and every cell read (display,
// edit and flags), and one rename of an exception and of a work week, each stored as one undo
// step.

#include "dialogs/settings/ExceptionsModel.h"
#include "dialogs/settings/WorkWeeksModel.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "storage/ComObject.h"

#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

struct BigCalendar {
    std::shared_ptr<CDocument> document;
    IProject *project = nullptr;
    ICalendar *calendar = nullptr;

    BigCalendar() {
        QStandardPaths::setTestModeEnabled(true);
        document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        document->Open(QString());
        project = document->GetScheduleEngine()->getProject();
        calendar = project->GetCalendar(project->GetCalendarID());
        DayCalendar off;
        for (int i = 0; i < 1000; ++i) {
            CalendarException e;
            e.name = QStringLiteral("Closed %1").arg(i);
            e.start = e.finish = QDate(2030, 1, 1).addDays(2 * i);
            e.setDayCalendar(off);
            calendar->addException(e);
        }
        DayCalendar shortDay;
        shortDay.shifts.append(TimeShift(QTime(8, 0), QTime(12, 0)));
        for (int i = 0; i < 200; ++i) {
            WorkWeek w;
            w.name = QStringLiteral("Week %1").arg(i);
            w.start = QDate(2040, 1, 1).addDays(14 * i);
            w.finish = w.start.addDays(6);
            for (int d = 1; d <= 7; ++d)
                w.setDayCalendar(d, shortDay);
            calendar->addWorkWeek(w);
        }
    }
};

BigCalendar &bigCalendar() {
    static BigCalendar calendar;
    return calendar;
}

void sweep(const QAbstractItemModel &model, benchmark::State &state) {
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            benchmark::DoNotOptimize(model.data(index, Qt::DisplayRole));
            benchmark::DoNotOptimize(model.data(index, Qt::EditRole));
            benchmark::DoNotOptimize(model.flags(index));
        }
    state.counters["rows"] = model.rowCount();
}

void BM_ExceptionsTableLoadAndSweep(benchmark::State &state) {
    BigCalendar &big = bigCalendar();
    for (auto _ : state) {
        CExceptionsModel model;
        model.setCalendar(big.project, big.calendar->getID());
        sweep(model, state);
    }
}
BENCHMARK(BM_ExceptionsTableLoadAndSweep)->Unit(benchmark::kMillisecond);

void BM_WorkWeeksTableLoadAndSweep(benchmark::State &state) {
    BigCalendar &big = bigCalendar();
    for (auto _ : state) {
        CWorkWeeksModel model;
        model.setCalendar(big.project, big.calendar->getID());
        sweep(model, state);
    }
}
BENCHMARK(BM_WorkWeeksTableLoadAndSweep)->Unit(benchmark::kMillisecond);

void BM_ExceptionRename(benchmark::State &state) {
    BigCalendar &big = bigCalendar();
    CExceptionsModel model;
    model.setCalendar(big.project, big.calendar->getID());
    int n = 0;
    for (auto _ : state)
        model.setData(model.index(500, 0), QStringLiteral("Renamed %1").arg(n++));
}
BENCHMARK(BM_ExceptionRename)->Unit(benchmark::kMillisecond);

void BM_WorkWeekRename(benchmark::State &state) {
    BigCalendar &big = bigCalendar();
    CWorkWeeksModel model;
    model.setCalendar(big.project, big.calendar->getID());
    int n = 0;
    for (auto _ : state)
        model.setData(model.index(100, 0), QStringLiteral("Renamed %1").arg(n++));
}
BENCHMARK(BM_WorkWeekRename)->Unit(benchmark::kMillisecond);

} // namespace
