#pragma once
// The boxes and the file dialog of the Plug-in Manager, behind an interface so that tests answer
// them. The default prompts show a QMessageBox titled as asked, over the given parent, and
// QFileDialog::getOpenFileName.

#include <QMessageBox>
#include <QString>

#include <memory>

class IPluginManagerPrompts {
public:
    virtual ~IPluginManagerPrompts() = default;
    // Shows a box without a default button and answers the pressed button; details go behind
    // "Show Details...".
    virtual int message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                        QMessageBox::StandardButtons buttons, const QString &details = QString()) = 0;
    // An existing file chosen by the user, empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter) = 0;
};

// Installs prompts (null restores the dialogs) and returns the ones replaced.
std::shared_ptr<IPluginManagerPrompts> setPluginManagerPrompts(std::shared_ptr<IPluginManagerPrompts> prompts);
IPluginManagerPrompts &pluginManagerPrompts();
