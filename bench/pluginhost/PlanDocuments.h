#pragma once
// Documents of the project XML benchmarks: a new empty document, and a plan written by SQL,
// saved and opened again so that its model is loaded as from a file. Engine debug lines are
// silenced so that they do not weigh on the timings.

#include "engine/Document.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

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

}  // namespace kvt::bench
