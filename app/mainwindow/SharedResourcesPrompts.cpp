#include "app/mainwindow/SharedResourcesPrompts.h"

#include "app/dialogs/ShareResourceDlg.h"

#include <QInputDialog>

namespace {

class CSharedResourcesDialogs : public ISharedResourcesPrompts {
public:
    bool askShareResources(QWidget *parent, const QStringList &sharedFiles, QString &poolPath,
                           bool &poolTakesPrecedence, bool &shareOwnResources) override {
        CShareResourceDlg dialog(sharedFiles, &poolPath, &poolTakesPrecedence, &shareOwnResources, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                 QString &item) override {
        bool ok = false;
        item = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
        return ok;
    }
};

std::shared_ptr<ISharedResourcesPrompts> &installedSharedResourcesPrompts() {
    static std::shared_ptr<ISharedResourcesPrompts> prompts = std::make_shared<CSharedResourcesDialogs>();
    return prompts;
}

}  // namespace

std::shared_ptr<ISharedResourcesPrompts> setSharedResourcesPrompts(std::shared_ptr<ISharedResourcesPrompts> prompts) {
    if (!prompts)
        prompts = std::make_shared<CSharedResourcesDialogs>();
    installedSharedResourcesPrompts().swap(prompts);
    return prompts;
}

ISharedResourcesPrompts &sharedResourcesPrompts() { return *installedSharedResourcesPrompts(); }
