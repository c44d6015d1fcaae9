// CScheduleEngine: the two ways resource levelling runs. Manual levelling shows the levelling
// dialog (the manual-levelling callback) and applies what the user accepts; automatic levelling
// runs after every recalculating flush and follows the global setting "@leveling_calculation":
// 0 level, 1 manual (nothing here), 2 only report the over-allocations, 3 (the default) off.
// Every task edit of one run lands in one undo-stack macro; messages go to the tray.

#include "engine/ScheduleEngine.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/ITrayMessages.h"
#include "engine/ResourceLeveler.h"
#include "model/Project.h"
#include "storage/IConfig.h"

#include "storage/MessageError.h"

#include <QCoreApplication>
#include <QDebug>

#include <optional>

namespace {

const QString LevelingSetting = QStringLiteral("@leveling_calculation");

enum LevelingMode { LevelAutomatically = 0, LevelManually = 1, OnlyWarn = 2, LevelingOff = 3 };

// At most this many rounds of detect, apply, reschedule in one automatic run.
constexpr int MaxLevelingIterations = 10;

QString levelingTranslate(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

// Sets the flag for its lifetime, whatever way the run ends.
class CRunningFlag {
public:
    explicit CRunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~CRunningFlag() { m_flag = false; }
    CRunningFlag(const CRunningFlag &) = delete;
    CRunningFlag &operator=(const CRunningFlag &) = delete;

private:
    bool &m_flag;
};

// Holds back the engine's change flushes for its lifetime (as an open undo macro does).
class CUpdateHold {
public:
    explicit CUpdateHold(CScheduleEngine &engine) : m_engine(engine) { m_engine.disableProjectUpdate(); }
    ~CUpdateHold() { m_engine.enableProjectUpdate(); }
    CUpdateHold(const CUpdateHold &) = delete;
    CUpdateHold &operator=(const CUpdateHold &) = delete;

private:
    CScheduleEngine &m_engine;
};

}  // namespace

void CScheduleEngine::showTrayMessage(const QString &text) {
    const std::shared_ptr<ITrayMessages> tray = m_trayMessages ? m_trayMessages : defaultTrayMessages();
    if (tray)
        tray->showTrayMessage(text);
    else
        qWarning().noquote() << "Leveling:" << text;
}

void CScheduleEngine::runManualLeveling() {
    CResourceLeveler leveler(m_project.get(), this);
    leveler.collect();
    leveler.detectConflicts();
    if (!m_manualLeveling)
        return;
    bool accepted = false;
    {
        // Nothing reschedules while the dialog shows the conflicts.
        const CUpdateHold hold(*this);
        accepted = m_manualLeveling(&leveler);
    }
    if (!accepted)
        return;
    // The macro opens only for an accepted dialog: a cancelled one leaves no empty undo step and
    // keeps the redo history. The guard closes it on every path; a failed apply takes the
    // partial edits back.
    CUndoStackMacroGuard macro(m_undoStack, levelingTranslate("Manual Leveling"));
    leveler.applyCommands();
    recalculate();
    leveler.clear();
    leveler.collect();
    if (leveler.hasOverallocation())
        showTrayMessage(levelingTranslate("Not all conflicts were solved. Run leveling again."));
}

bool CScheduleEngine::isAutomaticLevelingOn() const {
    return m_config && m_config->GetProperty(LevelingSetting, int(LevelingOff)).toInt() == LevelAutomatically;
}

void CScheduleEngine::runAutomaticLeveling() {
    // A run started from inside a run (a flush the run itself caused) does nothing.
    if (!m_config || m_automaticLevelingRunning)
        return;
    const int mode = m_config->GetProperty(LevelingSetting, int(LevelingOff)).toInt();
    if (mode == LevelingOff || mode == LevelManually)
        return;

    CResourceLeveler leveler(m_project.get(), this);
    leveler.collect();
    if (mode == OnlyWarn) {
        const QString report = leveler.overallocationReport();
        if (!report.isEmpty())
            showTrayMessage(report);
        return;
    }
    if (mode != LevelAutomatically)
        return;

    const CRunningFlag running(m_automaticLevelingRunning);
    bool attempted = false;
    bool leveled = false;
    bool switchToManual = false;
    {
        std::optional<CUndoStackMacroGuard> macro;  // opened with the first commands applied
        int iteration = 0;
        for (; iteration < MaxLevelingIterations; ++iteration) {
            if (!leveler.hasOverallocation()) {
                if (attempted) {
                    leveled = true;
                    showTrayMessage(levelingTranslate("Resources leveled."));
                }
                break;
            }
            attempted = true;
            if (!leveler.detectConflicts()) {
                if (m_levelingExceptions) {
                    m_levelingExceptions(m_project->GetObjectsMap(), m_config);
                } else {
                    showTrayMessage(
                        levelingTranslate("Leveling mode set to manual, because KVT can't do leveling in automatic mode."));
                    switchToManual = true;
                }
                break;
            }
            if (!leveler.hasCommands())
                break;
            if (!macro)
                macro.emplace(m_undoStack, QStringLiteral("Automatic leveling"));
            try {
                leveler.applyCommands();
            } catch (const CMessageError &error) {
                showTrayMessage(levelingTranslate("Leveling mode set to manual, because ") + error.message());
                switchToManual = true;
                break;
            } catch (...) {
                showTrayMessage(levelingTranslate("Leveling mode set to manual, because unknown error appears."));
                switchToManual = true;
                break;
            }
            recalculate();
            leveler.clear();
            leveler.collect();
        }
        // The last round's result is known only from the profile collected after it.
        if (iteration == MaxLevelingIterations && !leveler.hasOverallocation()) {
            leveled = true;
            showTrayMessage(levelingTranslate("Resources leveled."));
        }
    }
    if (attempted && !leveled)
        showTrayMessage(levelingTranslate("Kvt can't do leveling for this project."));
    if (switchToManual)
        m_config->SetProperty(LevelingSetting, int(LevelManually));
}
