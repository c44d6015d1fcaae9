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
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, *m_deadline) == std::cv_status::timeout && m_deadline &&
            std::chrono::steady_clock::now() >= *m_deadline) {
            m_engine.setInterrupted(true);
            m_deadline.reset();
        }
    }
}

CKvtScriptWatchdog::Armed::Armed(CKvtScriptWatchdog &watchdog, std::chrono::milliseconds limit)
    : m_watchdog(watchdog) {
    {
        std::lock_guard lock(m_watchdog.m_mutex);
        m_watchdog.m_deadline = std::chrono::steady_clock::now() + limit;
    }
    m_watchdog.m_changed.notify_all();
}

CKvtScriptWatchdog::Armed::~Armed() {
    {
        std::lock_guard lock(m_watchdog.m_mutex);
        m_watchdog.m_deadline.reset();
    }
    m_watchdog.m_changed.notify_all();
}

}  // namespace ScriptEngine
