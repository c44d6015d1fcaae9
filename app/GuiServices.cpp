#include "app/GuiServices.h"

#include "app/ImportExportDispatch.h"
#include "app/PrintUi.h"
#include "engine/IConflictReporter.h"
#include "engine/IDocumentServices.h"
#include "engine/ITrayMessages.h"
#include "ui/DelayedCall.h"
#include "ui/MessageBox.h"
#include "ui/TrayMessage.h"
#include "widgets/ConflictDlg.h"

namespace {
class CTrayMessages : public ITrayMessages {
public:
    void showTrayMessage(const QString &text) override { ::showTrayMessage(text); }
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
}  // namespace

void registerGuiServices() {
    static CAppDocumentServices appServices(documentServices());
    setDocumentServices(&appServices);
    setDefaultConflictReporter(std::make_shared<CConflictDialogReporter>());
    setDefaultTrayMessages(std::make_shared<CTrayMessages>());
    registerPrintUi();
}
