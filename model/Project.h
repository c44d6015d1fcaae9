#pragma once
// CProject: the root of one document's object model. It owns the containers of assignments,
// calendars, task links, resources, tasks and rate groups (and through them every model object),
// the objects that left their containers (see retire),
// the baselines and the levelling-exception map, and keeps the registry through which views of the
// same kind of objects follow one another's selection. The engine creates and owns it.

#include "model/AssignmentsContainer.h"
#include "model/CalendarsContainer.h"
#include "model/IProject.h"
#include "model/ResourceRateGroupContainer.h"
#include "model/ResourcesContainer.h"
#include "model/TasksContainer.h"
#include "model/TasksLinksCache.h"
#include "storage/IBaseLinesStore.h"

#include <QObject>

#include <functional>
#include <type_traits>
#include <map>
#include <set>
#include <vector>

class IScheduleEngine;

class CProject : public QObject, public IProject, public IBaseLinesStore {
    Q_OBJECT
    Q_INTERFACES(IBase IProject)

public:
    // The engine is not owned; it may be null for a project that is only read.
    explicit CProject(IScheduleEngine *engine);
    ~CProject() override;

    // The containers, for the loader and the edit commands.
    CAssignmentsContainer &assignments() { return m_assignments; }
    CCalendarsContainer &calendars() { return m_calendars; }
    CTasksLinksCache &taskLinks() { return m_taskLinks; }
    CResourcesContainer &resources() { return m_resources; }
    CTasksContainer &tasks() { return m_tasks; }
    CResourceRateGroupContainer &rateGroups() { return m_rateGroups; }

    // One rule for the life of model objects: an object that has once been in a container is
    // owned by the project until the project ends. When it leaves its container (a deletion, an
    // undo, a reload) whoever takes it out retires it here instead of freeing it, since undo
    // commands, caches and views may still hold it and an undo may put it back. Retiring twice
    // is harmless; an object filed again is freed as a live one.
    template <class T>
    void retire(T *object) {
        if (object)
            m_retired.try_emplace(objectAddress(object), [object] { delete object; });
    }
    // The address of the whole object, the same through any of its interfaces.
    template <class T>
    static const void *objectAddress(const T *object) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void *>(object);
        else
            return static_cast<const void *>(object);
    }
    // Takes every object out of the containers and retires it (a model read again whole).
    void retireAll();
    // Frees every live and retired object, each once; the containers are empty afterwards.
    void releaseObjects();
    // Set by the loader from the project's row.
    void setID(const DBOID &id) { m_id = id; }
    void setCalendarID(const DBOID &id) { m_calendarId = id; }
    IScheduleEngine *engine() const { return m_engine; }

    // Compares this model (in memory) with other (reloaded from the same database): structure by
    // identifiers, and the values of resources, rate groups and assignments. Returns true when
    // they agree; throws std::runtime_error naming the first difference, or std::logic_error
    // when other holds an object that this one lacks. Neither model is changed.
    bool CompareProjects(const CProject *other) const;

    // Why the last LoadBaseLines stopped early or dropped entries; empty when the blob was sound.
    const QString &GetBaseLinesError() const { return m_baseLinesError; }

    // IProject and IBaseLinesStore. The blob is outside input: LoadBaseLines never reads past
    // size; it keeps the baselines read before a damaged record, stops there and says why in
    // GetBaseLinesError().
    LevelingExceptionMap *GetObjectsMap() override { return &m_levelingExceptions; }
    int LoadBaseLines(const char *blob, int size) override;
    int SaveBaseLines(char *buffer, int size) override;
    void CreateBaseLine(const QString &name, const QString &comments) override;
    void SetCurrentBaseLine(int index) override;
    void DeleteBaseLine(int index) override;
    CBaseLine *GetCurrentBaseLine() const override;
    const std::vector<CBaseLine *> &GetBaseLines() const override { return m_baseLines; }
    const DBOID &GetID() const override { return m_id; }
    void SetMarker(int marker) override { m_marker = marker; }
    int GetMarker() const override { return m_marker; }
    ICalendar *AddCalendar(const QString &name, const DBOID &baseCalendar) override;
    ICalendar *GetCalendar(const DBOID &id) const override;
    ICalendar *GetProjectCalendar() const override { return GetCalendar(m_calendarId); }
    const DBOID &GetCalendarID() const override { return m_calendarId; }
    void SetProjectCalendar(const DBOID &calendar) override;
    std::pair<CalendarIterator, CalendarIterator> GetCalendars() const override;
    const QList<ITask *> &GetTasksList() const override { return m_tasks.objects(); }
    const QList<ITask *> &GetTasks() const override { return m_tasks.getSortedObjects(); }
    ITask *GetTask(const DBOID &id) const override;
    ITask *GetTaskByNumber(int number) const override { return m_tasks.findByNumber(number); }
    int GetLastTaskNumber() const override;
    ITask *GetPrevTask(int number, bool wrap) const override;
    ITask *GetPrevTaskByID(const DBOID &id, bool wrap) const override;
    ITask *GetNextTask(int number, bool wrap) const override;
    ITask *GetNextTaskByID(const DBOID &id, bool wrap) const override;
    IIssuePtr GetIssue(const DBOID &) const override { return {}; }
    const QList<TaskLink *> &GetTaskLinks() const override { return m_taskLinks.objects(); }
    TaskLink *GetTaskLink(const DBOID &id) const override;
    TaskLink *FindTaskLink(const DBOID &predecessor, const DBOID &successor) const override;
    const QList<IResource *> &GetResourcesList() const override { return m_resources.objects(); }
    int GetResourcesCount() const override { return int(m_resources.objects().size()); }
    IResource *GetResource(const DBOID &id) const override;
    IResource *GetResourceByNumber(int number) const override { return m_resources.findByNumber(number); }
    IResource *FindResourceByName(const QString &name) const override;
    int GetLastResourceNumber() const override;
    IResource *GetPrevResource(int number, bool wrap) const override;
    IResource *GetPrevResourceByID(const DBOID &id, bool wrap) const override;
    IResource *GetNextResource(int number, bool wrap) const override;
    IResource *GetNextResourceByID(const DBOID &id, bool wrap) const override;
    const QList<IRateGroup *> &GetRateGroupsList() const override { return m_rateGroups.objects(); }
    IRateGroup *GetRateGroup(const DBOID &id) const override;
    const QList<IAssignment *> &GetAssignmentsList() const override { return m_assignments.objects(); }
    IAssignment *GetAssignment(const DBOID &id) const override;
    IAssignment *GetAssignmentOf(const DBOID &task, const DBOID &resource) const override;
    const QDateTime &GetCurrentDate() const override;
    QTime GetDefaultStartTime() const override;
    void SetDefaultStartTime(const QTime &time) override;
    QTime GetDefaultEndTime() const override;
    void SetDefaultEndTime(const QTime &time) override;
    void synchronizeSelectedObjects(const IObjectsView *sender) override;
    IObjectsView *GetObjectsDisplay(const IObjectsDisplay *display) const override;
    void RegisterObjectsView(IObjectsDisplay *display) override;
    void UnregisterObjectsView(IObjectsDisplay *display) override;

