#include "app/plugins/PluginManagerPrompts.h"

#include <QFileDialog>

namespace {

class DialogPrompts : public IPluginManagerPrompts {
public:
    int message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                QMessageBox::StandardButtons buttons, const QString &details) override {
        QMessageBox box(icon, title, text, buttons, parent);
        box.setTextFormat(Qt::PlainText);
        if (!details.isEmpty())
            box.setDetailedText(details);
        return box.exec();
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
};

std::shared_ptr<IPluginManagerPrompts> &current() {
    static std::shared_ptr<IPluginManagerPrompts> prompts = std::make_shared<DialogPrompts>();
    return prompts;
}

}  // namespace

std::shared_ptr<IPluginManagerPrompts> setPluginManagerPrompts(std::shared_ptr<IPluginManagerPrompts> prompts) {
    if (!prompts)
        prompts = std::make_shared<DialogPrompts>();
    return std::exchange(current(), std::move(prompts));
}

IPluginManagerPrompts &pluginManagerPrompts() { return *current(); }
