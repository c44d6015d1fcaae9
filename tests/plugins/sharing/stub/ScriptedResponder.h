#pragma once

// A scripted HTTP responder on 127.0.0.1 (QTcpServer on a thread of its own): it records each
// request and answers with the bytes the test set, answers nothing at all, or streams a project
// list of any length that it generates as the client reads. Bounded: at most maxConnections
// connections, a silent connection is dropped after 10 s, and the destructor stops the thread.

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

class QThread;

namespace kvt::sharing::test {

class ScriptedResponder {
public:
    static constexpr int maxConnections = 2000;

    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder &) = delete;
    ScriptedResponder &operator=(const ScriptedResponder &) = delete;

    std::string endpoint() const;
    int port() const { return m_port; }

    // The whole HTTP answer (status line, headers, body).
    void setAnswer(const QByteArray &answer);
    // Reads requests and never answers.
    void setSilent();
    // A GetProjects answer with this many projects, made as the client reads it.
    void setProjectStream(long long count);

    QList<QByteArray> requests() const;
    // True once count requests have arrived (waits at most 5 s).
    bool waitForRequests(int count);
    // Bytes of the project stream that reached the socket.
    long long streamedBytes() const { return m_streamed; }

private:
    enum class Mode { Answer, Silent, Stream };
    struct Script {
        Mode mode = Mode::Answer;
        QByteArray answer;
        long long count = 0;
    };
    Script script() const;
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    Script m_script;
    QList<QByteArray> m_requests;
    QThread *m_thread = nullptr;
    std::atomic<int> m_port{0};
    std::atomic<long long> m_streamed{0};
};

// An HTTP answer with a body.
QByteArray httpAnswer(const QByteArray &body, const QByteArray &status = "200 OK");
// A SOAP 1.1 (or 1.2) envelope declaring SOAP-ENV, xsi, xsd, ns1 and ns2 around body.
QByteArray envelope(const QByteArray &body, bool soap12 = false);
// The deployment's service namespace URI.
QByteArray ns1Uri();

}  // namespace kvt::sharing::test
