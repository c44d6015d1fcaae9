#include "fields/FieldNames.h"
#include "fields/KvtScripter.h"
#include "fields/ScriptFieldsDecoder.h"
#include "fields/ScriptFormula.h"

#include <benchmark/benchmark.h>

namespace {

class CSampleDecoder : public IKvtScriptFieldsDecoderIf {
public:
    QString decode(int) override { return QStringLiteral("28800"); }
    IConfig *getConfig() override { return nullptr; }
};

// 1,000 evaluations of a formula with a field reference and a catalogue function.
void BM_Evaluate1000(benchmark::State &state) {
    ScriptEngine::CKvtScripter &engine = ScriptEngine::CKvtScripter::instance();
    const CScriptFormula formula(QStringLiteral("IIf([Duration] / 3600 > 4, 'long', 'short')"));
    CSampleDecoder decoder;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(ScriptEngine::scriptResultText(formula.evaluate(&decoder), engine));
}
BENCHMARK(BM_Evaluate1000)->Unit(benchmark::kMillisecond);

}  // namespace
