#include "dialogs/settings/CalendarTableModel.h"

#include "model/ICalendar.h"
#include "model/IProject.h"

CCalendarTableModel::CCalendarTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void CCalendarTableModel::setCalendar(IProject *project, const DBOID &calendarId) {
    beginResetModel();
    m_project = project;
    m_calendarId = calendarId;
    endResetModel();
}

ICalendar *CCalendarTableModel::calendar() const {
    return m_project ? m_project->GetCalendar(m_calendarId) : nullptr;
}

void CCalendarTableModel::refreshRows() {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}
