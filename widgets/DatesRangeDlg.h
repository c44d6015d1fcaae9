#pragma once
// CDatesRangeDlg: asks for a date range with two month calendars, each paired with a date edit.
// While the user picks, the start stays strictly earlier than the end: a start on or after the
// end moves the end to the next day, an end on or before the start moves the start to the day
// before. It opens on today and tomorrow, or on the dates passed in when both are valid and in
// order. After OK the range is the selected dates of the two calendars.

#include "widgets/KvtModalDialog.h"

#include <QDate>

class QCalendarWidget;
class QDateEdit;

class CDatesRangeDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CDatesRangeDlg(QWidget *parent, const QDate &start, const QDate &end);

    QDate startDate() const;
    QDate endDate() const;

private slots:
    void onFromDateChanged(const QDate &date);
    void onToDateChanged(const QDate &date);

private:
    QCalendarWidget *m_fromCalendar = nullptr;
    QCalendarWidget *m_toCalendar = nullptr;
    QDateEdit *m_fromEdit = nullptr;
    QDateEdit *m_toEdit = nullptr;
};
