#include "widgets/ConflictDlg.h"

#include "storage/IConfig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString ShowWarnings = QStringLiteral("@show_schedule_warnings");

}  // namespace

// The resource file of a static library registers only when asked to.
static void initWidgetResources() { Q_INIT_RESOURCE(widgets); }

CConflictDlg::CConflictDlg(IConfig *configuration, const QString &taskName, QWidget *parent)
    : QDialog(parent), m_configuration(configuration) {
    initWidgetResources();
    setupUi(taskName);
    const bool show = m_configuration ? m_configuration->GetProperty(ShowWarnings, true).toBool() : true;
    m_showCheckBox->setChecked(!show);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_showCheckBox, &QCheckBox::toggled, this, &CConflictDlg::showdialogAgane);
    QMetaObject::connectSlotsByName(this);
}

void CConflictDlg::setupUi(const QString &taskName) {
    const auto tr = [](const char *text) { return QCoreApplication::translate("conflictDialog", text); };
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("conflictDialog"));
    resize(333, 236);
    setWindowTitle(tr("Dialog"));

    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout_2"));

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("labelCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    m_caption->setText(tr("This action will invoke the planning conflict. The %1 from Project has the limitation or "
                          "connected with another task, not permitting the displacement. To save the limitation or "
                          "connection is impossible.")
                           .arg(taskName));
    m_layout->addWidget(m_caption);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("label"));
    m_picture->setPixmap(QPixmap(QStringLiteral(":/GUI/Bitmaps/conflict.png")));
    m_picture->setScaledContents(false);
    m_picture->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_picture);

    m_showCheckBox = new QCheckBox(this);
    m_showCheckBox->setObjectName(QStringLiteral("showCheckBox"));
    m_showCheckBox->setText(tr("Do not show this dialog again"));
    m_layout->addWidget(m_showCheckBox);

    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("pushButton"));
    m_okButton->setText(tr("Ok"));
    m_layout->addWidget(m_okButton);
}

void CConflictDlg::showdialogAgane(bool doNotShow) {
    try {
        if (m_configuration)
            m_configuration->SetProperty(ShowWarnings, !doNotShow);
    } catch (const std::exception &error) {
        qWarning() << "Cannot store the schedule warning setting:" << error.what();
    }
}

void CConflictDialogReporter::reportConflict(IConfig *configuration, const QString &taskName) {
    CConflictDlg dialog(configuration, taskName, nullptr);
    dialog.exec();
}
