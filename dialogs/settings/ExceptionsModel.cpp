#include "dialogs/settings/ExceptionsModel.h"

#include "dialogs/settings/CalendarClock.h"
#include "dialogs/settings/CalendarTableValue.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "ui/DelayedCall.h"
#include "ui/MessageBox.h"

#include <QPointer>

CExceptionsModel::CExceptionsModel(QObject *parent) : CCalendarTableModel(parent) {}

int CExceptionsModel::exceptionCount() const
{
    const ICalendar *cal = calendar();
    return cal ? static_cast<int>(cal->exceptions().size()) : 0;
}

int CExceptionsModel::rowOf(const CalendarException &exception) const
{
    const ICalendar *cal = calendar();
    if (!cal)
        return -1;
    const CalendarExceptionList &list = cal->exceptions();
    for (int row = 0; row < list.size(); ++row)
        if (list.at(row)->id == exception.id)
            return row;
    return -1;
}

DBOID CExceptionsModel::idAt(int row) const
{
    const ICalendar *cal = calendar();
    if (!cal || row < 0 || row >= cal->exceptions().size())
        return DBOID();
    return cal->exceptions().at(row)->id;
}

int CExceptionsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

int CExceptionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : exceptionCount() + kBlankRows;
}

QVariant CExceptionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0: return tr("Name");
    case 1: return tr("Start");
    case 2: return tr("Finish");
    default: return {};
    }
}

Qt::ItemFlags CExceptionsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.isValid() && index.row() >= 0 && index.row() <= exceptionCount())
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable;
}

QVariant CExceptionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const ICalendar *cal = calendar();
    const int row = index.row();
    if (!cal || row >= cal->exceptions().size()) {
        if (role == Qt::EditRole && index.column() > 0)
            return QVariant::fromValue(CDateTimeEditData());
        return {};
    }
    const CalendarException &exception = *cal->exceptions().at(row);
    switch (index.column()) {
    case 0: return exception.name;
    case 1:
        return role == Qt::DisplayRole ? QVariant(exception.start)
                                       : QVariant::fromValue(CDateTimeEditData(QDateTime(exception.start, QTime())));
    case 2:
        return role == Qt::DisplayRole ? QVariant(exception.finish)
                                       : QVariant::fromValue(CDateTimeEditData(QDateTime(exception.finish, QTime())));
    default: return {};
    }
}

bool CExceptionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || data(index, Qt::DisplayRole) == value || role != Qt::EditRole)
        return false;
    ICalendar *cal = calendar();
    const int n = exceptionCount();
    const int row = index.row();
    if (!cal || row < 0 || row > n || index.column() < 0 || index.column() > 2)
        return false;

    const bool isNew = row == n;
    // An empty row's editor left without anything typed makes no exception.
    if (isNew && calendarCellBlank(value, index.column()))
        return false;
    CalendarException record;
    if (isNew) {
        record.name = tr("UnNamed");
        record.occurrences = 1;
        record.type = CalendarException::Daily;
        record.period = 1;
        DayCalendar nonworking;
        nonworking.useBase = true;
        record.setDayCalendar(nonworking);
        QDate first = calendarToday();
        if (m_newRecordDate.isValid()) {
            first = m_newRecordDate;
        } else if (n > 0) {
            const QDate lastFinish = cal->exceptions().at(n - 1)->finish;
            first = (lastFinish.isValid() ? lastFinish : calendarToday()).addDays(1);
        }
        record.start = first;
        record.finish = first;
    } else {
        record = *cal->exceptions().at(row);
    }

    const bool follows = isNew || finishFollowsStart(record.id);
    switch (index.column()) {
    case 0:
        record.name = value.toString();
        break;
    case 1:
        record.start = calendarCellDate(value);
        // A null finish ends the sequence by its count of dates and stays so.
        if (record.finish.isValid() && (follows || record.finish < record.start))
            record.finish = record.start;
        break;
    case 2:
        record.finish = calendarCellDate(value);
        if (record.finish.isValid() && record.start > record.finish)
            record.start = record.finish;
        break;
    }

    // Only an exception that takes in every date of its range is asked about: a pattern that
    // recurs (weekly, monthly, yearly) spans years by its nature.
    const bool everyDate = record.type == CalendarException::Daily ||
                           (record.type == CalendarException::EveryNDays && record.period <= 1);
    const QString question = index.column() != 0 && everyDate
                                 ? longExceptionQuestion(record.name, record.start, record.finish)
                                 : QString();
    if (!question.isEmpty()) {
        // Asked once the cell's edit is over: a question box runs an event loop of its own, in
        // which the closing editor would hand its value in again.
        const QPointer<CExceptionsModel> self(this);
        const DBOID shownCalendar = calendarId();
        const int column = index.column();
        const int row = index.row();
        const auto ask = [self, shownCalendar, question, record, isNew, column, row] {
            if (!self || self->calendarId() != shownCalendar)
                return;
            if (showQuestionMessage(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                return;
            // The table may have changed while the question was open.
            if (!self || self->calendarId() != shownCalendar ||
                (isNew ? row != self->exceptionCount() : row >= self->exceptionCount()))
                return;
            self->store(record, isNew, column, self->index(row, column));
        };
        if (!postDelayedCall(ask))
            ask();
        return false;
    }
    return store(record, isNew, index.column(), index);
}

bool CExceptionsModel::store(const CalendarException &record, bool isNew, int column, const QModelIndex &index)
{
    ICalendar *cal = calendar();
    if (!cal)
        return false;
    QSet<int> before;
    for (const CalendarExceptionPtr &exception : cal->exceptions())
        before.insert(exception->id.value());
    const int rows = rowCount();
    if (!storeCalendarRecord([&] {
            beforeEdit();
            isNew ? cal->addException(record) : cal->setException(record);
        }))
        return false;
    if (column == 2) {
        stopFollowing(record.id);
    } else if (isNew) {
        // The new exception's Finish follows its Start until the Finish is typed.
        for (const CalendarExceptionPtr &exception : cal->exceptions())
            if (!before.contains(exception->id.value()))
                m_finishFollows.insert(exception->id.value());
    }
    if (rowCount() != rows) {
        // A new record fills the first blank row; the reserve after it keeps its size.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    emit dataChanged(index, index);
    return true;
}
