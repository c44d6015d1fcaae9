#pragma once

// QLoginDialog: asks for the sharing account's user name and password and logs in on a worker.
// Accepted once the client holds a session and fresh contacts. "Remember me" keeps the user name
// in the settings ("LoginSave") and the password in the desktop keyring, never in the settings.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::sharing {

class QLoginThread;

class QLoginDialog : public QDialog {
    Q_OBJECT

public:
    explicit QLoginDialog(QWidget *parent = nullptr);
    ~QLoginDialog() override;

private slots:
    void OnOk();
    void OnTextChanged(const QString &s);
    void OnLoginFinished();

private:
    void buildForm();
    void retranslateUi();
    void loadRemembered();
    void storeRemembered();
    void setBusy(bool busy);

    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *editUser = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *editPass = nullptr;
    QCheckBox *checkRemember = nullptr;
    QPushButton *buttonOk = nullptr;
    QPushButton *buttonCancel = nullptr;
    QPointer<QLoginThread> m_worker;  // the running attempt; it deletes itself
};

}  // namespace kvt::sharing
