#include "ui/MessageBox.h"
#include "ui/DelayedCall.h"
#include "ui/TitledWarningMessage.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {
std::shared_ptr<IMessageBoxSink> &currentMessageBoxSink() {
    static std::shared_ptr<IMessageBoxSink> sink = std::make_shared<CMessageBoxDialogSink>();
    return sink;
}

std::function<QIcon()> &iconProvider() {
    static std::function<QIcon()> provider;
    return provider;
}
}  // namespace

std::unique_ptr<QMessageBox> createMessageBox(const CMessageBoxRequest &request) {
    const QString title = request.title.isEmpty() ? QCoreApplication::applicationName() : request.title;
    auto box = std::make_unique<QMessageBox>(request.icon, title, request.text, request.buttons, nullptr,
                                             Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setWindowIcon(messageBoxWindowIcon());
    // Plain text: a message may carry a file name or a database text the user typed.
    box->setTextFormat(Qt::PlainText);
    box->setDetailedText(request.detailedText);
    box->setDefaultButton(request.defaultButton);
    // Return answers the box: the details button never becomes the default, and the default
    // button has the focus.
    const QList<QAbstractButton *> answers = box->buttons();
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (!answers.contains(button))
            button->setAutoDefault(false);
    box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
    if (QPushButton *button = box->defaultButton())
        button->setFocus();
    return box;
}

int CMessageBoxDialogSink::exec(const CMessageBoxRequest &request) {
    const std::unique_ptr<QMessageBox> box = createMessageBox(request);
    return box->exec();
}

std::shared_ptr<IMessageBoxSink> setMessageBoxSink(std::shared_ptr<IMessageBoxSink> sink) {
    if (!sink)
        sink = std::make_shared<CMessageBoxDialogSink>();
    std::swap(currentMessageBoxSink(), sink);
    return sink;
}

void setMessageBoxIconProvider(std::function<QIcon()> provider) {
    iconProvider() = std::move(provider);
}

QIcon messageBoxWindowIcon() {
    QIcon icon;
    if (iconProvider())
        icon = iconProvider()();
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/GUI/Icons/WindowIcon16.PNG"));
    return icon;
}

int execMessageBox(const QString &text, const QString &detailedText, QMessageBox::Icon icon,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    if (text.isEmpty())
        return 0;
    // Keep the sink alive while its box runs, even when the box replaces the sink.
    const std::shared_ptr<IMessageBoxSink> sink = currentMessageBoxSink();
    return sink->exec(CMessageBoxRequest{text, detailedText, icon, buttons, defaultButton});
}

int showMessageBox(const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton) {
    return execMessageBox(text, QString(), icon, buttons, defaultButton);
}

int showQuestionMessage(const QString &text, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton) {
    return execMessageBox(text, QString(), QMessageBox::Question, buttons, defaultButton);
}

int showTitledQuestionMessage(const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton) {
    if (text.isEmpty())
        return 0;
    const std::shared_ptr<IMessageBoxSink> sink = currentMessageBoxSink();
    return sink->exec(CMessageBoxRequest{text, QString(), QMessageBox::Question, buttons, defaultButton, title});
}

void showInformationMessage(const QString &text) {
    execMessageBox(text, QString(), QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void showWarningMessage(const QString &text) {
    execMessageBox(text, QString(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
}

void postWarningMessage(const QString &text) {
    if (text.isEmpty())
        return;
    if (!postDelayedCall([text] { showWarningMessage(text); }))
        showWarningMessage(text);
}

void showTitledWarningMessage(const QString &title, const QString &text) {
    if (text.isEmpty())
        return;
    const std::shared_ptr<IMessageBoxSink> sink = currentMessageBoxSink();
    sink->exec(CMessageBoxRequest{text, QString(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, title});
}

void showCriticalMessage(const QString &text) {
    execMessageBox(text, QString(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

int showCriticalMessageWithDetails(const QString &text, const QString &detailedText) {
    return execMessageBox(text, detailedText, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

void showUnknownErrorMessage() {
    showCriticalMessage(QCoreApplication::translate("", "Unknown error"));
}
