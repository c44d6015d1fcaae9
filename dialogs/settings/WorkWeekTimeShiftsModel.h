#pragma once
// The shifts of the selected days of a work week being edited, all at once. A cell shows a time
// only where every selected day has a shift in that row with that same value. Every edit stores
// a changed copy of each selected day through WorkWeek::setDayCalendar.

#include "dialogs/settings/CalendarTimeShiftsModel.h"

#include <QList>

#include <memory>

class CWorkWeekTimeShiftsModel : public CCalendarTimeShiftsModel {
    Q_OBJECT

public:
    // week must stay alive while the model does; owner may hold it for that. No day is selected.
    CWorkWeekTimeShiftsModel(QObject *parent, DayCalendarPtr firstDay, WorkWeek *week,
                             std::shared_ptr<WorkWeek> owner = {});

    // Selects day 1..7 (Monday..Sunday) unless it is selected already, then announces the layout.
    void addSelectedDay(int day);
    // Empties the selection; the caller announces the layout change.
    void clearSelectedDays();
    const QList<int> &selectedDays() const { return m_days; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role only. For each selected day: a shift row of that day gets its start (column 0) or
    // end (column 1) set; a day without a shift in that row gets the shift t-t appended and stops
    // taking its times from the base calendar.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    int shiftRows() const override;

private:
    WorkWeek *m_week;
    std::shared_ptr<WorkWeek> m_owner;
    QList<int> m_days;  // selected days in the order they were added
};
