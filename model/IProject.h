#pragma once
// IProject: the root of one document's object model. Lookups by identifier, by number and by
// name; the lists are the containers' own lists, returned by reference. The project writes nothing
// to the database: its two calendar setters hand the change to the engine.

#include "model/DBOID.h"
#include "model/LevelingException.h"
#include "model/TaskLink.h"
#include "model/IIssue.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <utility>
#include <vector>

class CBaseLine;
class IAssignment;
class ICalendar;
class IObjectsDisplay;
class IObjectsView;
class IRateGroup;
class IResource;
class ITask;

class IProject : public virtual IBase {
public:
    using CalendarIterator = QList<ICalendar *>::const_iterator;

    // The levelling-exception map, for levelling.
    virtual LevelingExceptionMap *GetObjectsMap() = 0;

    // Baselines.
    virtual int LoadBaseLines(const char *blob, int size) = 0;
    virtual int SaveBaseLines(char *buffer, int size) = 0;
    virtual void CreateBaseLine(const QString &name, const QString &comments) = 0;
    virtual void SetCurrentBaseLine(int index) = 0;
    virtual void DeleteBaseLine(int index) = 0;
    virtual CBaseLine *GetCurrentBaseLine() const = 0;
    virtual const std::vector<CBaseLine *> &GetBaseLines() const = 0;

    virtual const DBOID &GetID() const = 0;
    virtual void SetMarker(int marker) = 0;
    virtual int GetMarker() const = 0;
    // The marker is the project's first day of the week, numbered like QDate::dayOfWeek (1 Monday).
    int GetFirstDayOfWeek() const { return GetMarker(); }

    // Calendars. GetCalendar answers null for the invalid identifier and for an unknown one.
    virtual ICalendar *AddCalendar(const QString &name, const DBOID &baseCalendar) = 0;
    virtual ICalendar *GetCalendar(const DBOID &id) const = 0;
    virtual ICalendar *GetProjectCalendar() const = 0;
    virtual const DBOID &GetCalendarID() const = 0;
    virtual void SetProjectCalendar(const DBOID &calendar) = 0;
    virtual std::pair<CalendarIterator, CalendarIterator> GetCalendars() const = 0;

    // Tasks. GetTask throws std::logic_error "Invalid task ID!" for an identifier that names no
    // task, the invalid one included; the lookups by number answer null.
    virtual const QList<ITask *> &GetTasksList() const = 0;
    virtual const QList<ITask *> &GetTasks() const = 0;
    virtual ITask *GetTask(const DBOID &id) const = 0;
    virtual ITask *GetTaskByNumber(int number) const = 0;
    virtual int GetLastTaskNumber() const = 0;
    virtual ITask *GetPrevTask(int number, bool wrap) const = 0;
    virtual ITask *GetPrevTaskByID(const DBOID &id, bool wrap) const = 0;
    virtual ITask *GetNextTask(int number, bool wrap) const = 0;
    virtual ITask *GetNextTaskByID(const DBOID &id, bool wrap) const = 0;

    // Always an empty pointer: issues are reached through the engine's issue accessor.
    virtual IIssuePtr GetIssue(const DBOID &id) const = 0;

    // Task links. GetTaskLink answers null for the invalid identifier and throws
    // "Invalid task link ID!" for an unknown one.
    virtual const QList<TaskLink *> &GetTaskLinks() const = 0;
    virtual TaskLink *GetTaskLink(const DBOID &id) const = 0;
    virtual TaskLink *FindTaskLink(const DBOID &predecessor, const DBOID &successor) const = 0;

    // Resources. GetResource throws "Invalid resource ID!".
    virtual const QList<IResource *> &GetResourcesList() const = 0;
    virtual int GetResourcesCount() const = 0;
    virtual IResource *GetResource(const DBOID &id) const = 0;
    virtual IResource *GetResourceByNumber(int number) const = 0;
    virtual IResource *FindResourceByName(const QString &name) const = 0;
    virtual int GetLastResourceNumber() const = 0;
    virtual IResource *GetPrevResource(int number, bool wrap) const = 0;
    virtual IResource *GetPrevResourceByID(const DBOID &id, bool wrap) const = 0;
    virtual IResource *GetNextResource(int number, bool wrap) const = 0;
    virtual IResource *GetNextResourceByID(const DBOID &id, bool wrap) const = 0;

    // Rate groups and assignments. The lookups throw "Invalid rate group ID!",
    // "Invalid assignment ID!" and "Invalid task and/or resource ID!".
    virtual const QList<IRateGroup *> &GetRateGroupsList() const = 0;
    virtual IRateGroup *GetRateGroup(const DBOID &id) const = 0;
    virtual const QList<IAssignment *> &GetAssignmentsList() const = 0;
    virtual IAssignment *GetAssignment(const DBOID &id) const = 0;
    virtual IAssignment *GetAssignmentOf(const DBOID &task, const DBOID &resource) const = 0;

    // The current date-time, midnight of the day of its first use in the process.
    virtual const QDateTime &GetCurrentDate() const = 0;
    // Default working times, read from and written to the project calendar's standard week.
    virtual QTime GetDefaultStartTime() const = 0;
    virtual void SetDefaultStartTime(const QTime &time) = 0;
    virtual QTime GetDefaultEndTime() const = 0;
    virtual void SetDefaultEndTime(const QTime &time) = 0;

    // Selection registry: displays of one objects type follow the selection of the view that last
    // announced one. Displays are held as plain pointers; a display unregisters before it dies.
    virtual void synchronizeSelectedObjects(const IObjectsView *sender) = 0;
    virtual IObjectsView *GetObjectsDisplay(const IObjectsDisplay *display) const = 0;
    virtual void RegisterObjectsView(IObjectsDisplay *display) = 0;
    virtual void UnregisterObjectsView(IObjectsDisplay *display) = 0;
};

Q_DECLARE_INTERFACE(IProject, "KVT.IProjectEngine/1.0")
