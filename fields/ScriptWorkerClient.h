#pragma once
// CScriptWorkerClient: the program's side of the formula worker process. Documents' formulas are
// evaluated there, never in the program, so that no formula can crash the program, hold it up or
// use its memory: each evaluation has a time budget (budget()) and the worker a memory limit; a
// worker that dies or stops answering is killed and a new one started on the next request.
//
// A formula that exceeds its budget for some field values shows "#Error" for them and is not run
// again with the same formula text and values; the remaining rows of that request show "#Error"
// too (they are asked again next time). The worker is started on first use and ends with this
// object. One thread only (the GUI thread).

#include "fields/ScriptWorkerProtocol.h"

#include <QByteArray>
#include <QSet>

#include <chrono>
#include <sys/types.h>

namespace ScriptEngine {

class CScriptWorkerClient {
public:
    static CScriptWorkerClient &instance();

    CScriptWorkerClient();
    ~CScriptWorkerClient();
    CScriptWorkerClient(const CScriptWorkerClient &) = delete;
    CScriptWorkerClient &operator=(const CScriptWorkerClient &) = delete;

    // One result per row of the request, in order.
    std::vector<CScriptResult> evaluate(const CScriptEvaluateRequest &request);
    // The engine's syntax check of the text; an error when the worker cannot check it.
    CScriptSyntaxCheckResult checkSyntax(const QString &text);

    static std::chrono::milliseconds budget() { return std::chrono::milliseconds(50); }
    // How many worker processes were started so far.
    int workerStarts() const { return m_starts; }

private:
    bool ensureStarted();
    void stopWorker();
    bool send(const QByteArray &payload);
    bool receive(QByteArray &frame);
    // Sends rows first..first+count and collects their results; false when the worker died or
    // stopped answering (results holds what arrived before).
    bool runRows(const CScriptEvaluateRequest &request, std::size_t first, std::size_t count,
                 std::vector<CScriptResult> &results);
    void markOverBudget(const QByteArray &key);

    pid_t m_pid = -1;
    int m_socket = -1;
    int m_starts = 0;
    QSet<QByteArray> m_overBudget;  // digests of formula and values that ran over budget
};

}  // namespace ScriptEngine
