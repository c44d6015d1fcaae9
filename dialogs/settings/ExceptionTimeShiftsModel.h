#pragma once
// The shifts of a calendar exception being edited. Every edit stores a changed copy of the
// exception's day through CalendarException::setDayCalendar; the calendar's own record stays as
// it was until the editor's caller hands the exception back.

#include "dialogs/settings/CalendarTimeShiftsModel.h"

#include <memory>

class CExceptionTimeShiftsModel : public CCalendarTimeShiftsModel {
    Q_OBJECT

public:
    // exception must stay alive while the model does; owner may hold it for that.
    CExceptionTimeShiftsModel(QObject *parent, DayCalendarPtr dayCalendar, CalendarException *exception,
                              std::shared_ptr<CalendarException> owner = {});

    // Edit role only. A typed time in the first blank row appends the shift t-t; in a shift row
    // it sets that shift's start (column 0) or end (column 1).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    DayCalendarPtr dayCalendar() const override;

private:
    CalendarException *m_exception;
    std::shared_ptr<CalendarException> m_owner;
};
