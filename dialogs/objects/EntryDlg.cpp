#include "dialogs/objects/EntryDlg.h"

#include "dialogs/objects/QuickEditFields.h"
#include "fields/DurationParser.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "ui/ExceptionReport.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QString entryTr(const char *text) { return QCoreApplication::translate("entryDialog", text); }
}  // namespace

CEntryDlg::CEntryDlg(IDocument *document, ITask *task, QWidget *parent)
    : CKvtModalDialog(parent), m_document(document), m_task(task) {
    setObjectName(QStringLiteral("entryDialog"));
    setWindowTitle(entryTr("Entry Dialog"));
    resize(247, 151);
    auto *grid = new QGridLayout(this);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditName"));
    m_duration = new QLineEdit(this);
    m_duration->setObjectName(QStringLiteral("lineEditDuration"));
    m_start = new QDateTimeEdit(this);
    m_start->setObjectName(QStringLiteral("dateTimeEditStart"));
    m_finish = new QDateTimeEdit(this);
    m_finish->setObjectName(QStringLiteral("dateTimeEditFinish"));
    const std::pair<const char *, QWidget *> rows[] = {
        {QT_TRANSLATE_NOOP("entryDialog", "Name:"), m_name},
        {QT_TRANSLATE_NOOP("entryDialog", "Duration:"), m_duration},
        {QT_TRANSLATE_NOOP("entryDialog", "Start Date:"), m_start},
        {QT_TRANSLATE_NOOP("entryDialog", "Finish Date:"), m_finish},
    };
    for (int row = 0; row < 4; ++row) {
        auto *caption = new QLabel(entryTr(rows[row].first), this);
        caption->setObjectName(row == 0 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(row + 1));
        caption->setBuddy(rows[row].second);
        grid->addWidget(caption, row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    grid->addWidget(quickedit::okCancelBox(this, "entryDialog"), 4, 0, 1, 2);

    m_name->setText(task->GetName());
    m_durationText = quickedit::taskDurationText(task);
    m_duration->setText(m_durationText);
    quickedit::makeWallClock(m_start);
    quickedit::makeWallClock(m_finish);
    m_start->setDateTime(task->GetStart());
    m_finish->setDateTime(task->GetFinish());
}

void CEntryDlg::accept() {
    if (runReportingExceptions([this] { apply(); }))
        QDialog::accept();
}

void CEntryDlg::apply() {
    const bool durationChanged = m_duration->text() != m_durationText;
    if (durationChanged)
        quickedit::checkDurationText(m_duration->text());
    if (m_name->text() != m_task->GetName())
        m_task->SetName(m_name->text());
    if (durationChanged)
        CBaseDurationParser(m_duration->text(), false, DurationType(EDurationType::Day)).applyTo(m_task);
    applyDates();
}

void CEntryDlg::applyDates() {
    const QDateTime start = m_start->dateTime();
    const QDateTime finish = m_finish->dateTime();
    if ((start == m_task->GetStart() && finish == m_task->GetFinish()) || finish < start)
        return;
    quickedit::recalculate(m_document);
    // The duration is the working time between the new dates; the finish follows from it.
    if (ICalendar *calendar = m_task->GetCalendar())
        m_task->SetDuration(calendar->workTimeBetween(start, finish), true);
    quickedit::recalculate(m_document);
    m_task->SetStart(start);
}
