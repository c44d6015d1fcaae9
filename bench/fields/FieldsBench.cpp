// What sorting a task sheet costs: the texts of 30 columns over 10,000 tasks; and 1,000,000
// duration texts read.

#include "FieldFakes.h"

#include "fields/DurationParser.h"
#include "fields/TaskFieldText.h"
#include "model/Project.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kvt::test;

namespace {

// Measures the text work behind a task sheet: producing cell texts from tasks, reading durations
// from text and writing them back as text. The column benchmark runs on a sheet of fake tasks
// built in memory before timing starts, and asks for the texts column by column, as a sort would.
// The two duration benchmarks need no sheet and exercise the parser class alone, once in each
// direction.
constexpr int kTasks = 10000;
const int kColumns[] = {1,    3,    4,    5,    6,    7,    8,    12,   17,   18,   19,   22,   23,   24,   25,
                        26,   4098, 4099, 4100, 4102, 4106, 4107, 4108, 4111, 4117, 4133, 4136, 4137, 4139, 4142};

// The document points at the project and config beside it, and tasks point into links, so a Sheet
// must stay where it was built and not be copied.
struct Sheet {
    CProject project{nullptr};
    CMapConfig config;
    CFakeDocument document;
    std::vector<TaskLink> links;

    Sheet() {
        document.project = &project;
        document.config = &config;
        // Sized once up front: tasks keep the addresses of these elements, and a vector that grew
        // later would move them.
        links.resize(kTasks);
        const QDateTime base(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        for (int i = 0; i < kTasks; ++i) {
            auto *task = new CFieldTask;
            task->id = DBOID(i + 1);
            task->number = i;
            task->name = QStringLiteral("Task number %1").arg(i);
            task->cost = 100.0 * (i % 37);
            task->remainingCost = 50.0 * (i % 11);
            task->work = Duration(3600LL * (i % 80));
            task->actualWork = Duration(1800LL * (i % 13));
            task->duration = Duration(28800LL * (1 + i % 20));
            task->start = base.addSecs(3600LL * i);
            task->finish = base.addSecs(3600LL * i + 86400);
            // Tasks with an even i get an invalid date, so the sheet holds both filled and missing
            // baseline starts.
            task->baselineStart = i % 2 ? base : QDateTime();
            task->totalSlack = Duration(-3600LL * (i % 3));
            // Task i has id i + 1, so i = 2 links id 2 to id 3 with a lag of 7200. The first two
            // tasks have no predecessor, and links 0 and 1 stay unused.
            if (i > 1) {
                links[i].PredecessorID = DBOID(i);
                links[i].SuccessorID = DBOID(i + 1);
                links[i].Lag = 3600 * (i % 5);
                task->predecessors = {&links[i]};
            }
            project.tasks().add(task);
        }
    }
};

void BM_SheetColumnTexts(benchmark::State &state) {
    Sheet sheet;
    const QList<ITask *> &tasks = sheet.project.GetTasksList();
    const QVariant sumCosts(true), none;
    for (auto _ : state) {
        for (int column : kColumns) {
            // Of the listed columns, 4 to 8 fall in this range and are given the true flag; the
            // others get an empty variant.
            const bool cost = column >= 4 && column <= 11;
            for (ITask *task : tasks)
                benchmark::DoNotOptimize(taskFieldText(column, task, &sheet.document, true, cost ? &sumCosts : &none, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kColumns) * kTasks);
}
BENCHMARK(BM_SheetColumnTexts)->Unit(benchmark::kMillisecond);

void BM_DurationParses(benchmark::State &state) {
    const QString texts[] = {QStringLiteral("5d"),      QStringLiteral("1.5 days"), QStringLiteral("5 Day(s)?"),
                             QStringLiteral("40 Hr(s)"), QStringLiteral("3 wks"),    QStringLiteral("abc"),
                             QStringLiteral("12"),       QStringLiteral("2.25 Mon(s)")};
    // One parser is reused for all the texts, so its construction is not timed. Each of the eight
    // texts is read 125,000 times per iteration.
    CBaseDurationParser parser(QString(), false, DurationType(EDurationType::Day));
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(parser.parse(texts[i % std::size(texts)]));
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_DurationParses)->Unit(benchmark::kMillisecond);

// Builds a new parser for each value, so construction is part of the time. In steps of 1000 only
// every 18th value is a multiple of 3600 (i = 18 gives 18,000), so most are not whole hours.
void BM_DurationTexts(benchmark::State &state) {
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(
                CBaseDurationParser(Duration(1000LL * i), DurationType(EDurationType::None), false).toString());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DurationTexts)->Unit(benchmark::kMillisecond);

}  // namespace
