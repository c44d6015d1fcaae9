// Project XML of a large plan: 5,000 tasks (100 summaries of 49 tasks each), 5,000 links and
// three base calendars with 50 exceptions each. Export writes the whole document as text; import
// reads that text into a new document (the new document itself is not timed).

#include "PlanDocuments.h"
#include "bench/support/LayeredPlan.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "pluginhost/XmlSourceText.h"
#include "sdk/XmlNode.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using kvt::bench::newDocument;
using kvt::bench::reopenedPlan;

// KVT_BENCH_TASKS sets a smaller plan (e.g. 1000) to see how the time grows with its size.
const int kTasks = [] {
    const int wanted = qEnvironmentVariableIntValue("KVT_BENCH_TASKS");
    return wanted > 0 ? wanted : 5000;
}();
constexpr int kGroup = 50;  // one summary, then 49 tasks under it

QString planSql() {
    QStringList tasks;
    QStringList assignments;
    QStringList phases;
    QStringList links;
    for (int number = 1; number <= kTasks; ++number) {
        const int id = number + 1;
        const bool summary = (number - 1) % kGroup == 0;
        const int parent = summary ? 1 : id - ((number - 1) % kGroup);
        tasks << QStringLiteral("(%1, %2, %3, 'Task %3 & co', 3, '2031-01-06T09:00:00', 'false', 'false')")
                     .arg(id)
                     .arg(parent)
                     .arg(number);
        if (summary)
            continue;
        assignments << QStringLiteral("(%1, %1, 1, 1, 100)").arg(id);
        phases << QStringLiteral("(%1, %1, 2, 28800, 28800, 1)").arg(id);
    }
    int link = 0;
    // Chains inside each group, then a start-to-start link two tasks ahead until 5,000.
    for (int number = 2; number < kTasks && link < kTasks; ++number) {
        if ((number - 1) % kGroup != 0 && number % kGroup != 0)
            links << QStringLiteral("(%1, %2, %3, 1, 0)").arg(++link).arg(number + 1).arg(number + 2);
    }
    for (int number = 2; link < kTasks && number + 2 <= kTasks; number += 3) {
        if ((number - 1) % kGroup != 0 && (number + 1) % kGroup > 2)
            links << QStringLiteral("(%1, %2, %3, 2, 3600)").arg(++link).arg(number + 1).arg(number + 3);
    }
    QStringList exceptions;
    QStringList days;
    int exception = 1000;
    for (int calendar : {1, 4, 5}) {
        for (int i = 0; i < 50; ++i, ++exception) {
            const QString date = QDate(2031, 1, 1).addDays(7 * i + calendar).toString(Qt::ISODate);
            exceptions << QStringLiteral("(%1, %2, 'Holiday %3', '%4', '%4', 1, 1)").arg(exception).arg(calendar).arg(i).arg(date);
            days << QStringLiteral("(%1, NULL, 'false', %2, NULL)").arg(exception + 100000).arg(exception);
        }
    }
    return QStringLiteral(
               "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Constraint_Type, Constraint_Date, "
               "Estimated_Flag, Milestone_Flag) VALUES %1;"
               "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES %2;"
               "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units) VALUES %3;"
               "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES %4;"
               "INSERT INTO Calendar_Exceptions (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish, "
               "Occurrences, Type) VALUES %5;"
               "INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Calendar_Exception_ID, Day_Number) VALUES %6;")
        .arg(tasks.join(QLatin1Char(',')), assignments.join(QLatin1Char(',')), phases.join(QLatin1Char(',')),
             links.join(QLatin1Char(',')), exceptions.join(QLatin1Char(',')), days.join(QLatin1Char(',')));
}

// The plan, saved and opened again so the model is loaded as from a file.
std::shared_ptr<CBaseDocument> &plan() {
    static QTemporaryDir dir;
    static std::shared_ptr<CBaseDocument> document = reopenedPlan(dir, planSql());
    return document;
}

void BM_ExportProjectXml(benchmark::State &state) {
    IScheduleEngine *engine = plan()->GetScheduleEngine();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString text = IETool::ProjectXmlTool(engine, nullptr).exportToText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = double(bytes);
}
BENCHMARK(BM_ExportProjectXml)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportProjectXml(benchmark::State &state) {
    kvt::bench::timeImport(state, IETool::ProjectXmlTool(plan()->GetScheduleEngine(), nullptr).exportToText());
}
BENCHMARK(BM_ImportProjectXml)->Unit(benchmark::kMillisecond)->Iterations(2);

QString oneTask(const QString &name, const QString &between) {
    return QStringLiteral("<?xml version=\"1.0\"?><Project><Tasks>%2<Task><UID>1</UID><ID>1</ID><Name>%1</Name>"
                          "</Task></Tasks></Project>")
        .arg(name, between);
}

// n comments before the task; run at two counts to show the growth.
void BM_ImportComments(benchmark::State &state) {
    kvt::bench::timeImport(state, oneTask(QStringLiteral("T"), QStringLiteral("<!-- c -->").repeated(int(state.range(0)))));
}
BENCHMARK(BM_ImportComments)->Arg(150000)->Arg(600000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A task name of n MB, half of it "&amp;" references.
void BM_ImportLongName(benchmark::State &state) {
    const int pieces = int((state.range(0) << 20) / 10);
    kvt::bench::timeImport(state, oneTask(QStringLiteral("&amp;abcde").repeated(pieces), QString()));
}
BENCHMARK(BM_ImportLongName)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);

// The up-front decoding, well-formedness check and rewriting of the same document alone.
void BM_PrepareLongName(benchmark::State &state) {
    const int pieces = int((state.range(0) << 20) / 10);
    const QByteArray bytes = oneTask(QStringLiteral("&amp;abcde").repeated(pieces), QString()).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(IETool::XmlSourceText::prepare(bytes));
}
BENCHMARK(BM_PrepareLongName)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

// A generated plan file of 100,000 tasks (40 MB) read into the element tree: the bytes read,
// checked and copied into the tree's storage beside the well-formedness scan (0), or read into the
// storage and parsed there in the pass that proves them well-formed (1). The tree is torn down
// inside the time as well.
void BM_ReadPlanFile(benchmark::State &state) {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("plan.xml"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(kvt::bench::LayeredPlan(100000).projectXml().toUtf8());
        return file;
    }();
    const bool inPlace = state.range(0) == 1;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the plan file could not be written");
            return;
        }
        CXmlNode top;
        bool read = false;
        if (inPlace) {
            read = IETool::XmlSourceText::parseInPlace(file, top);
        } else {
            const auto parse = [&top](const QByteArray &markup) { top.setXml(markup.constData(), unsigned(markup.size())); };
            read = IETool::XmlSourceText::prepare(file.readAll(), parse).parsed;
        }
        if (!read) {
            state.SkipWithError("the plan was not read the quick way");
            return;
        }
        benchmark::DoNotOptimize(top.childCount());
    }
}
BENCHMARK(BM_ReadPlanFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
