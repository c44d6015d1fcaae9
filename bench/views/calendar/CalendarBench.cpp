// The calendar's model and delegate on large plans built in one bulk import: a rebuild of the
// per-day lists and levels at 10,000 and 100,000 tasks (every 50th a year long, the others one to
// ten days, starts spread over a year so that many overlap), the levels of 10,000 one-day tasks in
// one week, and the paint of 28 day cells of 30 levels. Goals: 100 ms and 1 s for the rebuilds,
// 50 ms for the week, 16 ms for the paint.

#include "LiveDocumentFixture.h"

#include "engine/IBulkImport.h"
#include "engine/IScheduleEngine.h"
#include "model/ITask.h"
#include "views/calendar/CalendarDelegat.h"
#include "views/calendar/CalendarModel.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace kvt::test;

namespace {

const QDateTime kStart(QDate(2027, 1, 4), QTime(9, 0), Qt::UTC);

// tasks of hours(i) working hours, starting no earlier than kStart plus startDay(i) days.
template <class Hours, class StartDay>
std::unique_ptr<LiveDocument> makePlan(int tasks, Hours hours, StartDay startDay) {
    auto doc = std::make_unique<LiveDocument>();
    IScheduleEngine &engine = doc->engine();
    {
        CBulkImportScope bulk(&engine);
        for (int i = 0; i < tasks; ++i) {
            const DBOID id = engine.addTask(-1)->GetID();
            engine.editTaskDuration(id, Duration(qint64(hours(i)) * 3600), false);
            engine.editTaskStartDate(id, kStart.addDays(startDay(i)));
        }
        bulk.commit();
    }
    engine.markProjectModified(true);
    doc->settle();
    return doc;
}

LiveDocument &spreadPlan(int tasks) {
    static std::map<int, std::unique_ptr<LiveDocument>> plans;
    auto &plan = plans[tasks];
    if (!plan)
        plan = makePlan(
            tasks, [](int i) { return i % 50 == 0 ? 8 * 260 : 8 * (1 + i % 10); },
            [](int i) { return (i * 7) % 365; });
    return *plan;
}

void BM_CalendarRebuild(benchmark::State &state) {
    LiveDocument &doc = spreadPlan(int(state.range(0)));
    CCalendarModel model(kStart.date(), nullptr, doc.document.get());
    for (auto _ : state)
        model.OnShowSummaryTask();
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_CalendarRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CalendarLevelsOfOneWeek(benchmark::State &state) {
    static std::unique_ptr<LiveDocument> doc =
        makePlan(10000, [](int i) { return 1 + i % 8; }, [](int i) { return i % 5; });
    CCalendarModel model(kStart.date(), nullptr, doc->document.get());
    for (auto _ : state)
        model.OnShowSummaryTask();
}
BENCHMARK(BM_CalendarLevelsOfOneWeek)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CalendarPaintFourWeeks(benchmark::State &state) {
    // 30 tasks of four weeks from the same Monday: every cell holds 30 levels.
    static std::unique_ptr<LiveDocument> doc = makePlan(30, [](int) { return 8 * 20; }, [](int) { return 0; });
    CCalendarModel model(kStart.date(), nullptr, doc->document.get());
    CCalendarDelegat delegate(doc->document.get(), nullptr);
    const int width = 150;
    const int height = 20 * 30 + 40;
    QImage image(7 * width, 4 * height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 7; ++column) {
                QStyleOptionViewItem option;
                option.rect = QRect(column * width, row * height, width, height);
                delegate.paint(&painter, option, model.index(row, column));
            }
    }
}
BENCHMARK(BM_CalendarPaintFourWeeks)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
