#pragma once
// IPrintUi: what the print renderer needs of the application's user interface: the save-file
// prompt that remembers the last folder, the warning box and the progress windows. The
// application registers its implementation at start-up; tests install a recording fake. Until one
// is registered, prompts answer nothing, warnings go to the log and jobs run without a window.

#include <QString>

#include <memory>

struct IProgress;

class IPrintUi {
public:
    enum class ProgressKind { Print, PdfExport };

    virtual ~IPrintUi() = default;
    // A file name chosen by the user, empty when cancelled.
    virtual QString getSaveFileName(const QString &caption, const QString &proposedName, const QString &filter) = 0;
    virtual void showWarning(const QString &text) = 0;
    // A progress window showing text (rich text), open while the returned object lives; null for
    // a job without window.
    virtual std::unique_ptr<IProgress> openProgress(ProgressKind kind, const QString &text) = 0;

    // The registered implementation (not owned), or null.
    static IPrintUi *instance();
    static void setInstance(IPrintUi *ui);
};
