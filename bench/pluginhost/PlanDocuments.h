#pragma once
// Documents of the project XML benchmarks: a new empty document, and a plan written by SQL,
// saved and opened again so that its model is loaded as from a file; and a timed import. Engine debug lines are
// silenced so that they do not weigh on the timings.

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace kvt::bench {

inline std::shared_ptr<CBaseDocument> newDocument() {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    return document;
}

// The plan of sql in a document of its own folder (kept by the caller with the document).
inline std::shared_ptr<CBaseDocument> reopenedPlan(const QTemporaryDir &dir, const QString &sql) {
    const QString path = dir.filePath(QStringLiteral("plan.kvt"));
    {
        auto fresh = newDocument();
        fresh->GetStorage()->ExecuteScript(sql);
        fresh->Save(path);
    }
    auto opened = CHeapComObject<CBaseDocument>::Create();
    opened->Initialize();
    opened->Open(path);
    return opened;
}

// Times the import of text into a new document each iteration (making and dropping the
// document is not timed).
inline void timeImport(benchmark::State &state, const QString &text) {
    for (auto _ : state) {
        state.PauseTiming();
        auto document = newDocument();
        state.ResumeTiming();
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(text);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

}  // namespace kvt::bench
