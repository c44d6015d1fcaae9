// The formula worker process: runs documents' formulas for the program, which talks to it over
// standard input and output (see ScriptWorkerProtocol.h). Each evaluation has a time budget
// (argument --budget-ms, default 50); the process limits its own address space to what it needs
// after start-up plus a formula's memory budget, and ends itself when an evaluation cannot be
// interrupted. Whatever a formula does, only this process suffers; the program starts a new one.

#include "fields/ScriptColumnEvaluator.h"
#include "fields/ScriptEngine.h"
#include "fields/ScriptWorkerProtocol.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace ScriptEngine;

namespace {

constexpr std::chrono::milliseconds kGrace{100};
constexpr int kStuckExitCode = 70;
constexpr quint32 kMaxFrame = 256u << 20;
constexpr rlim_t kMemoryBudget = 64u << 20;
constexpr rlim_t kEngineHeadroom = 96u << 20;  // the engine's collector and its chunks

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

bool readFully(int fd, char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got <= 0)
            return false;
        data += got;
        size -= std::size_t(got);
    }
    return true;
}

bool writeFully(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    std::size_t size = std::size_t(bytes.size());
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put <= 0)
            return false;
        data += put;
        size -= std::size_t(put);
    }
    return true;
}

bool readFrame(QByteArray &frame) {
    unsigned char header[4];
    if (!readFully(0, reinterpret_cast<char *>(header), 4))
        return false;
    const quint32 size = frameLength(header);
    if (size > kMaxFrame)
        return false;
    frame.resize(qsizetype(size));
    return readFully(0, frame.data(), size);
}

// The address space in use now.
rlim_t addressSpace() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readLine().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

void limitResources() {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlim_t used = addressSpace();
    if (kAddressSanitizer || used == 0)
        return;  // the sanitizer reserves far more address space than it uses
    const rlimit memory{used + kEngineHeadroom + kMemoryBudget, used + kEngineHeadroom + kMemoryBudget};
    ::setrlimit(RLIMIT_AS, &memory);
}

bool answerEvaluation(CScriptColumnEvaluator &evaluator, const QByteArray &frame) {
    CScriptEvaluateRequest request;
    if (!decodeEvaluateRequest(frame, request))
        return false;
    // Results go out whenever a little time has passed, so that the program keeps them when a
    // later row ends this process.
    std::vector<CScriptResult> pending;
    auto lastFlush = std::chrono::steady_clock::now();
    bool ok = true;
    const auto flush = [&] {
        ok = ok && writeFully(1, framed(encodeResults(pending)));
        pending.clear();
        lastFlush = std::chrono::steady_clock::now();
    };
    evaluator.evaluate(request, [&](const CScriptResult &result) {
        pending.push_back(result);
        if (std::chrono::steady_clock::now() - lastFlush >= std::chrono::milliseconds(2))
            flush();
    });
    if (!pending.empty() || request.values.empty())
        flush();
    return ok;
}

}  // namespace

int main(int argc, char **argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication application(argc, argv);
    long budget = 50;
    const QStringList arguments = application.arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--budget-ms"));
    if (option >= 0 && option + 1 < arguments.size())
        budget = qBound(1L, arguments.at(option + 1).toLong(), 60000L);

    CKvtScriptEngine engine;
    engine.setTimeLimit(std::chrono::milliseconds(budget));
    engine.setHardStop(kGrace, kStuckExitCode);
    CScriptColumnEvaluator evaluator(engine);
    limitResources();

    QByteArray frame;
    while (readFrame(frame)) {
        ScriptRequestKind kind{};
        if (!decodeRequestKind(frame, kind))
            return 2;
        if (kind == ScriptRequestKind::CheckSyntax) {
            QString text;
            if (!decodeSyntaxRequest(frame, text) || !writeFully(1, framed(encodeSyntaxResult(engine.checkSyntax(text)))))
                return 2;
        } else if (!answerEvaluation(evaluator, frame))
            return 2;
    }
    return 0;
}
