#include "dialogs/objects/WorkDlg.h"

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
#include <QLabel>
#include <QLineEdit>

namespace {

QString workTr(const char *text) { return QCoreApplication::translate("workDialog", text); }

QLabel *workCaption(QWidget *parent, const char *name, const char *text) {
    auto *label = new QLabel(workTr(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit *workEdit(QWidget *parent, const char *name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(90);  // the dialog keeps its minimum size: room for a duration text
    return edit;
}

}  // namespace

CWorkDlg::CWorkDlg(IDocument *document, ITask *task, QWidget *parent)
    : CKvtModalDialog(parent), m_document(document), m_task(task) {
    setObjectName(QStringLiteral("workDialog"));
    setWindowTitle(workTr(" Work Dialog"));
    resize(467, 239);
    auto *grid = new QGridLayout(this);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditName"));
    m_duration = workEdit(this, "lineEditDuration");
    m_percent = workEdit(this, "lineEditPercComp");
    QLabel *resources = quickedit::plainLabel(this, "labelResources");
    grid->addWidget(workCaption(this, "label", QT_TRANSLATE_NOOP("workDialog", "Name:")), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(workCaption(this, "label_9", QT_TRANSLATE_NOOP("workDialog", "Duration:")), 1, 0);
    grid->addWidget(m_duration, 1, 1);
    grid->addWidget(workCaption(this, "label_11", QT_TRANSLATE_NOOP("workDialog", "% complete:")), 1, 2);
    grid->addWidget(m_percent, 1, 3);
    grid->addWidget(workCaption(this, "label_5", QT_TRANSLATE_NOOP("workDialog", "Resources:")), 2, 0);
    grid->addWidget(resources, 2, 1, 1, 3);

    auto *group = new QGroupBox(workTr("Work"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *cells = new QGridLayout(group);
    m_work = workEdit(group, "lineEditWork");
    m_percentWork = workEdit(group, "lineEditPercWorkComp");
    m_actualWork = workEdit(group, "lineEditActualWork");
    m_remainingWork = workEdit(group, "lineEditRemainingWork");
    QLineEdit *base = workEdit(group, "lineEditBaseWork");
    base->setEnabled(false);
    QLabel *variance = quickedit::plainLabel(group, "labelVarianceWork");
    cells->addWidget(workCaption(group, "label_2", QT_TRANSLATE_NOOP("workDialog", "Total:")), 0, 0);
    cells->addWidget(m_work, 0, 1);
    cells->addWidget(workCaption(group, "label_12", QT_TRANSLATE_NOOP("workDialog", "% work complete:")), 0, 2);
    cells->addWidget(m_percentWork, 0, 3);
    cells->addWidget(workCaption(group, "label_7", QT_TRANSLATE_NOOP("workDialog", "Actual:")), 1, 0);
    cells->addWidget(m_actualWork, 1, 1);
    cells->addWidget(workCaption(group, "label_8", QT_TRANSLATE_NOOP("workDialog", "Remaining:")), 1, 2);
    cells->addWidget(m_remainingWork, 1, 3);
    cells->addWidget(workCaption(group, "label_3", QT_TRANSLATE_NOOP("workDialog", "Base:")), 2, 0);
    cells->addWidget(base, 2, 1);
    cells->addWidget(workCaption(group, "label_4", QT_TRANSLATE_NOOP("workDialog", "Variance:")), 2, 2);
    cells->addWidget(variance, 2, 3);
    grid->addWidget(group, 3, 0, 1, 4);
    grid->addWidget(quickedit::okCancelBox(this, "workDialog"), 4, 3);

    m_name->setText(task->GetName());
    m_durationText = quickedit::taskDurationText(task);
    m_duration->setText(m_durationText);
    m_percent->setText(QString::number(task->GetPercentComplete()));
    m_percentWork->setText(QString::number(task->GetPercentWorkComplete()));
    resources->setText(resourceNamesText(task, true));
    m_workText = quickedit::workText(task->GetWork(), EDurationType::Hour);
    m_actualWorkText = quickedit::workText(task->GetActualWork(), EDurationType::Hour);
    m_remainingWorkText = quickedit::workText(task->GetRemainingWork(), EDurationType::Hour);
    m_work->setText(m_workText);
    m_actualWork->setText(m_actualWorkText);
    m_remainingWork->setText(m_remainingWorkText);
    if (task->GetBaselineWork() >= Duration(0)) {
        base->setText(quickedit::workText(task->GetBaselineWork(), EDurationType::Hour));
        variance->setText(quickedit::workText(task->GetWorkVariance(), EDurationType::Hour));
    }

    if (task->IsSummary()) {
        for (QLineEdit *edit : {m_duration, m_percent, m_percentWork})
            edit->setEnabled(false);
    } else if (task->IsUnassigned()) {
        for (QLineEdit *edit : {m_work, m_actualWork, m_remainingWork, m_percentWork})
            edit->setEnabled(false);
    }
    adjustSize();
    setFixedSize(minimumSizeHint());
}

void CWorkDlg::accept() {
    if (runReportingExceptions([this] { apply(); }))
        QDialog::accept();
}

void CWorkDlg::apply() {
    // Every parsed field is checked before the first write.
    const bool durationChanged = m_duration->text() != m_durationText;
    if (durationChanged)
        quickedit::checkDurationText(m_duration->text());
    int percent = 0, percentWork = 0;
    const bool percentChanged = quickedit::readPercent(m_percent->text(), m_task->GetPercentComplete(), &percent);
    const bool percentWorkChanged =
        quickedit::readPercent(m_percentWork->text(), m_task->GetPercentWorkComplete(), &percentWork);
    const bool workChanged = m_work->text() != m_workText;
    const bool remainingChanged = m_remainingWork->text() != m_remainingWorkText;
    const bool actualChanged = m_actualWork->text() != m_actualWorkText;
    const Duration work = workChanged ? quickedit::readWork(m_work->text()) : Duration(0);
    const Duration remaining = remainingChanged ? quickedit::readWork(m_remainingWork->text()) : Duration(0);
    const Duration actual = actualChanged ? quickedit::readWork(m_actualWork->text()) : Duration(0);

    if (m_name->text() != m_task->GetName())
        m_task->SetName(m_name->text());
    if (durationChanged)
        CBaseDurationParser(m_duration->text(), false, DurationType(EDurationType::Day)).applyTo(m_task);
    if (percentChanged) {
        quickedit::recalculate(m_document);
        m_task->SetPercentComplete(percent);
    }
    if (percentWorkChanged) {
        quickedit::recalculate(m_document);
        m_task->SetPercentWorkComplete(percentWork);
    }
    if (workChanged) {
        quickedit::recalculate(m_document);
        m_task->SetWork(work);
    }
    if (remainingChanged) {
        quickedit::recalculate(m_document);
        m_task->SetRemainingWork(remaining);
    }
    if (actualChanged) {
        quickedit::recalculate(m_document);
        m_task->SetActualWork(actual);
    }
}
