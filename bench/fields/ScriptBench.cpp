#include "fields/FieldNames.h"
#include "fields/ScriptColumnEvaluator.h"
#include "fields/ScriptEngine.h"
#include "fields/ScriptWorkerClient.h"
#include "fields/ScriptWorkerProtocol.h"
#include "fields/ScriptFieldsDecoder.h"
#include "fields/ScriptFormula.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class CSampleDecoder : public IKvtScriptFieldsDecoderIf {
public:
    QString decode(int) override { return QStringLiteral("28800"); }
    IConfig *getConfig() override { return nullptr; }
};

// 1,000 evaluations of a formula with a field reference and a catalogue function.
void BM_Evaluate1000(benchmark::State &state) {
    const CScriptFormula formula(QStringLiteral("IIf([Duration] / 3600 > 4, 'long', 'short')"));
    CSampleDecoder decoder;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(formula.evaluate(&decoder));
}
BENCHMARK(BM_Evaluate1000)->Unit(benchmark::kMillisecond);

// The processor time this process's children (the formula worker) used so far.
double childrenCpuMs() {
    double total = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(QString::fromLatin1(pid.trimmed())));
            if (!pid.trimmed().isEmpty() && schedstat.open(QIODevice::ReadOnly))
                total += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;  // nanoseconds on a CPU
        }
    }
    return total;
}

// A sheet column with a formula over 10,000 tasks, in one request to the formula worker (goal:
// under 50 ms for all cells). "worker_cpu_ms" is the worker's processor time a column.
void BM_FormulaColumn10000(benchmark::State &state) {
    const CScriptFormula formula(QStringLiteral("IIf([Duration] - [Total Slack] > 4 * 3600, 'long', 'short')"));
    std::vector<CSampleDecoder> decoders(10000);
    std::vector<IKvtScriptFieldsDecoderIf *> objects;
    for (CSampleDecoder &decoder : decoders)
        objects.push_back(&decoder);
    benchmark::DoNotOptimize(formula.evaluateAll(objects));  // the worker is up and the formula compiled
    const double workerBefore = childrenCpuMs();
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.evaluateAll(objects));
    state.counters["worker_cpu_ms"] = (childrenCpuMs() - workerBefore) / double(state.iterations());
}
BENCHMARK(BM_FormulaColumn10000)->Unit(benchmark::kMillisecond);

// The parts of that request: the worker's evaluation alone (in this process), and the encoding
// and decoding of the request and of its results.
ScriptEngine::CScriptEvaluateRequest columnRequest() {
    ScriptEngine::CScriptEvaluateRequest request;
    request.text = QStringLiteral("IIf([Duration] - [Total Slack] > 4 * 3600, 'long', 'short')");
    request.references = {{4, 10, 0}, {17, 13, 1}};
    request.values = ScriptEngine::CScriptRowValues(2);
    for (int i = 0; i < 10000; ++i)
        request.values.appendRow({QVariant(28800.0), QVariant(3600.0 * (i % 3))});
    return request;
}

void BM_FormulaColumnEvaluation10000(benchmark::State &state) {
    ScriptEngine::CKvtScriptEngine engine;
    engine.setTimeLimit(ScriptEngine::CScriptWorkerClient::budget());
    ScriptEngine::CScriptColumnEvaluator evaluator(engine);
    const ScriptEngine::CScriptEvaluateRequest request = columnRequest();
    std::vector<ScriptEngine::CScriptResult> results;
    for (auto _ : state) {
        results.clear();
        evaluator.evaluate(request, [&](const ScriptEngine::CScriptResult &result) { results.push_back(result); });
    }
    if (results.size() != request.rows() || results[1].text != QLatin1String("long"))
        state.SkipWithError("wrong results");
}
BENCHMARK(BM_FormulaColumnEvaluation10000)->Unit(benchmark::kMillisecond);

void BM_FormulaColumnCoding10000(benchmark::State &state) {
    const ScriptEngine::CScriptEvaluateRequest request = columnRequest();
    const std::vector<ScriptEngine::CScriptResult> results(request.rows(), {ScriptEngine::CScriptResult::Value, QStringLiteral("short")});
    for (auto _ : state) {
        ScriptEngine::CScriptEvaluateRequest decoded;
        ScriptEngine::decodeEvaluateRequest(ScriptEngine::encodeEvaluateRequest(request, 0, request.rows()), decoded);
        std::vector<ScriptEngine::CScriptResult> back;
        ScriptEngine::decodeResults(ScriptEngine::encodeResults(results), back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_FormulaColumnCoding10000)->Unit(benchmark::kMillisecond);

}  // namespace
