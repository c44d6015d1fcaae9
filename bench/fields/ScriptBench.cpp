#include "fields/FieldNames.h"
#include "fields/ScriptFieldsDecoder.h"
#include "fields/ScriptFormula.h"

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

// A sheet column with a formula over 10,000 tasks, in one request to the formula worker (goal:
// under 50 ms for all cells).
void BM_FormulaColumn10000(benchmark::State &state) {
    const CScriptFormula formula(QStringLiteral("IIf([Duration] - [Total Slack] > 4 * 3600, 'long', 'short')"));
    std::vector<CSampleDecoder> decoders(10000);
    std::vector<IKvtScriptFieldsDecoderIf *> objects;
    for (CSampleDecoder &decoder : decoders)
        objects.push_back(&decoder);
    benchmark::DoNotOptimize(formula.evaluateAll(objects));  // the worker is up and the formula compiled
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.evaluateAll(objects));
}
BENCHMARK(BM_FormulaColumn10000)->Unit(benchmark::kMillisecond);

}  // namespace
