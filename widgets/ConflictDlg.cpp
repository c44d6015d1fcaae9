/*
 * Builds a modal warning about a planning conflict and keeps its opt-out box in step with one
 * boolean setting. The constructor registers the resources, builds the widgets, ticks the box from
 * the setting and only then connects it, so that just later toggles are written. The reporter
 * methods at the end create the dialog on the stack and block until it closes. A stored false only
 * ticks the box here; it does not keep the dialog from opening.
 */
#include "widgets/ConflictDlg.h"

#include "storage/IConfig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString ShowWarnings = QStringLiteral("@show_schedule_warnings");

}  // namespace

// The resource file of a static library registers only when asked to.
static void initWidgetResources() { Q_INIT_RESOURCE(widgets); }

CConflictDlg::CConflictDlg(IConfig *configuration, const QString &taskName, QWidget *parent)
    : CConflictDlg(configuration, taskName, QStringList(), parent) {}

CConflictDlg::CConflictDlg(IConfig *configuration, const QString &taskName, const QStringList &lines, QWidget *parent)
    : QDialog(parent), m_configuration(configuration) {
    // Has to run before setupUi, which loads the picture from a ":/" path: until the resources are
    // registered, such a path gives a null pixmap.
    initWidgetResources();
    setupUi(taskName, lines);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The setting means "show" and the box "do not show", so the value is inverted: a stored false
    // ticks the box, and a null configuration leaves it clear.
    const bool show = m_configuration ? m_configuration->GetProperty(ShowWarnings, true).toBool() : true;
    m_showCheckBox->setChecked(!show);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_showCheckBox, &QCheckBox::toggled, this, &CConflictDlg::showdialogAgane);
    QMetaObject::connectSlotsByName(this);
}

void CConflictDlg::setupUi(const QString &taskName, const QStringList &lines) {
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

    // Plain text: the lines carry the tasks' names as the user typed them. Many of them scroll.
    m_linesArea = new QScrollArea(this);
    m_linesArea->setObjectName(QStringLiteral("scrollConflicts"));
    m_linesArea->setFrameShape(QFrame::NoFrame);
    // Lets the label follow the viewport's width, so long lines wrap; this matters because the
    // horizontal scroll bar is off.
    m_linesArea->setWidgetResizable(true);
    m_linesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below gives it to the scroll area, which then
    // owns it.
    m_lines = new QLabel;
    m_lines->setObjectName(QStringLiteral("labelConflicts"));
    m_lines->setTextFormat(Qt::PlainText);
    m_lines->setWordWrap(true);
    m_lines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lines->setText(lines.join(QLatin1Char('\n')));
    m_linesArea->setWidget(m_lines);
    m_linesArea->setVisible(!lines.isEmpty());
    m_layout->addWidget(m_linesArea);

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

    if (!lines.isEmpty()) {
        // Wide enough to read a line in a few rows, and as high as the texts need, up to a dozen
        // rows of lines (the rest scroll).
        // Measured beside the scroll bar, so that the lines fit whether it shows or not.
        const QMargins margins = m_layout->contentsMargins();
        // With an average character width of 7 this gives 420; with 5 it would be 300, so the 333
        // minimum holds.
        const int width = std::max(333, 60 * fontMetrics().averageCharWidth());
        const int wanted = m_lines->heightForWidth(width - margins.left() - margins.right() -
                                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // At a line spacing of 16 the cap is 192: text needing 48 gets 48, text needing 300 gets
        // 192 and scrolls. The height is fixed before the layout is asked for its total, which has
        // to include it.
        m_linesArea->setFixedHeight(std::min(wanted, 12 * fontMetrics().lineSpacing()));
        resize(width, std::max(236, m_layout->totalHeightForWidth(width)));
    }
}

void CConflictDlg::showdialogAgane(bool doNotShow) {
    // An exception must not leave a slot and pass through Qt's signal code. After a failed write
    // the box keeps the user's choice, though the setting was not stored.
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

void CConflictDialogReporter::reportConflicts(IConfig *configuration, const QString &taskNames,
                                              const QStringList &lines) {
    CConflictDlg dialog(configuration, taskNames, lines, nullptr);
    dialog.exec();
}
