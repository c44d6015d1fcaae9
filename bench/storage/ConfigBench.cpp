// Settings reads: the schedule reads settings per task, so one pass over a large project makes
// about a million GetProperty calls. Each benchmark iteration makes 1,000,000 of them.

#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/Currency.h"
#include "storage/SqlStorage.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCalls = 1000 * 1000;

// Keeps the benchmarks away from the user's own settings store.
void isolateSettings() {
    static QTemporaryDir dir;
    static const bool done = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        return true;
    }();
    (void)done;
}

struct Document {
    std::shared_ptr<CSqlStorage> storage = CHeapComObject<CSqlStorage>::Create(nullptr);
    std::shared_ptr<CConfig> config = CHeapComObject<CConfig>::Create();

    Document() {
        isolateSettings();
        storage->Open(QString());
        config->Load(storage.get());
        // A document with a realistic number of settings.
        for (int i = 0; i < 50; ++i)
            config->SetProperty(QStringLiteral("property_%1").arg(i), i);
    }
};

// GetProperty of one name: a cached document setting, or a global "@" setting read through the
// document as the engine reads "@hours_per_day".
void BM_GetProperty(benchmark::State &state, const char *name, int defaultValue) {
    Document doc;
    const QString property = QString::fromLatin1(name);
    const QVariant fallback(defaultValue);
    for (auto _ : state) {
        qlonglong sum = 0;
        for (int i = 0; i < kCalls; ++i)
            sum += doc.config->GetProperty(property, fallback).toLongLong();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK_CAPTURE(BM_GetProperty, document, "property_25", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetProperty, global, "@hours_per_day", 8)->Unit(benchmark::kMillisecond);

// Money formatting of one cost cell: two settings reads and the number text.
void BM_FormatCurrencyValue(benchmark::State &state) {
    Document doc;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(FormatCurrencyValue(doc.config.get(), i * 0.25));
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_FormatCurrencyValue)->Unit(benchmark::kMillisecond);

}  // namespace
