#pragma once
// Every message box of the program. execMessageBox shows nothing and returns 0 for an empty text;
// otherwise it hands the box to the registered sink, which by default runs a modal, always-on-top
// QMessageBox titled with the application name, without parent, with the main window's icon.
// Tests register a recording sink that answers without showing anything.

#include <QIcon>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

// One box as the program asks for it.
struct CMessageBoxRequest {
    QString text;                           // main text, never empty when a sink sees it
    QString detailedText;                   // behind "Show Details..."; empty: no details button
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title;                          // window title; empty: the application name
};

class IMessageBoxSink {
public:
    virtual ~IMessageBoxSink() = default;
    // Shows the box and answers the pressed standard button.
    virtual int exec(const CMessageBoxRequest &request) = 0;
};

// The box the dialog sink runs: titled with the application name, plain text, the request's
// default button focused (Return answers with it, never toggles the details). A text of many
// lines keeps its first line as the text and lists the others in a scrolling list under it
// ("messageLines"), so that the box fits the screen.
std::unique_ptr<QMessageBox> createMessageBox(const CMessageBoxRequest &request);

// The sink that shows real QMessageBox windows.
class CMessageBoxDialogSink : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override;
};

// Installs a sink (null restores the dialog sink) and returns the one it replaces.
std::shared_ptr<IMessageBoxSink> setMessageBoxSink(std::shared_ptr<IMessageBoxSink> sink);

// Where the boxes take their window icon from: the application registers its main window's icon;
// without a provider (or with a null icon) the boxes use ":/GUI/Icons/WindowIcon16.PNG".
void setMessageBoxIconProvider(std::function<QIcon()> provider);
QIcon messageBoxWindowIcon();

int execMessageBox(const QString &text, const QString &detailedText, QMessageBox::Icon icon,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);

int showMessageBox(const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton);
int showQuestionMessage(const QString &text, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton);
// A question box under its own window title.
int showTitledQuestionMessage(const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton);
void showInformationMessage(const QString &text);
void showWarningMessage(const QString &text);
// The warning once the current event is over (postDelayedCall), at once when nothing can be
// deferred. For a refusal found while an item editor commits: a box shown there runs its event
// loop while the editor is still open, and focus leaving the editor commits and closes it again.
void postWarningMessage(const QString &text);
void showCriticalMessage(const QString &text);
int showCriticalMessageWithDetails(const QString &text, const QString &detailedText);
// "Unknown error" in the empty translation context.
void showUnknownErrorMessage();
