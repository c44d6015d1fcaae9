#include "plugins/sharing/ShareWorker.h"

#include "plugins/sharing/ShareServices.h"
#include "plugins/sharing/ShareText.h"

#include <QSet>

#include <exception>

namespace kvt::sharing {
namespace {

// The workers alive, touched only in the GUI thread.
QSet<ShareWorker *> &liveWorkers()
{
    static QSet<ShareWorker *> workers;
    return workers;
}

}  // namespace

ShareWorker::ShareWorker() : m_client(serviceClient())
{
    liveWorkers().insert(this);
}

void ShareWorker::abandon()
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // A run that ended before the connection was made: a second deleteLater is harmless.
    if (isFinished())
        deleteLater();
}

ShareWorker::~ShareWorker()
{
    wait();
    liveWorkers().remove(this);
}

void ShareWorker::run()
{
    try {
        work();
    } catch (const QString &message) {
        m_error = message.isEmpty() ? shareText("The sharing service call failed.") : message;
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        m_error = shareText("The sharing service call failed.");
    }
}

void ShareWorker::finishAll()
{
    const QSet<ShareWorker *> workers = liveWorkers();
    for (ShareWorker *worker : workers)
        worker->wait();
    for (ShareWorker *worker : workers)
        delete worker;
}

int ShareWorker::liveCount() { return int(liveWorkers().size()); }

}  // namespace kvt::sharing
