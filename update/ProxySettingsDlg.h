#pragma once
// ProxySettingsDlg: edits the HTTP proxy that the update check uses. OK stores the choice; a port
// outside 1-65535 is refused with a message and the dialog stays open. The password is shown in
// clear only while authentication is ticked and is stored obfuscated.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ProxySettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit ProxySettingsDlg(QWidget *parent = nullptr);

    void loadSettings();

public slots:
    void detectProxyAutomatically();
    void useFollowingProxy();
    void setProxyAuthentication();
    void accept() override;
    void reject() override;

private:
    void setHostPortEnabled(bool enabled);
    void setUserPasswordEnabled(bool enabled);

    QRadioButton *m_DetectProxyAuto;
    QRadioButton *m_UseFollowingProxy;
    QGroupBox *groupBox;
    QLabel *m_labelHost;
    QLineEdit *m_HostEdit;
    QLabel *m_labelPort;
    QLineEdit *m_PortEdit;
    QCheckBox *m_ProxyAuthenticationCheck;
    QLabel *m_labelUserName;
    QLineEdit *m_UserNameEdit;
    QLabel *m_labelPassword;
    QLineEdit *m_PasswordEdit;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;
};
