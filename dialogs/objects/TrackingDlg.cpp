#include "dialogs/objects/TrackingDlg.h"

#include "dialogs/objects/QuickEditFields.h"
#include "fields/DurationParser.h"
#include "fields/ResourceNamesText.h"
#include "model/ITask.h"
#include "ui/ExceptionReport.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString trackingTr(const char *text) { return QCoreApplication::translate("trackingDialog", text); }

QLabel *trackingCaption(QWidget *parent, const char *name, const char *text, int maximumWidth = QWIDGETSIZE_MAX) {
    auto *label = new QLabel(trackingTr(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setMaximumWidth(maximumWidth);
    return label;
}

// One of the Start and Finish groups: baseline, current and variance.
QGroupBox *datesGroup(QWidget *parent, const char *name, const char *title, const char *const captions[3],
                      const char *const values[3], const QString texts[3]) {
    auto *group = new QGroupBox(trackingTr(title), parent);
    group->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(group);
    static const char *const words[3] = {QT_TRANSLATE_NOOP("trackingDialog", "Baseline:"),
                                         QT_TRANSLATE_NOOP("trackingDialog", "Current:"),
                                         QT_TRANSLATE_NOOP("trackingDialog", "Variance:")};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(trackingCaption(group, captions[row], words[row], 60), row, 0);
        QLabel *value = quickedit::plainLabel(group, values[row]);
        value->setText(texts[row]);
        grid->addWidget(value, row, 1);
    }
    return group;
}

}  // namespace

CTrackingDlg::CTrackingDlg(IDocument *document, ITask *task, QWidget *parent)
    : CKvtModalDialog(parent), m_document(document), m_task(task) {
    setObjectName(QStringLiteral("trackingDialog"));
    setWindowTitle(trackingTr("Tracking Dialog"));
    resize(554, 170);
    auto *grid = new QGridLayout(this);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditName"));
    m_duration = new QLineEdit(this);
    m_duration->setObjectName(QStringLiteral("lineEditDuration"));
    m_duration->setMaximumWidth(110);
    m_percent = new QLineEdit(this);
    m_percent->setObjectName(QStringLiteral("lineEditPercentComplete"));
    m_percent->setMaximumWidth(110);
    QLabel *resources = quickedit::plainLabel(this, "labelResources");
    grid->addWidget(trackingCaption(this, "label", QT_TRANSLATE_NOOP("trackingDialog", "Name:")), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(trackingCaption(this, "label_2", QT_TRANSLATE_NOOP("trackingDialog", "Duration:")), 0, 2);
    grid->addWidget(m_duration, 0, 3);
    grid->addWidget(quickedit::okCancelBox(this, "trackingDialog", Qt::Vertical), 0, 4, 2, 1);
    grid->addWidget(trackingCaption(this, "label_5", QT_TRANSLATE_NOOP("trackingDialog", "Resources:")), 1, 0);
    grid->addWidget(resources, 1, 1);
    grid->addWidget(trackingCaption(this, "label_3", QT_TRANSLATE_NOOP("trackingDialog", "% complete:")), 1, 2);
    grid->addWidget(m_percent, 1, 3);

    // Baseline values and variances only when the task has a baseline date.
    QString start[3] = {{}, quickedit::dateText(task->GetStart()), {}};
    if (task->GetBaselineStart().isValid()) {
        start[0] = quickedit::dateText(task->GetBaselineStart());
        start[2] = quickedit::workText(task->GetStartVariance(), EDurationType::None);
    }
    QString finish[3] = {{}, quickedit::dateText(task->GetFinish()), {}};
    if (task->GetBaselineFinish().isValid()) {
        finish[0] = quickedit::dateText(task->GetBaselineFinish());
        finish[2] = quickedit::workText(task->GetFinishVariance(), EDurationType::None);
    }
    static const char *const startCaptions[3] = {"label_4", "label_6", "label_7"};
    static const char *const startValues[3] = {"labelBaseLineStart", "labelCurrentStart", "labelVarianceStart"};
    static const char *const finishCaptions[3] = {"label_11", "label_12", "label_13"};
    static const char *const finishValues[3] = {"labelBaseLineFunish", "labelCurrentFinish", "labelVarianceFinish"};
    auto *groups = new QHBoxLayout;
    groups->setObjectName(QStringLiteral("horizontalLayout_2"));
    groups->addWidget(datesGroup(this, "groupBox", QT_TRANSLATE_NOOP("trackingDialog", "Start"), startCaptions,
                                 startValues, start));
    groups->addWidget(datesGroup(this, "groupBox_2", QT_TRANSLATE_NOOP("trackingDialog", "Finish"), finishCaptions,
                                 finishValues, finish));
    grid->addLayout(groups, 2, 0, 1, 5);

    m_name->setText(task->GetName());
    m_durationText = quickedit::taskDurationText(task);
    m_duration->setText(m_durationText);
    m_percent->setText(QString::number(task->GetPercentComplete()));
    resources->setText(resourceNamesText(task, true));
    if (task->IsSummary()) {
        m_duration->setEnabled(false);
        m_percent->setEnabled(false);
    }
}

void CTrackingDlg::accept() {
    if (runReportingExceptions([this] { apply(); }))
        QDialog::accept();
}

void CTrackingDlg::apply() {
    const bool durationChanged = m_duration->text() != m_durationText;
    if (durationChanged)
        quickedit::checkDurationText(m_duration->text());
    int percent = 0;
    const bool percentChanged = quickedit::readPercent(m_percent->text(), m_task->GetPercentComplete(), &percent);

    if (m_name->text() != m_task->GetName())
        m_task->SetName(m_name->text());
    if (durationChanged)
        CBaseDurationParser(m_duration->text(), false, DurationType(EDurationType::Day)).applyTo(m_task);
    quickedit::recalculate(m_document);
    if (percentChanged)
        m_task->SetPercentComplete(percent);
}
