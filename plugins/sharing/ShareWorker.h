#pragma once

// ShareWorker: a thread that makes one call of the sharing client for a dialog or an action. The
// dialog that started it reads its result when it finishes and then deletes it (deleteLater); a
// dialog that goes away first abandons it: the worker then deletes itself (in the GUI thread) when
// its run ends, so a dialog closed mid-call returns at once and the worker's result reaches
// nobody; the client's time-outs bound the run. Every worker takes its own reference to the client and its own copies of what it
// reads and writes. finishAll, called before the module goes away, waits for running workers and
// deletes the rest.

#include "plugins/sharing/IServiceClient.h"

#include <QString>
#include <QThread>

#include <memory>

namespace kvt::sharing {

class ShareWorker : public QThread {
public:
    ShareWorker();
    ~ShareWorker() override;

    // Empty after a call that succeeded; the failure's message otherwise.
    QString error() const { return m_error; }
    void clearError() { m_error.clear(); }
    // Nobody will read the result: the worker deletes itself once it has finished (at once when it
    // already has). GUI thread.
    void abandon();

    // Waits for every running worker and deletes every worker still alive (GUI thread).
    static void finishAll();
    // Workers alive now.
    static int liveCount();

protected:
    // The call itself; a thrown message becomes error().
    virtual void work() = 0;
    IServiceClient &client() const { return *m_client; }
    void setError(const QString &error) { m_error = error; }

private:
    void run() final;

    std::shared_ptr<IServiceClient> m_client;
    QString m_error;
};

}  // namespace kvt::sharing