signals:
    void dosynchronizeSelectedObjects(const IObjectsView *sender);
    void CurrentBaseLineChanged();
    // The set of baselines or the current one changed in a way the next save must keep (a baseline
    // created or deleted, another one made current); loading emits nothing of this kind.
    void BaseLinesChanged();

private slots:
    void onsynchronizeSelectedObjects(const IObjectsView *sender);

private:
    CAssignmentsContainer m_assignments;      // every assignment
    CCalendarsContainer m_calendars;          // every stored calendar
    CTasksLinksCache m_taskLinks;             // every task link
    CResourcesContainer m_resources;          // every resource
    CTasksContainer m_tasks;                  // every task
    CResourceRateGroupContainer m_rateGroups; // every rate group
    DBOID m_id;                               // Projects.ID; invalid until loaded
    DBOID m_calendarId;                       // Projects.Calendar_ID; invalid until loaded
    int m_marker = 1;                         // the first day of the week
    IScheduleEngine *m_engine;                // owns the project; not owned
    std::vector<CBaseLine *> m_baseLines;     // owned
    int m_currentBaseLine = 0;                // index into m_baseLines, -1 for none
    QString m_baseLinesError;                 // why the last blob read stopped early
    LevelingExceptionMap m_levelingExceptions;      // filled and read by levelling only
    std::set<IObjectsDisplay *> m_displays;         // registered displays; not owned
    std::map<int, IObjectsView *> m_lastSenders;    // objects type -> last announcing view
    std::multiset<const IObjectsView *> m_pending;  // announcements not yet delivered
    std::map<const void *, std::function<void()>> m_retired;  // retired object -> its release
};
