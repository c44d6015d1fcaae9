#pragma once
// "Change Time" for the seven days of one work week (a dated week or the standard week): the
// user selects days and sets them to take the base calendar's times, to be nonworking, or to
// have the working times typed into the table. It edits the copy it is given; its caller stores
// the copy when the dialog is accepted.

#include "model/CalendarTypes.h"
#include "widgets/KvtModalDialog.h"

#include <memory>

class QListView;
class QModelIndex;
class QRadioButton;
class QTableView;
class CWorkWeekTimeShiftsModel;

class CCalendarWorkWeekEditDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // week must stay alive while the dialog does; owner may hold it for that. baseAvailable is
    // false for a base calendar, whose days cannot take times from a base.
    CCalendarWorkWeekEditDlg(QWidget *parent, bool baseAvailable, WorkWeek *week, std::shared_ptr<WorkWeek> owner = {});

public slots:
    // Drops the shifts whose start or end is not a time and sorts each day's shifts by start;
    // 00:00-00:00 (a whole day) stays.
    void accept() override;
    virtual void SelectedDaysViewClecked(const QModelIndex &index);
    void SetToNonWorking(bool on);
    void SetToBase(bool on);

private:
    // Each selected day copied with useBase and without shifts.
    void setSelectedDays(bool useBase);

    WorkWeek *m_week;
    std::shared_ptr<WorkWeek> m_owner;
    CWorkWeekTimeShiftsModel *m_shifts = nullptr;
    QListView *m_days = nullptr;
    QRadioButton *m_base = nullptr, *m_nonWorking = nullptr, *m_specific = nullptr;
    QTableView *m_table = nullptr;
};
