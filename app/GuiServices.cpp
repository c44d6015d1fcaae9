#include "app/GuiServices.h"

#include "app/ImportExportDispatch.h"
#include "app/PrintUi.h"
#include "engine/IConflictReporter.h"
#include "engine/IDocumentServices.h"
#include "engine/ITrayMessages.h"
#include "engine/IWarningNotifier.h"
#include "importlib/ImportProgress.h"
#include "importlib/ProjectImportLibrary.h"
#include "ui/DelayedCall.h"
#include "ui/MessageBox.h"
#include "ui/TitledWarningMessage.h"
#include "ui/TrayMessage.h"
#include "widgets/ConflictDlg.h"

#include <QProgressDialog>

#include <memory>

namespace {
class CTrayMessages : public ITrayMessages {
public:
    void showTrayMessage(const QString &text) override { ::showTrayMessage(text); }
};

// The engine's refusals of an edit (a type change of an assigned resource): a warning box.
class CWarningBoxNotifier : public IWarningNotifier {
public:
    void showWarning(const QString &title, const QString &text) override { showTitledWarningMessage(title, text); }
};

// Message boxes, deferred calls and the import and export dispatch of the program.
class CAppDocumentServices : public IDocumentServices {
public:
    explicit CAppDocumentServices(IDocumentServices *next) : m_next(next) {}

    void showCriticalMessageWithDetails(const QString &text, const QString &informativeText) override {
        ::showCriticalMessageWithDetails(text, informativeText);
    }
    void postDelayedCall(DelayedFunctionType call) override {
        if (!::postDelayedCall(call))
            m_next->postDelayedCall(std::move(call));
    }
    void importDocument(IScheduleEngine *engine, const QString &path) override {
        ::importDocument(engine, path);
    }
    void exportDocument(IScheduleEngine *engine, const QString &path) override {
        ::exportDocument(engine, path);
    }

private:
    IDocumentServices *m_next;  // not owned; lives for the whole process
};

// The progress of a project insertion, as a dialog; nobody asks it whether it was cancelled.
class CImportProgressDialog : public IImportProgress {
public:
    void begin(const QString &label, int maximum) override {
        m_dialog = std::make_unique<QProgressDialog>(label, QProgressDialog::tr("Cancel"), 0, maximum);
        m_dialog->setMinimumDuration(500);
    }
    void setValue(int value) override {
        if (m_dialog)
            m_dialog->setValue(value);
    }
    void end() override { m_dialog.reset(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
}  // namespace

void registerWarningNotifier() { setDefaultWarningNotifier(std::make_shared<CWarningBoxNotifier>()); }

void registerGuiServices() {
    static CAppDocumentServices appServices(documentServices());
    setDocumentServices(&appServices);
    setDefaultConflictReporter(std::make_shared<CConflictDialogReporter>());
    setDefaultTrayMessages(std::make_shared<CTrayMessages>());
    registerWarningNotifier();
    registerPrintUi();
    registerProjectImportLibrary();
    static CImportProgressDialog importProgressDialog;
    setImportProgress(&importProgressDialog);
}
