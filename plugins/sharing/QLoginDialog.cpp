/*
 * Collects a user name and password, tries them in a background login and then remembers or
 * forgets them as the check box says. The constructor fills the fields from the settings and the
 * keyring, OnOk hands them to a QLoginThread, and OnLoginFinished takes the result back on the
 * dialog's thread. m_worker marks the running attempt and blocks a second one. Saving follows a
 * successful login only, so refused credentials leave the stored ones as they were.
 */
#include "plugins/sharing/QLoginDialog.h"

#include "plugins/sharing/QLoginThread.h"
#include "plugins/sharing/ShareMessageBox.h"
#include "plugins/sharing/ShareServices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace kvt::sharing {
namespace {

const QString kLoginSave = QStringLiteral("LoginSave");
const QString kPassSave = QStringLiteral("PassSave");

QSettings userSettings() { return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")); }

}  // namespace

QLoginDialog::QLoginDialog(QWidget *parent) : QDialog(parent)
{
    buildForm();
    adjustSize();
    // Freezes the size the layout has just computed, so adjustSize has to come first.
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonOk, &QPushButton::clicked, this, &QLoginDialog::OnOk);
    connect(editUser, &QLineEdit::textChanged, this, &QLoginDialog::OnTextChanged);
    connect(editPass, &QLineEdit::textChanged, this, &QLoginDialog::OnTextChanged);
    // An empty field that stays empty sends no textChanged, so OK gets its first state from this
    // direct call.
    OnTextChanged(QString());
    loadRemembered();
    // A saved name without a password leaves the box clear, and a login in that state makes
    // storeRemembered forget the name too.
    if (!editUser->text().isEmpty() && !editPass->text().isEmpty())
        checkRemember->setChecked(true);
}

QLoginDialog::~QLoginDialog()
{
    // The worker has no parent, so closing the dialog does not destroy a thread that may still
    // run; the dialog only lets go of it here.
    if (m_worker)
        m_worker->abandon();
}

