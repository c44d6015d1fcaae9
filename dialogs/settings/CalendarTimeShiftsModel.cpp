#include "dialogs/settings/CalendarTimeShiftsModel.h"

#include <utility>

CCalendarTimeShiftsModel::CCalendarTimeShiftsModel(DayCalendarPtr dayCalendar, QObject *parent)
    : QAbstractTableModel(parent), m_dayCalendar(std::move(dayCalendar))
{
}

int CCalendarTimeShiftsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

int CCalendarTimeShiftsModel::shiftRows() const
{
    const DayCalendarPtr day = dayCalendar();
    return day ? static_cast<int>(day->shifts.size()) : 0;
}

int CCalendarTimeShiftsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shiftRows() + kBlankRows;
}

QVariant CCalendarTimeShiftsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return tr("Start");
    if (section == 1)
        return tr("End");
    return {};
}

Qt::ItemFlags CCalendarTimeShiftsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = index.row();
    if (index.isValid() && row >= 0 && row <= shiftRows())
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable;
}

QVariant CCalendarTimeShiftsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const DayCalendarPtr day = dayCalendar();
    if (!day || index.row() >= day->shifts.size())
        return {};
    const TimeShift &shift = day->shifts.at(index.row());
    return index.column() == 0 ? shift.start : shift.finish;
}
