#pragma once
// CExtendedCalendarWidget: the date-time editor's pop-up for a working-time calendar. Days off
// are painted grey on dark grey and cannot be chosen: clicks on them and keys that would move
// the selection onto them are swallowed. A calendar the project does not know turns all of this
// off. One pop-up serves its editor for good: it is pointed at another calendar rather than made
// again, and told when calendars change so that it marks the days off afresh.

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

    // The project whose calendars a document's editor consults: none without a schedule engine.
    static IProject *projectOf(IDocument *document);

    // The calendar whose days off are marked; null when the project does not know it.
    ICalendar *calendar() const;
    // True when the pop-up marks the days off of this calendar of this document's project.
    bool shows(IDocument *document, const DBOID &calendarId) const;
    // Marks the days off of another calendar from now on (nothing when it already shows it).
    void setCalendar(IDocument *document, const DBOID &calendarId);
    // Drops the marks painted so far, for a calendar whose days changed; the next paint marks anew.
    void forgetDaysOff();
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