void QLoginDialog::buildForm()
{
    setObjectName(QStringLiteral("QLoginDialogClass"));
    resize(309, 144);
    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(11, 11, 11, 11);
    auto *gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    const auto make = [this](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    label = make(new QLabel(this), "label");
    label_2 = make(new QLabel(this), "label_2");
    label_2->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    // Creation order also sets the Tab order: user name, password, check box, OK, Cancel.
    editUser = make(new QLineEdit(this), "editUser");
    label_3 = make(new QLabel(this), "label_3");
    label_3->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    editPass = make(new QLineEdit(this), "editPass");
    editPass->setEchoMode(QLineEdit::Password);
    checkRemember = make(new QCheckBox(this), "checkRemember");
    buttonOk = make(new QPushButton(this), "buttonOk");
    buttonCancel = make(new QPushButton(this), "buttonCancel");
    gridLayout->addWidget(label, 0, 0, 1, 3);
    gridLayout->addWidget(label_2, 1, 0, 1, 1);
    gridLayout->addWidget(editUser, 1, 1, 1, 2);
    gridLayout->addWidget(label_3, 2, 0, 1, 1);
    gridLayout->addWidget(editPass, 2, 1, 1, 2);
    gridLayout->addWidget(checkRemember, 3, 0, 1, 3);
    gridLayout->addWidget(buttonOk, 4, 1, 1, 1);
    gridLayout->addWidget(buttonCancel, 4, 2, 1, 1);
    horizontalLayout->addLayout(gridLayout);
    retranslateUi();
}

void QLoginDialog::retranslateUi()
{
    // Hides QObject::tr, which would look the texts up under the class's own name instead of
    // QLoginDialogClass.
    const auto tr = [](const char *text) { return QCoreApplication::translate("QLoginDialogClass", text); };
    setWindowTitle(tr("Login to Google Apps"));
    label->setText(tr("Type your Google Apps credentials:"));
    label_2->setText(tr("User name:"));
    label_3->setText(tr("Password:"));
    checkRemember->setText(tr("Remember me"));
    buttonOk->setText(tr("OK"));
    buttonCancel->setText(tr("Cancel"));
}

// The user name from the settings, its password from the keyring. A password that an earlier
// version left in the settings moves to the keyring and leaves the settings in any case.
void QLoginDialog::loadRemembered()
{
    QSettings settings = userSettings();
    const QString user = settings.value(kLoginSave).toString();
    editUser->setText(user);
    const std::shared_ptr<ICredentialStore> keyring = credentialStore();
    if (settings.contains(kPassSave)) {
        const QString oldPassword = settings.value(kPassSave).toString();
        // Comes before the test below, so the entry goes even when the password or the name is
        // empty.
        settings.remove(kPassSave);
        settings.sync();
        if (!oldPassword.isEmpty() && !user.isEmpty()) {
            keyring->writePassword(user, oldPassword);
            editPass->setText(oldPassword);
            return;
        }
    }
    if (const std::optional<QString> password = keyring->readPassword(user))
        editPass->setText(*password);
}

void QLoginDialog::storeRemembered()
{
    QSettings settings = userSettings();
    const std::shared_ptr<ICredentialStore> keyring = credentialStore();
    // Has to be read before setValue overwrites it, since the old name is the key to the old
    // password.
    const QString previous = settings.value(kLoginSave).toString();
    const QString user = editUser->text();
    if (checkRemember->isChecked()) {
        // With "a" saved and "b" typed, the password of "a" is erased and that of "b" written, so
        // one account stays remembered.
        if (!previous.isEmpty() && previous != user)
            keyring->erasePassword(previous);
        settings.setValue(kLoginSave, user);
        keyring->writePassword(user, editPass->text());
    } else {
        settings.setValue(kLoginSave, QString());
        keyring->erasePassword(previous);
        // Forgetting covers the typed account as well as the saved one; if they are the same, one
        // erase is enough.
        if (previous != user)
            keyring->erasePassword(user);
    }
    settings.remove(kPassSave);
    settings.sync();
}

void QLoginDialog::OnTextChanged(const QString &)
{
    buttonOk->setEnabled(!editUser->text().isEmpty() && !editPass->text().isEmpty());
}

void QLoginDialog::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // The casts give the list one element type; the loop could not deduce it from mixed widget
    // pointers.
    for (QWidget *control : {static_cast<QWidget *>(buttonOk), static_cast<QWidget *>(buttonCancel),
                             static_cast<QWidget *>(editUser), static_cast<QWidget *>(editPass),
                             static_cast<QWidget *>(checkRemember)})
        control->setEnabled(!busy);
}

void QLoginDialog::OnOk()
{
    if (m_worker || editUser->text().isEmpty() || editPass->text().isEmpty())
        return;
    setBusy(true);
    m_worker = new QLoginThread;
    m_worker->setCredentials(editUser->text(), editPass->text());
    m_worker->clearError();
    // Connected before start, so a quick login cannot finish unnoticed; the slot runs through the
    // dialog's event loop.
    connect(m_worker, &QThread::finished, this, &QLoginDialog::OnLoginFinished);
    m_worker->start();
}

void QLoginDialog::OnLoginFinished()
{
    if (!m_worker)
        return;
    const QString error = m_worker->error();
    m_worker->deleteLater();
    m_worker = nullptr;
    setBusy(false);
    // setBusy(false) has switched OK on whatever the fields hold, so its state is worked out
    // again.
    OnTextChanged(QString());
    if (!error.isEmpty()) {
        // The dialog stays open with both fields intact, and with m_worker cleared OnOk accepts
        // another try.
        showShareBox(this, QMessageBox::Warning, QStringLiteral("Error"), error);
        return;
    }
    storeRemembered();
    done(QDialog::Accepted);
}

}  // namespace kvt::sharing
