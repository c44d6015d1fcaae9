#pragma once
// A thread that interrupts the formula engine when an evaluation outlives its time limit. It only
// ever calls QJSEngine::setInterrupted, which is safe from another thread; in the formula worker
// process it also ends the process when the evaluation still runs a grace period later (one long
// built-in call cannot be interrupted). Owned by the engine.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class QJSEngine;

namespace ScriptEngine {

class CKvtScriptWatchdog {
public:
    explicit CKvtScriptWatchdog(QJSEngine &engine);
    ~CKvtScriptWatchdog();

    // Ends the process with exitCode when an interrupted evaluation has not stopped after grace.
    void setHardStop(std::chrono::milliseconds grace, int exitCode);

    // Arms the watchdog for one evaluation and disarms it when it goes out of scope.
    class Armed {
    public:
        Armed(CKvtScriptWatchdog &watchdog, std::chrono::milliseconds limit);
        ~Armed();
        // The evaluation was interrupted (a script may have caught the interruption).
        bool fired() const;
        Armed(const Armed &) = delete;
        Armed &operator=(const Armed &) = delete;

    private:
        CKvtScriptWatchdog &m_watchdog;
    };

private:
    void run();

    QJSEngine &m_engine;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    // When the waiting thread wakes next (max while it waits for no deadline).
    std::chrono::steady_clock::time_point m_wakeAt = std::chrono::steady_clock::time_point::max();
    bool m_stop = false;
    bool m_interrupted = false;  // the armed evaluation was interrupted; the grace period runs
    bool m_fired = false;        // the armed evaluation was interrupted
    std::optional<std::chrono::milliseconds> m_grace;
    int m_exitCode = 0;
    std::thread m_thread;
};

}  // namespace ScriptEngine
