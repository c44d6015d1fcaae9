#pragma once
// A stand-in for the version service (or a proxy) on 127.0.0.1: it accepts connections on a
// thread of its own, records each request and answers with the text the test gave. Every wait is
// bounded; nothing outside this machine is contacted.

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kvt::test {

class StubHttpServer {
public:
    explicit StubHttpServer(QByteArray answer = QByteArray()) : m_answer(std::move(answer)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listen, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~StubHttpServer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_released = true;
        }
        m_changed.notify_all();
        m_thread.join();
        ::close(m_listen);
    }

    int port() const { return m_port; }
    QByteArray url(const char *path = "/Kavetra/Service/LiveUpdateService.asmx") const {
        return "http://127.0.0.1:" + QByteArray::number(m_port) + path;
    }
    void setAnswer(const QByteArray &answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = answer;
    }
    // Answers only after release(): the client waits on its socket meanwhile.
    void holdAnswers() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = false;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }
    QList<QByteArray> requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // True when a request arrived within the bound.
    bool waitForRequest(int count = 1) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_requests.size() >= count; });
    }
    // True when a held client closed its connection within the bound.
    bool waitForClientClosed() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_clientClosed; });
    }

private:
    static bool readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    QByteArray readRequest(int fd) {
        QByteArray data;
        char buffer[4096];
        for (int rounds = 0; rounds < 1000; ++rounds) {
            const qsizetype end = data.indexOf("\r\n\r\n");
            if (end >= 0) {
                qsizetype length = 0;
                for (const QByteArray &line : data.left(end).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (data.size() >= end + 4 + length)
                    return data;
            }
            if (!readable(fd, 5000))
                return data;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return data;
            data.append(buffer, n);
        }
        return data;
    }

    void serve() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stop)
                    return;
            }
            if (!readable(m_listen, 20))
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            const QByteArray request = readRequest(client);
            QByteArray answer;
            bool closedByClient = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_requests << request;
                m_changed.notify_all();
                // While held, watch the client: a shutdown on its side ends the wait.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!m_released && std::chrono::steady_clock::now() < until) {
                    lock.unlock();
                    char probe;
                    if (readable(client, 10) && ::recv(client, &probe, 1, MSG_PEEK) <= 0) {
                        closedByClient = true;
                        lock.lock();
                        break;
                    }
                    lock.lock();
                }
                if (closedByClient)
                    m_clientClosed = true;
                answer = m_answer;
            }
            m_changed.notify_all();
            if (!closedByClient) {
                qsizetype sent = 0;
                while (sent < answer.size()) {
                    const ssize_t n = ::send(client, answer.constData() + sent, answer.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += n;
                }
            }
            ::close(client);
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_answer;
    QList<QByteArray> m_requests;
    bool m_released = true;
    bool m_clientClosed = false;
    bool m_stop = false;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

// HTTP answers of the version service.
inline QByteArray httpAnswer(const QByteArray &body, const QByteArray &status = "200 OK") {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

inline QByteArray soap11Envelope(const QByteArray &body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

inline QByteArray versionResult(const QByteArray &inner) {
    return soap11Envelope("<CheckApplicationVersionResponse xmlns=\"http://update.kavetra.example/\">" + inner +
                          "</CheckApplicationVersionResponse>");
}

inline QByteArray offerAnswer(const QByteArray &path, const QByteArray &version) {
    return httpAnswer(versionResult("<CheckApplicationVersionResult><Path>" + path + "</Path><Version>" + version +
                                    "</Version></CheckApplicationVersionResult>"));
}

}  // namespace kvt::test
