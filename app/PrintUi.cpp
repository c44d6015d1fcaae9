#include "app/PrintUi.h"

#include "print/IPrintUi.h"
#include "print/PrintProgressDialog.h"
#include "ui/SaveTarget.h"
#include "ui/MessageBox.h"

namespace {
class CAppPrintUi : public IPrintUi {
public:
    QString getSaveFileName(const QString &caption, const QString &proposedName, const QString &filter) override {
        // Links are not resolved, so the file written is the one the user chose; a bare name takes
        // the type's extension before an existing file of that name is asked about.
        QString chosen = filter;
        return getSaveTargetInLastDir(nullptr, caption, proposedName, filter, &chosen, QFileDialog::DontResolveSymlinks);
    }
    void showWarning(const QString &text) override { showWarningMessage(text); }
    std::unique_ptr<IProgress> openProgress(ProgressKind kind, const QString &text) override {
        return showPrintProgress(kind, text);
    }
};
}  // namespace

void registerPrintUi() {
    static CAppPrintUi ui;
    IPrintUi::setInstance(&ui);
}
