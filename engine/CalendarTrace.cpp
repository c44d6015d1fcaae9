#include "engine/CalendarTrace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <exception>

namespace CalendarTrace {

QString logFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/logs");
}

QString logFilePath(const QDate &day)
{
    const QString folder = logFolder();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/log%1_").arg(1) + day.toString(QStringLiteral("yyyy.MM.dd")) +
           QStringLiteral(".log");
}

namespace {

QByteArray traceLine(const QString &message)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    return (program + QLatin1Char('#') + time + QLatin1Char('>') + message + QLatin1Char('\n')).toLocal8Bit();
}

void appendToFile(const QByteArray &line)
{
    const QString folder = logFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))  // no writable location for this user
        return;
    QLockFile lock(folder + QStringLiteral("/log1.lock"));
    if (!lock.lock())  // waits as long as another process writes
        return;
    QFile file(logFilePath(QDate::currentDate()));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}

} // namespace

void write(const QString &message)
{
    try {
        // Only to the log file: standard output belongs to the program's own output.
        appendToFile(traceLine(message));
    } catch (const std::exception &) {
        // A trace line is never worth failing the edit it describes.
    }
}

} // namespace CalendarTrace
