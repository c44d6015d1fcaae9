#pragma once
// CExtendedCalendarWidget: the date-time editor's pop-up for a working-time calendar. Days off
// are painted grey on dark grey and cannot be chosen: clicks on them and keys that would move
// the selection onto them are swallowed. A calendar the project does not know turns all of this
// off.

#include "model/DBOID.h"

#include <QCalendarWidget>
#include <QHash>
#include <QRect>

class IDocument;
class IProject;
class ICalendar;

class CExtendedCalendarWidget : public QCalendarWidget {
public:
    CExtendedCalendarWidget(IDocument *document, const DBOID &calendarId, QWidget *parent = nullptr);

    // The calendar whose days off are marked; null when the project does not know it.
    ICalendar *calendar() const;
    // Where the days off met so far were painted (at most 366).
    const QHash<QDate, QRect> &dayOffCells() const { return m_dayOffCells; }
    // The date a key moves the selection to; the selected date for other keys.
    QDate keyTarget(int key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    mutable QHash<QDate, QRect> m_dayOffCells;  // day off -> its painted cell
    IProject *m_project = nullptr;              // not owned
    DBOID m_calendarId;
};
