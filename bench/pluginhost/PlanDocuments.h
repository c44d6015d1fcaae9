#pragma once
// Documents of the project XML benchmarks: a new empty document, and a plan written by SQL,
// saved and opened again so that its model is loaded as from a file; a file written; and timed imports. Engine debug lines are
// silenced so that they do not weigh on the timings.

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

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

// Writes bytes to the file of that name in dir: its path.
inline QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the file");
    return path;
}

// Times the import of the file at path into a new document each iteration, as the window imports
// it (making and dropping the document is not timed): the lines of the last import's report.
inline qsizetype timeFileImport(benchmark::State &state, const QString &path) {
    qsizetype report = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = newDocument();
        state.ResumeTiming();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        tool.importFromFile(path);
        state.PauseTiming();
        report = tool.warnings().size();
        document.reset();
        state.ResumeTiming();
    }
    return report;
}

}  // namespace kvt::bench
