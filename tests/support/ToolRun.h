#pragma once
// kvt-tool run as a process, as a user runs it: its exit code and both output streams. The test
// target names the built program in KVT_TOOL_PATH.

#include <QProcess>
#include <QString>
#include <QStringList>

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

inline ToolRun runTool(const QStringList &arguments, int timeoutMs = 120000) {
    QProcess process;
    process.start(QStringLiteral(KVT_TOOL_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(timeoutMs));
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace kvt::test
