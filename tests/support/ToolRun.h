#pragma once
// kvt-tool run as a process, as a user runs it: its exit code and both output streams. The test
// target names the built program in KVT_TOOL_PATH.

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <utility>

#include <gtest/gtest.h>

namespace kvt::test {

struct ToolRun {
    int exitCode = -1;  // -1 when the process did not end normally
    QString out, err;

    // The lines the run printed as warnings (an import's report), without their "warning: ".
    QStringList warnings() const {
        QStringList lines;
        for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("warning: ")))
                lines << line.mid(9);
        return lines;
    }
};

// What a run is given beyond its arguments: a limit on the size of the files it writes (ulimit -f;
// 0 for none) and environment variables set or replaced ("NAME", "value").
struct ToolSetting {
    rlim_t fileSizeLimit = 0;
    QList<std::pair<QString, QString>> environment;
};

inline ToolRun runTool(const QStringList &arguments, const ToolSetting &setting, int timeoutMs = 120000) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : setting.environment)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    if (const rlim_t bytes = setting.fileSizeLimit)
        process.setChildProcessModifier([bytes] {
            rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QStringLiteral(KVT_TOOL_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(timeoutMs));
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline ToolRun runTool(const QStringList &arguments, int timeoutMs = 120000) { return runTool(arguments, ToolSetting{}, timeoutMs); }

}  // namespace kvt::test
