#include "ui/WatchedFileOpener.h"

#include "ui/ExceptionReport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace {

int running = 0;

// The desktop's opener program, empty where there is none to watch.
QString openerProgram() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    return QString();
#endif
}

// Called when the opener ended or could not start: frees the process and, once the signal has
// returned, tells the caller when the opener failed. Only the first call of an opener counts.
void answer(QProcess *process, bool *answered, bool succeeded, const std::function<void()> &failed) {
    if (*answered)
        return;
    *answered = true;
    process->deleteLater();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [succeeded, failed] {
            --running;
            if (!succeeded && failed)
                runReportingExceptions(failed);
        },
        Qt::QueuedConnection);
}

}  // namespace

void openLocalFileWatched(const QString &path, std::function<void()> failed) {
    const QString program = openerProgram();
    if (program.isEmpty() || !QCoreApplication::instance()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) && failed)
            failed();
        return;
    }
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto answered = std::make_shared<bool>(false);
    QObject::connect(process, &QProcess::finished, process,
                     [process, answered, failed](int exitCode, QProcess::ExitStatus status) {
                         answer(process, answered.get(), status == QProcess::NormalExit && exitCode == 0, failed);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answered, failed](QProcess::ProcessError error) {
                         // A crash is answered by finished; other errors leave the opener running.
                         if (error == QProcess::FailedToStart)
                             answer(process, answered.get(), false, failed);
                     });
    ++running;
    process->start();
}

int runningWatchedFileOpeners() {
    return running;
}
