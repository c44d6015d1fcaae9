/*
 * Builds the wizard page by hand and answers the wizard's questions about it. The constructor lays
 * out the controls for both directions, and setImportMode later shows those that fit. The losses
 * label depends on the direction and on whether there is text, so setLosses and setImportMode each
 * work out its visibility from both and may be called in either order. startTime and endTime turn
 * the edits into the text the wizard hands to the importer.
 */
#include "plugins/spreadsheet/QPageExport.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Looks texts up in the "QPageExportClass" context, while tr uses "QPageExport"; the export
// question is fetched through both, so a translation needs an entry in each.
QString formText(const char *text) { return QCoreApplication::translate("QPageExportClass", text); }

// With no AM/PM mark in the pattern, hh counts 24 hours, so five in the afternoon gives "17:00:00"
// however the edit displays it.
QString timeText(const QTimeEdit *edit, const char *fallback) {
    const QTime time = edit->time();
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString::fromLatin1(fallback);
}
}  // namespace

QPageExport::QPageExport(QWidget *parent) : QWizardPage(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPageExportClass"));
    resize(446, 303);
    auto *horizontal = new QHBoxLayout(this);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(6);
    horizontal->setContentsMargins(11, 11, 11, 11);
    // This stretch and its twin at the end share the spare width, which keeps the column of
    // controls centred.
    horizontal->addItem(new QSpacerItem(80, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *vertical = new QVBoxLayout();
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);
    vertical->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    vertical->addWidget(m_label);
    m_ownTemplate = new QRadioButton(this);
    m_ownTemplate->setObjectName(QStringLiteral("radioButton_2"));
    m_ownTemplate->setEnabled(false);
    vertical->addWidget(m_ownTemplate);
    m_projectTemplate = new QRadioButton(this);
    m_projectTemplate->setObjectName(QStringLiteral("radioButton"));
    vertical->addWidget(m_projectTemplate);
    vertical->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    m_labelStart = new QLabel(this);
    m_labelStart->setObjectName(QStringLiteral("labelStartTime"));
    grid->addWidget(m_labelStart, 0, 0);
    m_start = new QTimeEdit(this);
    m_start->setObjectName(QStringLiteral("timeEditStart"));
    m_start->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(m_start, 0, 1);
    m_labelEnd = new QLabel(this);
    m_labelEnd->setObjectName(QStringLiteral("labelEndTime"));
    grid->addWidget(m_labelEnd, 1, 0);
    m_end = new QTimeEdit(this);
    m_end->setObjectName(QStringLiteral("timeEditEnd"));
    m_end->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(m_end, 1, 1);
    vertical->addLayout(grid);
    m_losses = new QLabel(this);
    m_losses->setObjectName(QStringLiteral("labelLosses"));
    m_losses->setWordWrap(true);
    // Loss lines appear literally; under automatic format detection a line that looks like markup
    // would be rendered as rich text.
    m_losses->setTextFormat(Qt::PlainText);
    m_losses->hide();
    vertical->addWidget(m_losses);
    horizontal->addLayout(vertical);
    horizontal->addItem(new QSpacerItem(80, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setWindowTitle(formText("QPageExport"));
    m_label->setText(formText("What format of the data would you like to export?"));
    m_ownTemplate->setText(formText("Kavetra Excel Template"));
    m_projectTemplate->setText(formText("Microsoft Project Excel Template"));
    m_labelStart->setText(formText("Default start time:"));
    m_labelEnd->setText(formText("Default end time:"));

    // Radio buttons with the same parent exclude each other, and checking this one is what makes
    // ownTemplateSelected answer false. The other is disabled and hidden, so the user cannot
    // switch to it.
    m_projectTemplate->setChecked(true);
    m_ownTemplate->setChecked(false);
    m_ownTemplate->hide();
    // The same times as the fallbacks in startTime and endTime; keep the pairs equal.
    m_start->setTime(QTime(8, 0, 0));
    m_end->setTime(QTime(17, 0, 0));
}

void QPageExport::setImportMode(bool import) {
    m_import = import;
    m_losses->setVisible(!import && !m_losses->text().isEmpty());
    m_labelStart->setVisible(import);
    m_start->setVisible(import);
    m_labelEnd->setVisible(import);
    m_end->setVisible(import);
    m_label->setText(import ? tr("What format of the data would you like to import?")
                            : tr("What format of the data would you like to export?"));
}

bool QPageExport::ownTemplateSelected() const { return !m_projectTemplate->isChecked(); }

QString QPageExport::startTime() const { return timeText(m_start, "08:00:00"); }

QString QPageExport::endTime() const { return timeText(m_end, "17:00:00"); }

void QPageExport::setLosses(const QStringList &losses) {
    // An empty list also clears the text, so a later setImportMode(false) finds no stale lines to
    // show.
    m_losses->setText(losses.isEmpty() ? QString()
                                       : tr("The workbook cannot carry everything in this plan:") + QLatin1Char('\n') +
                                             losses.join(QLatin1Char('\n')));
    m_losses->setVisible(!m_import && !losses.isEmpty());
}

QString QPageExport::lossesText() const { return m_losses->text(); }
