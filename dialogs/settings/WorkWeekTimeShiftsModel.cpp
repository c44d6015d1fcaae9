#include "dialogs/settings/WorkWeekTimeShiftsModel.h"

#include "dialogs/settings/ShiftTime.h"

#include <algorithm>
#include <optional>
#include <utility>

CWorkWeekTimeShiftsModel::CWorkWeekTimeShiftsModel(QObject *parent, DayCalendarPtr firstDay, WorkWeek *week,
                                                   std::shared_ptr<WorkWeek> owner)
    : CCalendarTimeShiftsModel(std::move(firstDay), parent), m_week(week), m_owner(std::move(owner))
{
}

void CWorkWeekTimeShiftsModel::addSelectedDay(int day)
{
    if (day < 1 || day > 7 || m_days.contains(day))
        return;
    emit layoutAboutToBeChanged();
    m_days.append(day);
    emit layoutChanged();
}

void CWorkWeekTimeShiftsModel::clearSelectedDays()
{
    m_days.clear();
}

int CWorkWeekTimeShiftsModel::shiftRows() const
{
    int rows = 0;
    if (!m_week)
        return rows;
    for (int day : m_days) {
        const DayCalendarPtr calendar = m_week->dayCalendar(day);
        if (calendar)
            rows = std::max(rows, static_cast<int>(calendar->shifts.size()));
    }
    return rows;
}

QVariant CWorkWeekTimeShiftsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !m_week || m_days.isEmpty())
        return {};
    std::optional<QTime> common;
    for (int day : m_days) {
        const DayCalendarPtr calendar = m_week->dayCalendar(day);
        if (!calendar || index.row() >= calendar->shifts.size())
            return {};
        const TimeShift &shift = calendar->shifts.at(index.row());
        const QTime value = index.column() == 0 ? shift.start : shift.finish;
        if (common && *common != value)
            return {};
        common = value;
    }
    return *common;
}

bool CWorkWeekTimeShiftsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_week || !index.isValid() || index.column() < 0 || index.column() > 1
        || index.row() < 0 || index.row() > shiftRows())
        return false;
    const QTime time = parseShiftTime(value.toString());
    const int row = index.row();
    emit layoutAboutToBeChanged();
    for (int dayNumber : m_days) {
        const DayCalendarPtr current = m_week->dayCalendar(dayNumber);
        DayCalendar day = current ? *current : DayCalendar();
        if (row < day.shifts.size()) {
            TimeShift &shift = day.shifts[row];
            (index.column() == 1 ? shift.finish : shift.start) = time;
        } else {
            day.shifts.append(TimeShift(time, time));
            day.useBase = false;
        }
        m_week->setDayCalendar(dayNumber, day);
    }
    emit layoutChanged();
    return true;
}
