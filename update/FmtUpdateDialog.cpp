#include "update/FmtUpdateDialog.h"

#include "update/Settings.h"
#include "update/SetupUrlPieces.h"
#include "ui/HyperlinkOpener.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString formText(const char *text) { return QCoreApplication::translate("FmtUpdateDialogClass", text); }
}  // namespace

FmtUpdateDialog::FmtUpdateDialog(const QString &url, const QString &version, QWidget *parent)
    : QDialog(parent), m_url(url), m_version(version) {
    setObjectName(QStringLiteral("FmtUpdateDialogClass"));
    resize(350, 150);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(350, 150);
    setMaximumSize(350, 250);
    setModal(true);
    setWindowTitle(formText("Updating Kavetra"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    grid->addLayout(column, 0, 0);

    m_labelText = new QLabel(this);
    m_labelText->setObjectName(QStringLiteral("m_labelText"));
    m_labelText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_labelText->setWordWrap(true);
    column->addWidget(m_labelText);
    column->addItem(new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_labelSetupUrl = new QLabel(QStringLiteral("SetupUrl"), this);
    m_labelSetupUrl->setObjectName(QStringLiteral("m_labelSetupUrl"));
    m_labelSetupUrl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_labelSetupUrl->setWordWrap(true);
    m_labelSetupUrl->setTextFormat(Qt::RichText);
    column->addWidget(m_labelSetupUrl);
    column->addItem(new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_checkBoxRemindMe = new QCheckBox(formText("Don't remind me until next release"), this);
    m_checkBoxRemindMe->setObjectName(QStringLiteral("m_checkBoxRemindMe"));
    buttons->addWidget(m_checkBoxRemindMe);
    buttons->addItem(new QSpacerItem(18, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnClose = new QPushButton(formText("Close"), this);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    buttons->addWidget(m_btnClose);
    column->addLayout(buttons);

    if (m_version.isEmpty()) {
        m_labelText->setTextFormat(Qt::PlainText);
        m_labelText->setText(QStringLiteral("There is no new version available at this time"));
        m_checkBoxRemindMe->hide();
    } else {
        // The offered version comes from outside: escaped before it joins the rich text.
        const QString message = formText("New version of KVT is available on web. You can download Kavetra") +
                                QLatin1Char(' ') + m_version.toHtmlEscaped() + QLatin1Char(' ') +
                                formText("from the following location:");
        m_labelText->setTextFormat(Qt::RichText);
        m_labelText->setText(QStringLiteral("<span style=\"font-size:8pt;\">%1</span>").arg(message));
    }
    connect(m_btnClose, &QPushButton::clicked, this, &FmtUpdateDialog::onClose);
    connect(m_labelSetupUrl, &QLabel::linkActivated, this, &FmtUpdateDialog::downloadSetup);
    connect(m_checkBoxRemindMe, &QCheckBox::stateChanged, this, &FmtUpdateDialog::onRemindMe);
}

void FmtUpdateDialog::setServiceNotReached() {
    m_labelText->setTextFormat(Qt::PlainText);
    m_labelText->setText(tr("The update service could not be reached, so no new version could be looked for."));
    m_checkBoxRemindMe->hide();
}

void FmtUpdateDialog::downloadSetup() {
    const QUrl url(m_url);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        openUrlExternally(url);
    hide();
}

void FmtUpdateDialog::onClose() { hide(); }

void FmtUpdateDialog::onRemindMe(int dontRemind) {
    if (m_version.isEmpty())
        return;
    if (dontRemind == Qt::Unchecked)
        Settings::instance()->resetReminder();
    else
        Settings::instance()->dismissVersion(m_version);
}

void FmtUpdateDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    const int available = event->size().width() - 30;
    const QStringList pieces = splitSetupUrl(m_url, QFontMetrics(m_labelSetupUrl->font()), available);
    m_labelSetupUrl->setText(setupUrlLabelText(m_url, pieces));
}
