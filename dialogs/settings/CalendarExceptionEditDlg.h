#pragma once
// "Change working time" for one calendar exception: whether its dates are nonworking or have
// their own working times, its recurrence pattern (daily, weekly, monthly, yearly) and the range
// of the recurrence. It edits the copy it is given and never talks to the calendar: its caller
// stores the copy when the dialog is accepted. The name is edited in the exceptions table.

#include "model/CalendarTypes.h"
#include "widgets/KvtModalDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class CExceptionTimeShiftsModel;

class CCalendarExceptionEditDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // exception must stay alive while the dialog does; owner may hold it for that.
    CCalendarExceptionEditDlg(QWidget *parent, CalendarException *exception,
                              std::shared_ptr<CalendarException> owner = {});

    // The end date follows the start date until the end date is changed (an exception just made,
    // whose Finish still follows its Start). Off by default.
    void setFinishFollowsStart(bool follows) { m_finishFollows = follows; }
    // Whether the end date was changed by the user in this visit.
    bool finishEdited() const { return m_finishEdited; }

public slots:
    // Stores the controls into the exception, then accepts; dates that last longer than a year
    // are asked about first, and a No keeps the dialog open with nothing stored.
    void accept() override;
    void DailyTabShow(bool);
    void WeeklyTabShow(bool);
    void MonthlyTabShow(bool);
    void YearlyTabShow(bool);
    void onWeekDayChanged();

private:
    void buildForm();
    void load();

    CalendarException *m_exception;
    std::shared_ptr<CalendarException> m_owner;
    CExceptionTimeShiftsModel *m_shifts = nullptr;

    QRadioButton *m_nonworking = nullptr, *m_workingTimes = nullptr;
    QTableView *m_table = nullptr;
    QRadioButton *m_daily = nullptr, *m_weekly = nullptr, *m_monthly = nullptr, *m_yearly = nullptr;
    QStackedWidget *m_pages = nullptr;
    QSpinBox *m_dayRecurrence = nullptr, *m_weekRecurrence = nullptr;
    std::array<QCheckBox *, 7> m_weekDays{};  // Monday .. Sunday
    QRadioButton *m_monthDayChoice = nullptr, *m_monthTheChoice = nullptr;
    QSpinBox *m_monthDay = nullptr, *m_monthPeriod = nullptr, *m_monthPeriod2 = nullptr;
    QComboBox *m_monthPosition = nullptr, *m_monthWeekday = nullptr;
    QRadioButton *m_yearOnChoice = nullptr, *m_yearTheChoice = nullptr;
    QDateEdit *m_yearOn = nullptr;
    QComboBox *m_yearPosition = nullptr, *m_yearWeekday = nullptr, *m_yearMonth = nullptr;
    QDateEdit *m_start = nullptr, *m_end = nullptr;
    QRadioButton *m_endAfter = nullptr, *m_endBy = nullptr;
    QSpinBox *m_occurrences = nullptr;
    bool m_finishFollows = false;  // the end date follows the start date until it is changed
    bool m_finishEdited = false;   // the user changed the end date
    bool m_endFollowing = false;   // the end date is being set to follow the start date
};
