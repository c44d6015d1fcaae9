/*
 * Serves canned HTTP on loopback so that a client can be tested against exact bytes, silence or a
 * very long answer. The constructor starts a thread that owns the server and its sockets, and
 * returns once the port is known. Each connection copies the current script when it is accepted,
 * collects one request, records it and then acts on that copy. The script and the recorded
 * requests are shared with the test's thread under m_mutex, and m_arrived wakes a waiting test.
 */
#include "tests/plugins/sharing/stub/ScriptedResponder.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>

namespace kvt::sharing::test {

namespace {
// True once data holds a whole request (head and Content-Length bytes of body).
bool complete(const QByteArray &data)
{
    // The request is whole at the end of the head, plus 4 bytes for the blank line, plus the body.
    // With the head ending at 100 and a Content-Length of 20, that is 124 bytes. Without the
    // header the length stays 0, so the head alone is enough.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    qsizetype length = 0;
    for (const QByteArray &line : data.left(end).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    return data.size() >= end + 4 + length;
}

QByteArray projectEntry(long long i)
{
    return "<ns1:ProjectBase><ns1:ID>00000000-0000-4000-8000-" + QByteArray::number(i).rightJustified(12, '0')
        + "</ns1:ID><ns1:Name>Project " + QByteArray::number(i)
        + "</ns1:Name><ns1:Type>KVT</ns1:Type><ns1:DateCreated>2024-01-02T03:04:05Z</ns1:DateCreated>"
          "<ns1:DateUpdated>2024-01-02T03:04:05Z</ns1:DateUpdated></ns1:ProjectBase>";
}
}  // namespace

QByteArray ns1Uri()
{
    return KVT_SHARING_NS1_URI;
}

QByteArray httpAnswer(const QByteArray &body, const QByteArray &status)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray envelope(const QByteArray &body, bool soap12)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"")
        + (soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/")
        + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
          " xmlns:ns1=\"" + ns1Uri() + "\" xmlns:ns2=\"" KVT_SHARING_NS2_URI "\"><SOAP-ENV:Body>" + body
        + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

ScriptedResponder::ScriptedResponder()
{
    // Captured by reference, which works because the constructor stays in wait() until the thread
    // has set it.
    std::promise<void> ready;
    m_thread = QThread::create([this, &ready] {
        // Created inside the thread so that its signals and sockets run on this thread's event
        // loop.
        QTcpServer server;
        server.setMaxPendingConnections(64);
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        int connections = 0;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server, &connections] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                if (++connections > maxConnections) {
                    socket->abort();
                    socket->deleteLater();
                    continue;
                }
                auto *buffer = new QByteArray;
                auto *sent = new long long(-1);  // stream position; -1 until the request is whole
                // Both allocations are shared by the lambdas below and live exactly as long as the
                // socket.
                QObject::connect(socket, &QObject::destroyed, [buffer, sent] {
                    delete buffer;
                    delete sent;
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
                // The time runs from accept and traffic does not extend it, so a long stream is
                // cut as well.
                QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
                const Script script = this->script();
                // The value of *sent drives the stream: 0 means the head is due, up to count it is
                // the next project, and count + 1 means finished. With count 2500 the chunks hold
                // 1000, 1000 and 500 projects, the last one with the closing tags.
                const auto feedStream = [this, socket, sent, count = script.count] {
                    // Keeps a few hundred kilobytes queued; the client's reading drains them.
                    while (socket->bytesToWrite() < 256 * 1024 && *sent <= count) {
                        QByteArray chunk;
                        if (*sent == 0) {
                            chunk = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n\r\n";
                            const QByteArray whole = envelope("<ns1:GetProjectsResponse><ns1:GetProjectsResult "
                                                              "xsi:type=\"ns1:GetProjectsResponse\"><ns1:Success>true"
                                                              "</ns1:Success><ns1:Projects>@</ns1:Projects>"
                                                              "</ns1:GetProjectsResult></ns1:GetProjectsResponse>");
                            // Only the part before the @ mark is sent here. The closing tags
                            // written after the last project must match what envelope() opens.
                            chunk += whole.left(whole.indexOf('@'));
                        }
                        for (int i = 0; i < 1000 && *sent < count; ++i)
                            chunk += projectEntry((*sent)++);
                        if (*sent >= count) {
                            chunk += "</ns1:Projects></ns1:GetProjectsResult></ns1:GetProjectsResponse>"
                                     "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
                            // Steps past count, so the loop ends and the closing tags go out once,
                            // even for a count of 0.
                            ++*sent;
                        }
                        m_streamed += chunk.size();
                        if (socket->write(chunk) < 0)
                            return;
                    }
                    // The head gives no Content-Length, so closing the connection is what ends the
                    // body for the client.
                    if (*sent > count && socket->bytesToWrite() == 0)
                        socket->disconnectFromHost();
                };
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, sent, script, feedStream] {
                    buffer->append(socket->readAll());
                    // One request per connection: later bytes are buffered but neither recorded
                    // nor answered.
                    if (*sent >= 0 || !complete(*buffer))
                        return;
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        // Recorded before the answer is written, so a client that has its answer
                        // can already find its request in requests().
                        m_requests << *buffer;
                    }
                    m_arrived.notify_all();
                    *sent = 0;
                    if (script.mode == Mode::Answer) {
                        socket->write(script.answer);
                        socket->disconnectFromHost();
                    } else if (script.mode == Mode::Stream) {
                        feedStream();
                    }
                });
                if (script.mode == Mode::Stream)
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feedStream);
            }
        });
        ready.set_value();
        QEventLoop loop;
        loop.exec();
    });
    m_thread->start();
    ready.get_future().wait();
}

ScriptedResponder::~ScriptedResponder()
{
    // The order matters: quit() ends the event loop, wait() lets the server and its sockets go,
    // and only then may the thread object be deleted.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

std::string ScriptedResponder::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/Service.asmx";
}

void ScriptedResponder::setAnswer(const QByteArray &answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = Script{Mode::Answer, answer, 0};
}

void ScriptedResponder::setSilent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = Script{Mode::Silent, {}, 0};
}

void ScriptedResponder::setProjectStream(long long count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = Script{Mode::Stream, {}, count};
}

ScriptedResponder::Script ScriptedResponder::script() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_script;
}

QList<QByteArray> ScriptedResponder::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

}  // namespace kvt::sharing::test

namespace kvt::sharing::test {

bool ScriptedResponder::waitForRequests(int count)
{
    // The count covers all requests since construction, not those since the last call. Waiting
    // releases the lock, so the server thread can record meanwhile.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::seconds(5), [&] { return m_requests.size() >= count; });
}

}  // namespace kvt::sharing::test
