#pragma once
// Plans the benchmarks save once and open many times: a file of the given name in a folder that
// lives as long as the process, or in the folder KVT_BENCH_PLAN_DIR names, where a plan saved by an
// earlier run is used again (delete it when the saved format or the plan changes).

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace kvt::bench {

// The path of the plan called name; save(path) writes it the first time it is needed.
inline QString savedBenchPlan(const QString &name, const std::function<void(const QString &)> &save) {
    static QTemporaryDir dir;
    static const QString kept = qEnvironmentVariable("KVT_BENCH_PLAN_DIR");
    static QHash<QString, QString> paths;
    QString &path = paths[name];
    if (path.isEmpty()) {
        path = (kept.isEmpty() ? dir.path() : kept) + QLatin1Char('/') + name;
        if (!kept.isEmpty() && QFileInfo::exists(path))
            return path;
        save(path);
    }
    return path;
}

// The path of the text file called name; text() gives its contents (UTF-8) the first time.
inline QString savedBenchText(const QString &name, const std::function<QString()> &text) {
    return savedBenchPlan(name, [&text](const QString &path) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text().toUtf8());
    });
}

}  // namespace kvt::bench
