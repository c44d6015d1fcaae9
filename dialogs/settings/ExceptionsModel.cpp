#include "dialogs/settings/ExceptionsModel.h"

#include "dialogs/settings/CalendarClock.h"
#include "dialogs/settings/CalendarTableValue.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IProject.h"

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

    switch (index.column()) {
    case 0:
        record.name = value.toString();
        break;
    case 1:
        record.start = calendarCellDate(value);
        // A null finish ends the sequence by its count of dates and stays so.
        if (record.finish.isValid() && record.finish < record.start)
            record.finish = record.start;
        break;
    case 2:
        record.finish = calendarCellDate(value);
        if (record.finish.isValid() && record.start > record.finish)
            record.start = record.finish;
        break;
    }

    const int before = rowCount();
    if (!storeCalendarRecord([&] {
            beforeEdit();
            isNew ? cal->addException(record) : cal->setException(record);
        }))
        return false;
    if (rowCount() != before) {
        // A new record fills the first blank row; the reserve after it keeps its size.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    emit dataChanged(index, index);
    return true;
}
