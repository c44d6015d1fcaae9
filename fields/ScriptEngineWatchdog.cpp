/*
 * Runs a thread that sleeps until the deadline of the armed evaluation and then interrupts the
 * engine. Armed sets the deadline and clears it again, and the thread waits on a condition
 * variable; the shared state is guarded by one mutex. With a grace period set, the first expiry
 * moves the deadline on and the second ends the process.
 */
#include "fields/ScriptEngineWatchdog.h"

#include <QJSEngine>

#include <cstdlib>

namespace ScriptEngine {

// The thread is the last member, so the state run() reads is initialised before it starts.
CKvtScriptWatchdog::CKvtScriptWatchdog(QJSEngine &engine) : m_engine(engine), m_thread([this] { run(); }) {}

CKvtScriptWatchdog::~CKvtScriptWatchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // The wake-up is needed because a thread without a deadline waits with no time limit.
    m_changed.notify_all();
    m_thread.join();
}

void CKvtScriptWatchdog::setHardStop(std::chrono::milliseconds grace, int exitCode) {
    std::lock_guard lock(m_mutex);
    m_grace = grace;
    m_exitCode = exitCode;
}

void CKvtScriptWatchdog::run() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_deadline) {
            m_wakeAt = std::chrono::steady_clock::time_point::max();
            m_changed.wait(lock);
            continue;
        }
        m_wakeAt = *m_deadline;
        m_changed.wait_until(lock, m_wakeAt);
        // Covers early wake-ups and a deadline that was cleared or moved during the wait.
        if (!m_deadline || std::chrono::steady_clock::now() < *m_deadline)
            continue;
        // No destructors run here, as the evaluation is still busy on the other thread.
        if (m_interrupted)
            std::_Exit(m_exitCode);
        m_engine.setInterrupted(true);
        m_fired = true;
        if (m_grace) {
            m_interrupted = true;
            m_deadline = *m_deadline + *m_grace;
        } else
            m_deadline.reset();
    }
}

CKvtScriptWatchdog::Armed::Armed(CKvtScriptWatchdog &watchdog, std::chrono::milliseconds limit)
    : m_watchdog(watchdog) {
    bool wake = false;
    {
        std::lock_guard lock(m_watchdog.m_mutex);
        m_watchdog.m_deadline = std::chrono::steady_clock::now() + limit;
        m_watchdog.m_interrupted = false;
        m_watchdog.m_fired = false;
        // While the thread sleeps without a deadline, m_wakeAt is max, so this is true and the
        // thread is woken.
        wake = *m_watchdog.m_deadline < m_watchdog.m_wakeAt;
    }
    // A thread that wakes before this deadline anyway (for an earlier evaluation's) waits on for
    // this one then, so short evaluations in a row cost no thread switches.
    if (wake)
        m_watchdog.m_changed.notify_all();
}

bool CKvtScriptWatchdog::Armed::fired() const {
    std::lock_guard lock(m_watchdog.m_mutex);
    return m_watchdog.m_fired;
}

CKvtScriptWatchdog::Armed::~Armed() {
    std::lock_guard lock(m_watchdog.m_mutex);
    m_watchdog.m_deadline.reset();
    m_watchdog.m_interrupted = false;
}

}  // namespace ScriptEngine
