#include "dialogs/settings/WorkWeeksModel.h"

#include "dialogs/settings/CalendarClock.h"
#include "dialogs/settings/CalendarTableValue.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IProject.h"

CWorkWeeksModel::CWorkWeeksModel(QObject *parent) : CCalendarTableModel(parent) {}

int CWorkWeeksModel::weekCount() const
{
    const ICalendar *cal = calendar();
    return cal ? static_cast<int>(cal->workWeeks().size()) : 0;
}

int CWorkWeeksModel::rowOf(const WorkWeek &week) const
{
    const ICalendar *cal = calendar();
    if (!cal)
        return -1;
    if (cal->stdWeek() && cal->stdWeek()->id == week.id)
        return 0;
    const WorkWeekList &list = cal->workWeeks();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i)->id == week.id)
            return i + 1;
    return -1;
}

DBOID CWorkWeeksModel::idAt(int row) const
{
    const ICalendar *cal = calendar();
    if (!cal)
        return DBOID();
    if (row == 0)
        return cal->stdWeek() ? cal->stdWeek()->id : DBOID();
    if (row >= 1 && row <= cal->workWeeks().size())
        return cal->workWeeks().at(row - 1)->id;
    return DBOID();
}

int CWorkWeeksModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

int CWorkWeeksModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + weekCount() + kBlankRows;
}

QVariant CWorkWeeksModel::headerData(int section, Qt::Orientation orientation, int role) const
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

Qt::ItemFlags CWorkWeeksModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = index.row();
    if (!index.isValid() || row < 0)
        return Qt::ItemIsSelectable;
    if (row == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (row <= weekCount() + 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable;
}

QVariant CWorkWeeksModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row();
    if (row == 0)
        return index.column() == 0 ? QVariant(tr("Default")) : QVariant();
    const ICalendar *cal = calendar();
    if (!cal || row > cal->workWeeks().size()) {
        if (index.column() == 0)
            return {};
        // A blank row's dates open the date editor of the exceptions' blank row: it reads a date
        // typed whole and refuses in words what reads as none, so letters make no work week.
        return role == Qt::EditRole ? QVariant::fromValue(CDateTimeEditData()) : QVariant(QDate());
    }
    const WorkWeek &week = *cal->workWeeks().at(row - 1);
    switch (index.column()) {
    case 0: return week.name;
    case 1: return week.start;
    case 2: return week.finish;
    default: return {};
    }
}

bool CWorkWeeksModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || data(index, Qt::DisplayRole) == value || role != Qt::EditRole)
        return false;
    ICalendar *cal = calendar();
    const int m = weekCount();
    const int row = index.row();
    if (!cal || row < 1 || row > m + 1 || index.column() < 0 || index.column() > 2)
        return false;

    const bool isNew = row - 1 == m;
    // An empty row's editor left without anything typed makes no work week.
    if (isNew && calendarCellBlank(value, index.column()))
        return false;
    WorkWeek record;
    if (isNew) {
        record.name = tr("UnNamed");
        QDate first = calendarToday();
        if (m > 0) {
            const QDate lastFinish = cal->workWeeks().at(m - 1)->finish;
            first = lastFinish.isValid() ? lastFinish.addDays(1) : QDate();
        }
        record.start = first;
        record.finish = first;
    } else {
        record = *cal->workWeeks().at(row - 1);
    }

    switch (index.column()) {
    case 0:
        if (!value.toString().isEmpty())
            record.name = value.toString();
        break;
    case 1: {
        const QDate date = calendarCellDate(value);
        if (date.isValid()) {
            record.start = date;
            if (record.finish < date)
                record.finish = date;
        }
        break;
    }
    case 2: {
        const QDate date = calendarCellDate(value);
        if (date.isValid()) {
            record.finish = date;
            if (record.start > date)
                record.start = date;
        }
        break;
    }
    }

    // An empty name or a value that is not a date leaves a stored week as it was.
    if (!isNew) {
        const WorkWeek &old = *cal->workWeeks().at(row - 1);
        if (old.name == record.name && old.start == record.start && old.finish == record.finish)
            return false;
    }
    if (isNew) {
        DayCalendar fromBase;
        fromBase.useBase = true;
        for (int day = 1; day <= 7; ++day)
            record.setDayCalendar(day, fromBase);
    }

    const int before = rowCount();
    if (!storeCalendarRecord([&] {
            beforeEdit();
            isNew ? cal->addWorkWeek(record) : cal->setWorkWeek(record);
        }))
        return false;
    if (rowCount() != before) {
        // A new week fills the first blank row; the reserve after it keeps its size.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    emit dataChanged(index, index);
    return true;
}
