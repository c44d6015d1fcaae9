#include "app/PrintUi.h"

#include "print/IPrintUi.h"
#include "print/PrintProgressDialog.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

namespace {
class CAppPrintUi : public IPrintUi {
public:
    QString getSaveFileName(const QString &caption, const QString &proposedName, const QString &filter) override {
        // Links are not resolved, so the file written is the one the user chose.
        return getSaveFileNameInLastDir(nullptr, caption, proposedName, filter, nullptr,
                                        QFileDialog::DontResolveSymlinks);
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
