/*
 * Builds the cost form by hand, fills it from the task once in the constructor, and writes back on
 * OK through accept() and apply(). The texts shown for duration, work and fixed cost are
 * remembered, and a field counts as edited only when its text differs from them; name and
 * percentages are compared with the task itself. Work and percentages are set after the duration,
 * each on a recalculated schedule. An error leads to a report instead of closing the dialog.
 */
#include "dialogs/objects/CostDlg.h"

#include "dialogs/objects/QuickEditFields.h"
#include "engine/IDocument.h"
#include "fields/DurationParser.h"
#include "model/ITask.h"
#include "storage/Currency.h"
#include "ui/ExceptionReport.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QString costTr(const char *text) { return QCoreApplication::translate("costDialog", text); }

// Takes the untranslated text, so callers wrap their literals in QT_TRANSLATE_NOOP: the extraction
// tool cannot see a string that reaches translate() through a variable.
QLabel *costCaption(QWidget *parent, const char *name, const char *text) {
    auto *label = new QLabel(costTr(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit *costEdit(QWidget *parent, const char *name, bool enabled = true) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEnabled(enabled);
    return edit;
}

}  // namespace

// The task must not be null, as it is read right here, and it must outlive the dialog because OK
// writes to it. A null document leaves the configuration null.
CCostDlg::CCostDlg(IDocument *document, ITask *task, QWidget *parent)
    : CKvtModalDialog(parent), m_document(document), m_task(task), m_config(document ? document->GetConfig() : nullptr) {
    setObjectName(QStringLiteral("costDialog"));
    setWindowTitle(costTr("Cost Dialog"));
    resize(444, 221);
    auto *grid = new QGridLayout(this);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditName"));
    grid->addWidget(costCaption(this, "label", QT_TRANSLATE_NOOP("costDialog", "Name:")), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);

    auto *group = new QGroupBox(costTr("Cost"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *cells = new QGridLayout(group);
    // These four are disabled because they only display figures; they need no members, since
    // apply() never reads them.
    QLineEdit *total = costEdit(group, "lineEditTotalCost", false);
    QLineEdit *base = costEdit(group, "lineEditBaseCost", false);
    QLineEdit *actual = costEdit(group, "lineEditActualCost", false);
    QLineEdit *remaining = costEdit(group, "lineEditRemainingCost", false);
    QLabel *variance = quickedit::plainLabel(group, "labelVarianceCost");
    m_fixedCost = costEdit(group, "lineEditFixedCost");
    cells->addWidget(costCaption(group, "label_2", QT_TRANSLATE_NOOP("costDialog", "Total:")), 0, 0);
    cells->addWidget(total, 0, 1);
    cells->addWidget(costCaption(group, "label_6", QT_TRANSLATE_NOOP("costDialog", "Fixed:")), 0, 2);
    cells->addWidget(m_fixedCost, 0, 3);
    cells->addWidget(costCaption(group, "label_3", QT_TRANSLATE_NOOP("costDialog", "Base:")), 1, 0);
    cells->addWidget(base, 1, 1);
    cells->addWidget(costCaption(group, "label_7", QT_TRANSLATE_NOOP("costDialog", "Actual:")), 1, 2);
    cells->addWidget(actual, 1, 3);
    cells->addWidget(costCaption(group, "label_4", QT_TRANSLATE_NOOP("costDialog", "Variance:")), 2, 0);
    cells->addWidget(variance, 2, 1);
    cells->addWidget(costCaption(group, "label_8", QT_TRANSLATE_NOOP("costDialog", "Remaining:")), 2, 2);
    cells->addWidget(remaining, 2, 3);
    grid->addWidget(group, 1, 0, 1, 4);

    m_duration = costEdit(this, "lineEditDuration");
    m_percent = costEdit(this, "lineEditPercComp");
    m_work = costEdit(this, "lineEditWork");
    m_percentWork = costEdit(this, "lineEditPercWorkComp");
    grid->addWidget(costCaption(this, "label_9", QT_TRANSLATE_NOOP("costDialog", "Duration:")), 2, 0);
    grid->addWidget(m_duration, 2, 1);
    grid->addWidget(costCaption(this, "label_11", QT_TRANSLATE_NOOP("costDialog", "% complete:")), 2, 2);
    grid->addWidget(m_percent, 2, 3);
    grid->addWidget(costCaption(this, "label_10", QT_TRANSLATE_NOOP("costDialog", "Work:")), 3, 0);
    grid->addWidget(m_work, 3, 1);
    grid->addWidget(costCaption(this, "label_12", QT_TRANSLATE_NOOP("costDialog", "% work complete:")), 3, 2);
    grid->addWidget(m_percentWork, 3, 3);
    grid->addWidget(quickedit::okCancelBox(this, "costDialog"), 4, 0, 1, 4);

    m_name->setText(task->GetName());
    // Kept as displayed, so that apply() can tell an edited field from an untouched one without
    // parsing it.
    m_durationText = quickedit::taskDurationText(task);
    m_duration->setText(m_durationText);
    m_percent->setText(QString::number(task->GetPercentComplete()));
    m_percentWork->setText(QString::number(task->GetPercentWorkComplete()));
    total->setText(FormatCurrencyValue(m_config, task->GetCost()));
    m_fixedCostText = FormatCurrencyValue(m_config, task->GetFixedCost());
    m_fixedCost->setText(m_fixedCostText);
    // A negative baseline cost leaves the field empty, while a baseline of exactly zero is shown
    // as an amount.
    if (task->GetBaselineCost() >= 0)
        base->setText(FormatCurrencyValue(m_config, task->GetBaselineCost()));
    actual->setText(FormatCurrencyValue(m_config, task->GetActualRegularCost()));
    variance->setText(FormatCurrencyValue(m_config, task->GetCostVariance()));
    remaining->setText(FormatCurrencyValue(m_config, task->GetRemainingCost()));
    m_workText = quickedit::workText(task->GetWork(), EDurationType::None);
    m_work->setText(m_workText);

    // A summary task keeps its work field open but locks duration and both percentages. Any other
    // task without assignments locks work and % work instead. Name and fixed cost can be edited in
    // every case.
    if (task->IsSummary()) {
        for (QLineEdit *edit : {m_duration, m_percent, m_percentWork})
            edit->setEnabled(false);
    } else if (task->IsUnassigned()) {
        m_work->setEnabled(false);
        m_percentWork->setEnabled(false);
    }
}

// Closes the dialog only when apply() ran through; otherwise it stays open with the typed values
// still in place.
void CCostDlg::accept() {
    if (runReportingExceptions([this] { apply(); }))
        QDialog::accept();
}

void CCostDlg::apply() {
    // Every parsed field is checked before the first write.
    const bool durationChanged = m_duration->text() != m_durationText;
    // An unreadable duration has to stop OK here, while the task is still unchanged.
    if (durationChanged)
        quickedit::checkDurationText(m_duration->text());
    // Both percentages are compared with the task before the duration is written, so a change of
    // duration cannot make an untouched percentage look edited.
    int percent = 0, percentWork = 0;
    const bool percentChanged = quickedit::readPercent(m_percent->text(), m_task->GetPercentComplete(), &percent);
    const bool percentWorkChanged =
        quickedit::readPercent(m_percentWork->text(), m_task->GetPercentWorkComplete(), &percentWork);
    const bool workChanged = m_work->text() != m_workText;
    // Work is parsed only when its text was edited; the zero is a placeholder that is never
    // written, since the write below has the same condition.
    const Duration work = workChanged ? quickedit::readWork(m_work->text()) : Duration(0);

    if (m_name->text() != m_task->GetName())
        m_task->SetName(m_name->text());
    // Two tests guard this write. An untouched text is not parsed, so a stored amount finer than
    // the display format is not replaced by its shown form; a text that was retyped but parses to
    // the same amount makes no edit.
    if (m_fixedCost->text() != m_fixedCostText) {
        const double fixedCost = ParseCurrencyValue(m_config, m_fixedCost->text());
        if (fixedCost != m_task->GetFixedCost())
            m_task->SetFixedCost(fixedCost);
    }
    if (durationChanged)
        CBaseDurationParser(m_duration->text(), false, DurationType(EDurationType::Day)).applyTo(m_task);
    // The recalculation lets the percentage act on a schedule that already holds the new duration.
    // With a duration and 50 % typed together, the duration is written first, the schedule is
    // brought up to date, and then 50 is set.
    if (percentChanged) {
        quickedit::recalculate(m_document);
        m_task->SetPercentComplete(percent);
    }
    if (percentWorkChanged) {
        quickedit::recalculate(m_document);
        m_task->SetPercentWorkComplete(percentWork);
    }
    // Set last, so the typed work is applied on top of the new duration and percentages.
    if (workChanged) {
        quickedit::recalculate(m_document);
        m_task->SetWork(work);
    }
}
