#pragma once
// The month view of the working-time dialog: every day cell coloured by the level of the calendar
// that decides its working times (white working and gray nonworking by the standard week, green
// by an exception, yellow by a work week, red undecided), today framed in red and the date last
// clicked filled in magenta. Days of the neighbouring months are drawn in a gray pattern.

#include "model/DBOID.h"

#include <QBrush>
#include <QCalendarWidget>

class IProject;

class CCalendarWidget : public QCalendarWidget {
    Q_OBJECT

public:
    explicit CCalendarWidget(QWidget *parent = nullptr);
    ~CCalendarWidget() override;

    // The calendar whose days are coloured; also starts following the clicked date.
    void setCalendar(IProject *project, const DBOID &calendarId);
    // Repaints every cell (after an edit of the calendar).
    void refreshCells() { updateCells(); }
    const QDate &markedDate() const { return m_marked; }

    // The fill of a date's cell by the calendar (the month shown and today aside).
    QBrush levelBrush(const QDate &date) const;

public slots:
    void OnDateClicked(QDate date);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    IProject *m_project = nullptr;  // not owned
    DBOID m_calendarId;
    QDate m_marked;  // the date last clicked
};
