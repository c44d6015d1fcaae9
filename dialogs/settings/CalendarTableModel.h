#pragma once
// Base of the calendar tables: the project and the calendar shown, read live through the project.

#include "model/DBOID.h"

#include <QAbstractTableModel>

#include <functional>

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
    // Runs before each edit the table stores (the dialog writes the dates of the work done down
    // before the first one).
    void setBeforeEdit(std::function<void()> step) { m_beforeEdit = std::move(step); }

protected:
    // The calendar shown; null when there is none.
    ICalendar *calendar() const;
    void beforeEdit() const {
        if (m_beforeEdit)
            m_beforeEdit();
    }

private:
    IProject *m_project = nullptr;  // not owned
    DBOID m_calendarId;
    std::function<void()> m_beforeEdit;  // may be empty
};
