/*
 * Runs the formula worker as a child process on a socket pair and exchanges length-prefixed frames
 * with it, one request at a time. evaluate() first settles the rows already marked as over budget,
 * then passes the others to runRows(), which sends them and gathers answer frames. When sending or
 * receiving fails, stopWorker() ends the process, and the next ensureStarted() spawns a fresh one.
 * m_pid and m_socket are set and cleared together, while the marks in m_overBudget outlive any
 * single worker.
 */
#include "fields/ScriptWorkerClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace ScriptEngine {
namespace {

// Limit on the remembered over-budget keys; markOverBudget() drops them all when it is reached.
constexpr qsizetype kMaxMarks = 100000;
// How many rows go singly after a worker has died, before the remaining ones are sent as one batch
// again.
constexpr std::size_t kCarefulRows = 4096;
// 256 MiB. receive() refuses a longer announced length before it sets memory aside for it.
constexpr quint32 kMaxFrame = 256u << 20;
// How long the worker may stay silent before it counts as dead: it ends itself a little after
// the budget; this is the backstop for a worker that cannot.
constexpr std::chrono::milliseconds kSilence{2000};

// The environment variable comes first, then an executable beside the program, then the path set
// at build time. An empty result makes ensureStarted() fail.
QString workerPath() {
    const QString configured = qEnvironmentVariable("KVT_FORMULA_WORKER");
    if (!configured.isEmpty())
        return configured;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kvt_formula_worker");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef KVT_FORMULA_WORKER_BUILD_PATH
    return QStringLiteral(KVT_FORMULA_WORKER_BUILD_PATH);
#else
    return {};
#endif
}

// Covers what a result depends on besides the row's values. It is computed once per evaluate()
// call, so that rowKey() has only this digest and one row to hash.
QByteArray formulaKey(const CScriptEvaluateRequest &request) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << request.text << request.hasConfig << request.dateTimeFormat;
    for (const CScriptArgumentRef &ref : request.references)
        stream << qint32(ref.position) << qint32(ref.length) << qint32(ref.argument);
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray rowKey(const QByteArray &formula, const QVariantList &row) {
    QByteArray bytes = formula;
    // Append mode keeps the formula's digest in front of the row; the same values under another
    // formula get another key.
    QDataStream stream(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    stream << row;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

CScriptWorkerClient &CScriptWorkerClient::instance() {
    static CScriptWorkerClient client;
    return client;
}

CScriptWorkerClient::CScriptWorkerClient() = default;

CScriptWorkerClient::~CScriptWorkerClient() { stopWorker(); }

bool CScriptWorkerClient::ensureStarted() {
    // This tells only that a worker was started. One that has died since is noticed when send() or
    // receive() fails.
    if (m_pid > 0)
        return true;
    const QByteArray path = workerPath().toLocal8Bit();
    if (path.isEmpty())
        return false;
    int sockets[2];
    // Close-on-exec keeps the socket pair itself out of the child; only the copies made by dup2
    // below, its descriptors 0 and 1, stay open there. The worker therefore holds no copy of this
    // end and sees the end of input when it is closed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 0);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray budgetText = QByteArray::number(qint64(budget().count()));
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>("--budget-ms"),
                    const_cast<char *>(budgetText.constData()), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    // posix_spawn() returns the error number itself, 0 for success.
    if (spawned != 0) {
        ::close(sockets[0]);
        return false;
    }
    m_pid = pid;
    m_socket = sockets[0];
    ++m_starts;
    return true;
}

void CScriptWorkerClient::stopWorker() {
    if (m_socket >= 0)
        ::close(m_socket);  // a worker waiting for a request reads the end and exits
    // SIGKILL also ends a worker that is busy in a formula. waitpid() then collects it, so that no
    // zombie process is left, and is repeated when a signal interrupts it.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_socket = -1;
    m_pid = -1;
}

bool CScriptWorkerClient::send(const QByteArray &payload) {
    // The length, then the payload as it is (a column's request is large: no copy into a frame).
    const QByteArray header = frameHeader(payload.size());
    for (const QByteArray *part : {&header, &payload}) {
        const char *data = part->constData();
        std::size_t size = std::size_t(part->size());
        while (size > 0) {
            // MSG_NOSIGNAL makes writing to a dead worker an error instead of a SIGPIPE, which
            // would end the program. MSG_MORE announces that the payload follows the header.
            const ssize_t put = ::send(m_socket, data, size, MSG_NOSIGNAL | (part == &header ? MSG_MORE : 0));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            // send() may take only a part; the loop goes on with the rest.
            data += put;
            size -= std::size_t(put);
        }
    }
    return true;
}

bool CScriptWorkerClient::receive(QByteArray &frame) {
    // The silence limit starts anew with each wait, so a large frame may take longer in all as
    // long as bytes keep arriving.
    const auto readFully = [this](char *data, std::size_t size) {
        while (size > 0) {
            pollfd ready{m_socket, POLLIN, 0};
            const int polled = ::poll(&ready, 1, int(kSilence.count()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return false;
            const ssize_t got = ::recv(m_socket, data, size, 0);
            if (got < 0 && errno == EINTR)
                continue;
            // 0 means that the worker has closed its end.
            if (got <= 0)
                return false;
            data += got;
            size -= std::size_t(got);
        }
        return true;
    };
    unsigned char header[4];
    if (!readFully(reinterpret_cast<char *>(header), 4))
        return false;
    const quint32 size = frameLength(header);
    if (size > kMaxFrame)
        return false;
    frame.resize(qsizetype(size));
    return readFully(frame.data(), size);
}

bool CScriptWorkerClient::runRows(const CScriptEvaluateRequest &request, std::size_t first, std::size_t count,
                                  std::vector<CScriptResult> &results) {
    if (!ensureStarted())
        return false;
    if (!send(encodeEvaluateRequest(request, first, count))) {
        stopWorker();
        return false;
    }
    QByteArray frame;
    // The answers may come in several frames. An over-budget result counts as the last one, even
    // when fewer than count have arrived.
    while (results.size() < count && (results.empty() || results.back().kind != CScriptResult::OverBudget)) {
        if (!receive(frame) || !decodeResults(frame, results) || results.size() > count) {
            // decodeResults() may have added more than count results before the check; evaluate()
            // relies on getting no more than it asked for.
            results.resize(qMin(results.size(), count));
            stopWorker();
            return false;
        }
    }
    return true;
}

void CScriptWorkerClient::markOverBudget(const QByteArray &key) {
    if (m_overBudget.size() >= kMaxMarks)
        m_overBudget.clear();
    m_overBudget.insert(key);
}

std::vector<CScriptResult> CScriptWorkerClient::evaluate(const CScriptEvaluateRequest &request) {
    std::vector<CScriptResult> results(request.rows());
    const QByteArray formula = formulaKey(request);
    const auto keyOf = [&](std::size_t row) { return rowKey(formula, request.values.row(row)); };
    // The rows still to run, without those known to run over budget (all rows when none is).
    const bool filtering = !m_overBudget.isEmpty();
    CScriptEvaluateRequest filtered;
    std::vector<std::size_t> kept;
    if (filtering) {
        filtered.text = request.text;
        filtered.references = request.references;
        filtered.values = CScriptRowValues(request.argumentCount());
        filtered.hasConfig = request.hasConfig;
        filtered.dateTimeFormat = request.dateTimeFormat;
        for (std::size_t row = 0; row < request.rows(); ++row) {
            if (m_overBudget.contains(keyOf(row))) {
                results[row] = CScriptResult::overBudget();
                continue;
            }
            filtered.values.appendRows(request.values, row, 1);
            kept.push_back(row);
        }
    }
    const CScriptEvaluateRequest &work = filtering ? filtered : request;
    // Maps an index in work to the request's row: with row 2 of 0 to 4 already marked, kept is 0,
    // 1, 3, 4 and index 2 stands for row 3.
    const auto rowOf = [&](std::size_t index) { return filtering ? kept[index] : index; };
    // After a worker dies, rows go one by one until the row that ends it is found.
    std::size_t done = 0;
    // Counts down the rows still to be sent singly; at 0 all remaining rows go together.
    std::size_t careful = 0;
    bool stopped = false;
    // Example with 10 rows: the worker dies after 4 results, so done is 4 and careful 4096. Rows 4
    // and 5 then succeed alone, and row 6 ends the new worker: it is marked, and rows 7 to 9 get
    // the over-budget result without a mark.
    while (done < work.rows() && !stopped) {
        const std::size_t count = careful > 0 ? 1 : work.rows() - done;
        std::vector<CScriptResult> got;
        got.reserve(count);
        const bool alive = runRows(work, done, count, got);
        for (CScriptResult &result : got) {
            stopped = result.kind == CScriptResult::OverBudget;
            // The mark has to be set before done moves on, while it still names this row.
            if (stopped)
                markOverBudget(keyOf(rowOf(done)));
            results[rowOf(done++)] = std::move(result);
            if (stopped)
                break;
        }
        if (stopped)
            break;
        if (!alive) {
            // Sent alone, the row is taken as the cause of the failure; after a failed batch any
            // remaining row could be.
            if (careful > 0) {
                markOverBudget(keyOf(rowOf(done)));
                results[rowOf(done++)] = CScriptResult::overBudget();
                break;
            }
            careful = kCarefulRows;
        } else if (careful > 0)
            --careful;
    }
    for (; done < work.rows(); ++done)
        results[rowOf(done)] = CScriptResult::overBudget();
    return results;
}

CScriptSyntaxCheckResult CScriptWorkerClient::checkSyntax(const QString &text) {
    CScriptSyntaxCheckResult result;
    QByteArray frame;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureStarted())
            break;
        if (send(encodeSyntaxRequest(text)) && receive(frame) && decodeSyntaxResult(frame, result))
            return result;
        stopWorker();
        // A worker that died before the request is started again once; one that the text itself
        // ended does the same again, and the text is reported as not checkable.
    }
    // A failed decodeSyntaxResult() may already have written the message, so the result is reset
    // first.
    result = {};
    result.state = CScriptSyntaxCheckResult::Error;
    result.errorMessage = QCoreApplication::translate("CKvtScriptEngine", "The formula could not be checked");
    return result;
}

}  // namespace ScriptEngine
