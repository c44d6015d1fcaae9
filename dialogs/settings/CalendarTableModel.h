#pragma once
// Base of the calendar tables: the project and the calendar shown, read live through the project.

#include "model/DBOID.h"

#include <QAbstractTableModel>

class ICalendar;
class IProject;

class CCalendarTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CCalendarTableModel(QObject *parent = nullptr);

    // The project and the calendar shown (null id: none); resets the model.
    void setCalendar(IProject *project, const DBOID &calendarId);
    const DBOID &calendarId() const { return m_calendarId; }
    // Announces that the calendar changed behind the model (records added, removed or edited):
    // the views read the rows again.
    void refreshRows();

protected:
    // The calendar shown; null when there is none.
    ICalendar *calendar() const;

private:
    IProject *m_project = nullptr;  // not owned
    DBOID m_calendarId;
};
