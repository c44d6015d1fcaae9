#include "fields/ScriptEngineWatchdog.h"

#include <QJSEngine>

namespace ScriptEngine {

CKvtScriptWatchdog::CKvtScriptWatchdog(QJSEngine &engine) : m_engine(engine), m_thread([this] { run(); }) {}

CKvtScriptWatchdog::~CKvtScriptWatchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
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
        if (m_deadline && std::chrono::steady_clock::now() >= *m_deadline) {
            m_engine.setInterrupted(true);
            m_deadline.reset();
        }
    }
}

CKvtScriptWatchdog::Armed::Armed(CKvtScriptWatchdog &watchdog, std::chrono::milliseconds limit)
    : m_watchdog(watchdog) {
    bool wake = false;
    {
        std::lock_guard lock(m_watchdog.m_mutex);
        m_watchdog.m_deadline = std::chrono::steady_clock::now() + limit;
        wake = *m_watchdog.m_deadline < m_watchdog.m_wakeAt;
    }
    // A thread that wakes before this deadline anyway (for an earlier evaluation's) waits on for
    // this one then, so short evaluations in a row cost no thread switches.
    if (wake)
        m_watchdog.m_changed.notify_all();
}

CKvtScriptWatchdog::Armed::~Armed() {
    std::lock_guard lock(m_watchdog.m_mutex);
    m_watchdog.m_deadline.reset();
}

}  // namespace ScriptEngine
