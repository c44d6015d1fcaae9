#include "app/dialogs/AboutDlg.h"

#include "ui/HyperlinkOpener.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>
#include <QTextEdit>

namespace {

const char makerUrl[] = "https://www.quorvel.example.com/";

QString aboutTr(const char *text) {
    return QCoreApplication::translate("AboutDlg", text);
}

// The text of a Qt resource for the current locale, decoded with the local 8-bit codec; empty
// when the resource is missing.
QString readResourceText(const QString &path) {
    const QResource resource(path, QLocale());
    if (!resource.isValid())
        return QString();
    return QString::fromLocal8Bit(resource.uncompressedData());
}

QLabel *addLabel(QWidget *parent, QGridLayout *layout, const char *name, int row, int column, int rowSpan,
                 int columnSpan) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    layout->addWidget(label, row, column, rowSpan, columnSpan);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget *parent) : CKvtModalDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    resize(268, 340);
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Window, QColor(236, 236, 236));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(236, 236, 236));
    setPalette(palette);

    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    QLabel *icon = addLabel(this, layout, "label", 0, 0, 2, 1);
    icon->setMaximumSize(32, 32);
    icon->setPixmap(QPixmap(QStringLiteral(":/GUI/Icons/WindowIcon16.PNG")));
    icon->setScaledContents(true);
    icon->setTextInteractionFlags(Qt::NoTextInteraction);
    m_labelProgramName = addLabel(this, layout, "m_LabelProgramName", 0, 1, 1, 3);
    m_labelProgramName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labelBuild = addLabel(this, layout, "m_LabelBuild", 1, 1, 1, 3);
    m_textAbout = new QTextEdit(this);
    m_textAbout->setObjectName(QStringLiteral("m_TextAbout"));
    m_textAbout->setFrameShadow(QFrame::Sunken);
    m_textAbout->setReadOnly(true);
    layout->addWidget(m_textAbout, 2, 0, 1, 4);
    QLabel *copyright = addLabel(this, layout, "label_2", 3, 0, 1, 4);
    copyright->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelUrl = addLabel(this, layout, "m_labelUrl", 4, 0, 1, 4);
    m_labelUrl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Links leave through the program's URL opener.
    m_labelUrl->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_labelUrl, &QLabel::linkActivated, this, [](const QString &link) { openUrlExternally(QUrl(link)); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(false);
    layout->addWidget(buttons, 5, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    setWindowTitle(aboutTr("About Kavetra"));
    m_labelProgramName->setText(aboutTr("Kavetra version 1.0"));
    copyright->setText(aboutTr("Copyright (C) 2026 Quorvel"));
    m_labelUrl->setText(aboutTr(makerUrl));

    setDefaultWindowIcon(this);
    setFixedSize(size());
    const QString url = QLatin1String(makerUrl);
    m_labelUrl->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url));
    m_labelProgramName->setText(QStringLiteral("Kavetra version %1").arg(QLatin1String(programVersion)));
    m_textAbout->setHtml(aboutHtml(readResourceText(QStringLiteral(":/GUI/About.html")), QLatin1String(programVersion)));
    m_labelBuild->setText(operatingSystemText());
    m_textAbout->setContextMenuPolicy(Qt::NoContextMenu);
}

QString CAboutDlg::aboutHtml(const QString &html, const QString &version) {
    return html.contains(QStringLiteral("%1")) ? html.arg(version) : html;
}

QString CAboutDlg::operatingSystemText() {
    return QCoreApplication::translate("CAboutDlg", "Operating system: ") + QSysInfo::prettyProductName();
}
