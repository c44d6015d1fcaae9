#pragma once
// CLongStepProgress: the progress of one long step the user waits for (deleting thousands of
// tasks, undoing or redoing such a step), in a small dialog over the window. Whoever starts the
// step knows its size (tasks, undo log rows) and from which size such a step counts as long; a
// shorter step shows nothing. For a long one the dialog, sized and centred over the window, is shown
// and painted before the step begins, the only turns of the event loop (user input waits for the
// step; they go on until the window system shows the dialog, a second at most), and while the
// object lives it hears the step's progress (platform/ProgressReport.h) and moves its bar,
// repainting the dialog at once at most every paintInterval() milliseconds, however much work lies
// between two reports. No event runs in the middle of the step: no
// timer, queued call or change notice finds the document half edited. The dialog goes with the
// object.
//
//   CLongStepProgress progress(window, tr("Deleting tasks..."), tasks, kLongDeletionFrom);
//   engine->deleteTasks(...);   // reports with kvt::platform::reportProgress

#include "platform/ProgressReport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
class QProgressBar;
class QWidget;

class CLongStepProgress : public kvt::platform::IProgressSink {
public:
    // window: the dialog's parent (may be null); size: the step's size; longFrom: the size from
    // which such a step shows the dialog.
    CLongStepProgress(QWidget *window, const QString &text, std::int64_t size, std::int64_t longFrom);
    ~CLongStepProgress() override;
    CLongStepProgress(const CLongStepProgress &) = delete;
    CLongStepProgress &operator=(const CLongStepProgress &) = delete;

    void progressed(int permille) override;
    // Whether the dialog is shown.
    bool isShown() const { return m_dialog != nullptr; }

    // The dialog's object name, and its bar's, for whoever looks for them.
    static constexpr const char *kDialogName = "longStepProgress";
    static constexpr const char *kBarName = "longStepProgressBar";

    static int paintInterval() { return s_paintInterval; }
    // Tests paint every step (0); returns the interval before.
    static int setPaintInterval(int milliseconds);
    // Tests make every step from this size on a long one (nullopt: each caller's own size);
    // returns the setting before.
    static std::optional<std::int64_t> setLongFrom(std::optional<std::int64_t> size);

private:
    // How long the dialog's showing waits for the window system to show it (milliseconds).
    static constexpr int kShowWait = 1000;
    static inline int s_paintInterval = 50;
    static inline std::optional<std::int64_t> s_longFrom;

    std::unique_ptr<QDialog> m_dialog;
    QProgressBar *m_bar = nullptr;  // in m_dialog
    QElapsedTimer m_sincePaint;     // since the bar was last painted
    std::optional<kvt::platform::CProgressSinkScope> m_listening;  // while the dialog is there
};
