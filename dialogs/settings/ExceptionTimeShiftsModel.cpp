#include "dialogs/settings/ExceptionTimeShiftsModel.h"

#include "dialogs/settings/ShiftTime.h"

#include <utility>

CExceptionTimeShiftsModel::CExceptionTimeShiftsModel(QObject *parent, DayCalendarPtr dayCalendar,
                                                     CalendarException *exception,
                                                     std::shared_ptr<CalendarException> owner)
    : CCalendarTimeShiftsModel(std::move(dayCalendar), parent), m_exception(exception), m_owner(std::move(owner))
{
}

DayCalendarPtr CExceptionTimeShiftsModel::dayCalendar() const
{
    return m_exception ? m_exception->dayCalendar() : DayCalendarPtr();
}

bool CExceptionTimeShiftsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_exception || !index.isValid() || index.column() < 0 || index.column() > 1)
        return false;
    const QTime time = parseShiftTime(value.toString());
    const DayCalendarPtr current = m_exception->dayCalendar();
    DayCalendar day = current ? *current : DayCalendar();
    const int row = index.row();
    const bool append = row == day.shifts.size();
    if (append) {
        day.shifts.append(TimeShift(time, time));
    } else if (row >= 0 && row < day.shifts.size()) {
        TimeShift &shift = day.shifts[row];
        (index.column() == 1 ? shift.finish : shift.start) = time;
    } else {
        return false;
    }
    if (append) {
        // The blank reserve keeps its size: the table grows by the row just filled.
        emit layoutAboutToBeChanged();
        m_exception->setDayCalendar(day);
        emit layoutChanged();
    } else {
        m_exception->setDayCalendar(day);
    }
    emit dataChanged(this->index(row, 0), this->index(row, 1));
    return true;
}
