#include "update/ProxySettingsDlg.h"

#include "update/Settings.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

namespace {
QString proxyFormText(const char *text) { return QCoreApplication::translate("ProxySettingsDlgClass", text); }

template <typename W>
W *named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

ProxySettingsDlg::ProxySettingsDlg(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProxySettingsDlgClass"));
    resize(320, 210);
    setMinimumSize(0, 210);
    setMaximumSize(320, 210);
    setWindowTitle(proxyFormText("Proxy Settings"));

    auto *grid = named(new QGridLayout(this), "gridLayout_2");
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_DetectProxyAuto = named(new QRadioButton(proxyFormText("Detect proxy automatically"), this), "m_DetectProxyAuto");
    m_DetectProxyAuto->setChecked(true);
    grid->addWidget(m_DetectProxyAuto, 0, 0);
    m_UseFollowingProxy = named(new QRadioButton(proxyFormText("Use the following proxy"), this), "m_UseFollowingProxy");
    grid->addWidget(m_UseFollowingProxy, 1, 0);
    groupBox = named(new QGroupBox(this), "groupBox");
    grid->addWidget(groupBox, 2, 0);
    auto *boxGrid = new QGridLayout(groupBox);
    boxGrid->setSpacing(6);
    boxGrid->setContentsMargins(11, 11, 11, 11);

    auto *row0 = new QHBoxLayout;
    row0->setSpacing(6);
    m_labelHost = named(new QLabel(proxyFormText("Host:"), groupBox), "m_labelHost");
    m_labelHost->setMinimumWidth(52);
    m_HostEdit = named(new QLineEdit(groupBox), "m_HostEdit");
    m_labelPort = named(new QLabel(proxyFormText("Port:"), groupBox), "m_labelPort");
    m_PortEdit = named(new QLineEdit(groupBox), "m_PortEdit");
    m_PortEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_PortEdit->setFixedWidth(60);
    row0->addWidget(m_labelHost);
    row0->addWidget(m_HostEdit);
    row0->addWidget(m_labelPort);
    row0->addWidget(m_PortEdit);
    boxGrid->addLayout(row0, 0, 0);

    auto *row1 = new QHBoxLayout;
    row1->setSpacing(6);
    row1->addItem(new QSpacerItem(57, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_ProxyAuthenticationCheck =
        named(new QCheckBox(proxyFormText("Proxy request authentication"), groupBox), "m_ProxyAuthenticationCheck");
    row1->addWidget(m_ProxyAuthenticationCheck);
    boxGrid->addLayout(row1, 1, 0);

    auto *row2 = new QHBoxLayout;
    row2->setSpacing(6);
    m_labelUserName = named(new QLabel(proxyFormText("Username:"), groupBox), "m_labelUserName");
    m_UserNameEdit = named(new QLineEdit(groupBox), "m_UserNameEdit");
    row2->addWidget(m_labelUserName);
    row2->addWidget(m_UserNameEdit);
    boxGrid->addLayout(row2, 2, 0);

    auto *row3 = new QHBoxLayout;
    row3->setSpacing(6);
    m_labelPassword = named(new QLabel(proxyFormText("Password:"), groupBox), "m_labelPassword");
    m_labelPassword->setMinimumWidth(52);
    m_PasswordEdit = named(new QLineEdit(groupBox), "m_PasswordEdit");
    row3->addWidget(m_labelPassword);
    row3->addWidget(m_PasswordEdit);
    boxGrid->addLayout(row3, 3, 0);

    for (QWidget *w : std::initializer_list<QWidget *>{m_labelHost, m_HostEdit, m_labelPort, m_PortEdit,
                                                       m_ProxyAuthenticationCheck, m_labelUserName, m_UserNameEdit,
                                                       m_labelPassword, m_PasswordEdit})
        w->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOK = named(new QPushButton(proxyFormText("OK"), this), "m_btnOK");
    m_btnCancel = named(new QPushButton(proxyFormText("Cancel"), this), "m_btnCancel");
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 3, 0);

    m_PasswordEdit->setEchoMode(QLineEdit::Password);
    loadSettings();
    connect(m_DetectProxyAuto, &QRadioButton::clicked, this, &ProxySettingsDlg::detectProxyAutomatically);
    connect(m_UseFollowingProxy, &QRadioButton::clicked, this, &ProxySettingsDlg::useFollowingProxy);
    connect(m_ProxyAuthenticationCheck, &QCheckBox::clicked, this, &ProxySettingsDlg::setProxyAuthentication);
    connect(m_btnOK, &QPushButton::clicked, this, &ProxySettingsDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &ProxySettingsDlg::reject);
}

void ProxySettingsDlg::setHostPortEnabled(bool enabled) {
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelHost, m_HostEdit, m_labelPort, m_PortEdit})
        w->setEnabled(enabled);
}

void ProxySettingsDlg::setUserPasswordEnabled(bool enabled) {
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelUserName, m_UserNameEdit, m_labelPassword, m_PasswordEdit})
        w->setEnabled(enabled);
}

void ProxySettingsDlg::loadSettings() {
    Settings *settings = Settings::instance();
    const bool use = settings->useProxy();
    m_DetectProxyAuto->setChecked(!use);
    m_UseFollowingProxy->setChecked(use);
    setHostPortEnabled(use);
    m_HostEdit->setText(use ? settings->host() : QString());
    m_PortEdit->setText(use ? QString::number(settings->port()) : QString());
    m_ProxyAuthenticationCheck->setChecked(false);
    m_ProxyAuthenticationCheck->setEnabled(use);
    setUserPasswordEnabled(false);
    m_UserNameEdit->clear();
    m_PasswordEdit->clear();
}

void ProxySettingsDlg::detectProxyAutomatically() {
    setHostPortEnabled(false);
    m_HostEdit->clear();
    m_PortEdit->clear();
    m_ProxyAuthenticationCheck->setChecked(false);
    m_ProxyAuthenticationCheck->setEnabled(false);
    setUserPasswordEnabled(false);
}

void ProxySettingsDlg::useFollowingProxy() {
    Settings *settings = Settings::instance();
    setHostPortEnabled(true);
    m_HostEdit->setText(settings->host());
    m_PortEdit->setText(QString::number(settings->port()));
    m_ProxyAuthenticationCheck->setEnabled(true);
}

void ProxySettingsDlg::setProxyAuthentication() {
    Settings *settings = Settings::instance();
    if (m_ProxyAuthenticationCheck->isChecked()) {
        setUserPasswordEnabled(true);
        m_UserNameEdit->setText(settings->username());
        m_PasswordEdit->setText(obfuscatePassword(settings->password()));
    } else {
        setUserPasswordEnabled(false);
        m_UserNameEdit->clear();
        m_PasswordEdit->clear();
    }
}

void ProxySettingsDlg::accept() {
    Settings *settings = Settings::instance();
    if (m_UseFollowingProxy->isChecked()) {
        bool isNumber = false;
        const int port = m_PortEdit->text().trimmed().toInt(&isNumber, 10);
        if (!isNumber || !isValidProxyPort(port)) {
            showWarningMessage(tr("The proxy port must be a number from 1 to 65535."));
            m_PortEdit->setFocus();
            return;
        }
        settings->setUseProxy(true);
        settings->setHost(m_HostEdit->text());
        settings->setPort(port);
        if (m_ProxyAuthenticationCheck->isChecked()) {
            settings->setUsername(m_UserNameEdit->text());
            settings->setPassword(obfuscatePassword(m_PasswordEdit->text()));
        }
    } else {
        settings->setUseProxy(false);
    }
    hide();
}

void ProxySettingsDlg::reject() { hide(); }
