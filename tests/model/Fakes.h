/*
 * Provides fakes for tasks, resources, assignments, rate groups and calendars by overriding a few
 * getters on the CNotBuilt base classes. CFakeObject ties the life of an object to its container,
 * while the calendar does without it and keeps no container pointer. Constructors do not add the
 * object to a container, and setters do not report a changed key, so the caller does both.
 */
#pragma once
// Small model objects for container and project tests. Like the real model objects, each one
// takes itself out of its container when it is destroyed.

#include "NotBuiltInterfaces.h"

#include "model/ObjectsContainer.h"

#include <utility>

template <class Base, class Interface>
class CFakeObject : public Base {
public:
    CFakeObject(CObjectsContainer<Interface> *container, int id) : m_container(container), m_id(id) {}
    ~CFakeObject() override {
        // The derived part is already destroyed here, so GetID still answers but an override such
        // as GetNumber is out of reach for the container. The container must outlive the object,
        // unless the pointer is null.
        if (m_container)
            m_container->Remove(m_id);
        ++destroyed;
    }
    const DBOID &GetID() const override { return m_id; }

    // Each pair of template arguments has its own counter, so tasks and resources are counted
    // apart. It is not reset between tests.
    static inline int destroyed = 0;  // objects destroyed so far, over all tests

protected:
    CObjectsContainer<Interface> *m_container;  // not owned; may be null
    DBOID m_id;
};

class CFakeTask : public CFakeObject<CNotBuiltITask, ITask> {
public:
    CFakeTask(CObjectsContainer<ITask> *container, int id, int number, int parent = 1)
        : CFakeObject(container, id), m_number(number), m_parent(parent) {}
    int GetNumber() const override { return m_number; }
    const DBOID &GetParentID() const override { return m_parent; }
    // Changes the object only; lists that a container keeps by parent are not told.
    void setParent(int parent) { m_parent = DBOID(parent); }

private:
    int m_number;
    DBOID m_parent;
};

class CFakeResource : public CFakeObject<CNotBuiltIResource, IResource> {
public:
    CFakeResource(CObjectsContainer<IResource> *container, int id, int number, QString name = {})
        : CFakeObject(container, id), m_number(number), m_name(std::move(name)) {}
    int GetNumber() const override { return m_number; }
    const QString &GetName() const override { return m_name; }

private:
    int m_number;
    QString m_name;
};

class CFakeAssignment : public CFakeObject<CNotBuiltIAssignment, IAssignment> {
public:
    CFakeAssignment(CObjectsContainer<IAssignment> *container, int id, int task, int resource, int group)
        : CFakeObject(container, id), m_task(task), m_resource(resource), m_group(group) {}
    const DBOID &GetTaskID() const override { return m_task; }
    const DBOID &GetResourceID() const override { return m_resource; }
    const DBOID &GetRateGroupID() const override { return m_group; }
    // Moves the assignment to another key without telling its container. Call Invalidate or
    // Rekeyed afterwards, or the per-resource lists keep the old place.
    void setResource(int resource) { m_resource = DBOID(resource); }
    void setRateGroup(int group) { m_group = DBOID(group); }

private:
    DBOID m_task, m_resource, m_group;
};

class CFakeRateGroup : public CFakeObject<CNotBuiltIRateGroup, IRateGroup> {
public:
    CFakeRateGroup(CObjectsContainer<IRateGroup> *container, int id, int resource)
        : CFakeObject(container, id), m_resource(resource) {}
    const DBOID &GetResourceID() const override { return m_resource; }

private:
    DBOID m_resource;
};

// A calendar that is stored (or not) and keeps a standard week.
class CFakeCalendar : public CNotBuiltICalendar {
public:
    // No container is passed, so destroying the calendar does not take it out of one.
    CFakeCalendar(int id, bool stored) : m_id(id), m_stored(stored) {}
    ~CFakeCalendar() override { ++destroyed; }
    const DBOID &getID() const override { return m_id; }
    bool isStoredCalendar() const override { return m_stored; }
    WorkWeekPtr stdWeek() const override { return m_week; }
    // Puts a new shared copy in place instead of changing the old week, so a pointer obtained
    // earlier from stdWeek keeps showing the old week.
    void setStdWeek(const WorkWeek &week) override { m_week = std::make_shared<const WorkWeek>(week); }

    static inline int destroyed = 0;

private:
    DBOID m_id;
    bool m_stored;
    // Null until setStdWeek is called.
    WorkWeekPtr m_week;
};
