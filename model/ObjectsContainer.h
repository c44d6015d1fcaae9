#pragma once
// The container templates that hold every collection of model objects (tasks, task links,
// resources, rate groups, assignments, calendars).
//
// A container keeps its objects in insertion order and owns them: clear() destroys them, while
// Remove() only takes one out and hands it back to the caller (an undo command keeps it to add it
// back). A model object removes itself from its container in its destructor; during clear() that
// call does nothing. Caches (by identifier, by number, sorted by number, per-key lists) are built
// on the first query after a change; add, Remove and clear make them stale. GUI thread only.
//
// Concrete containers are final and run clear() in their destructor, so every object is
// destroyed while the container is still whole.

#include "model/DBOID.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <limits>
#include <unordered_map>

// The identifier of a held object: GetID() of a model interface, getID() of a calendar, the ID
// field of a plain record.
template <class T>
DBOID containedObjectId(const T *object) {
    if constexpr (requires { object->GetID(); })
        return object->GetID();
    else if constexpr (requires { object->getID(); })
        return object->getID();
    else
        return object->ID;
}

template <class T>
class CObjectsContainer {
public:
    using ObjectList = QList<T *>;

    CObjectsContainer() = default;
    CObjectsContainer(const CObjectsContainer &) = delete;
    CObjectsContainer &operator=(const CObjectsContainer &) = delete;
    virtual ~CObjectsContainer() = default;

    // Appends the object and marks the caches stale. Refused (false) while clearing, for a null
    // pointer and for an object already held.
    virtual bool add(T *object) {
        if (m_clearing || !object || m_objects.contains(object))
            return false;
        m_objects.append(object);
        Invalidate();
        return true;
    }

    // Destroys every object, in list order, after telling OnObjectRemoved.
    virtual void clear() {
        m_clearing = true;
        const ObjectList objects = m_objects;
        for (T *object : objects) {
            OnObjectRemoved(object);
            DestroyObject(object);
        }
        m_objects.clear();
        Invalidate();
        m_clearing = false;
    }

    // Marks derived data stale.
    virtual void Invalidate() {}

    // Takes the first object with that identifier out of the container without destroying it.
    // Nothing while clearing or when no object has the identifier.
    void Remove(const DBOID &id) {
        if (m_clearing)
            return;
        for (qsizetype i = 0; i < m_objects.size(); ++i) {
            T *object = m_objects.at(i);
            if (object && containedObjectId(object) == id) {
                OnObjectRemoved(object);
                m_objects.removeAt(i);
                Invalidate();
                return;
            }
        }
    }

    // Takes the last object out of the container without destroying it; null when empty or
    // while clearing.
    T *TakeLast() {
        if (m_clearing || m_objects.isEmpty())
            return nullptr;
        T *object = m_objects.takeLast();
        OnObjectRemoved(object);
        Invalidate();
        return object;
    }

    // The objects in insertion order.
    const ObjectList &objects() const { return m_objects; }
    bool isClearing() const { return m_clearing; }

protected:
    // Frees one object.
    virtual void DestroyObject(T *object) { delete object; }
    // Called before an object leaves the list (by Remove or clear).
    virtual void OnObjectRemoved(T *object) { (void)object; }

private:
    ObjectList m_objects;     // owned, in insertion order
    bool m_clearing = false;  // true only while clear() runs
};

// Adds the cache by identifier.
template <class T>
class CObjectsWithIdContainer : public CObjectsContainer<T> {
public:
    using IdCache = QHash<int, T *>;

    void Invalidate() override { invalidateIdCache(); }

    // Adding keeps a fresh identifier cache fresh (the new object goes in last, as a rebuild
    // would put it), so filling a container with lookups in between stays linear.
    bool add(T *object) override {
        m_keepIdCache = !m_idCacheStale;
        const bool added = CObjectsContainer<T>::add(object);
        m_keepIdCache = false;
        if (added && !m_idCacheStale)
            m_idCache.insert(containedObjectId(object).value(), object);
        return added;
    }

    // Identifier -> object, rebuilt when stale; a later object replaces an earlier one with the
    // same identifier.
    const IdCache &getIdCache() const {
        if (m_idCacheStale) {
            m_idCache.clear();
            for (T *object : this->objects())
                if (object)
                    m_idCache.insert(containedObjectId(object).value(), object);
            m_idCache.squeeze();
            m_idCacheStale = false;
        }
        return m_idCache;
    }

    // The object with that identifier, or null.
    T *findById(const DBOID &id) const { return getIdCache().value(id.value(), nullptr); }

protected:
    void invalidateIdCache() {
        if (m_keepIdCache)
            return;
        m_idCacheStale = true;
        m_idCache = IdCache();  // releases the buckets as well
    }

private:
    mutable IdCache m_idCache;         // identifier -> object
    mutable bool m_idCacheStale = true;
    bool m_keepIdCache = false;        // set while add() runs on a fresh cache
};

// Adds the list sorted by number and the cache by number (GetNumber() of the objects).
template <class T>
class CNumberedObjectsContainer : public CObjectsWithIdContainer<T> {
public:
    using NumberCache = QHash<int, T *>;

    void Invalidate() override {
        this->invalidateIdCache();
        invalidateNumberCaches();
    }

    // The objects in ascending order of number (equal numbers keep insertion order).
    const typename CObjectsContainer<T>::ObjectList &getSortedObjects() const {
        if (m_sortedStale) {
            m_sorted = this->objects();
            std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const T *a, const T *b) {
                return numberOf(a) < numberOf(b);
            });
            m_sortedStale = false;
        }
        return m_sorted;
    }

    // Number -> object; a later object replaces an earlier one with the same number.
    const NumberCache &getNumberCache() const {
        if (m_numberCacheStale) {
            m_numberCache.clear();
            for (T *object : this->objects())
                if (object)
                    m_numberCache.insert(object->GetNumber(), object);
            m_numberCache.squeeze();
            m_numberCacheStale = false;
        }
        return m_numberCache;
    }

    T *findByNumber(int number) const { return getNumberCache().value(number, nullptr); }

    // Tells the container that a held object's number changed from oldNumber. When the number
    // caches are fresh and the object keeps its place in number order (a shift into a free
    // number between its neighbours, as renumbering does), they are updated in place in
    // logarithmic time, and the caches by identifier and per key stay as they are; otherwise every
    // cache is rebuilt on the next query.
    void NumberChanged(T *object, int oldNumber) {
        if (!object || m_sortedStale || m_numberCacheStale) {
            this->Invalidate();
            return;
        }
        const int newNumber = object->GetNumber();
        // The sorted list still orders the object by its old number.
        const auto numberAt = [&](const T *entry) { return entry == object ? oldNumber : numberOf(entry); };
        const auto begin = m_sorted.cbegin();
        const auto end = m_sorted.cend();
        auto at = std::lower_bound(begin, end, oldNumber,
                                   [&](const T *entry, int number) { return numberAt(entry) < number; });
        const bool inOrder = at != end && *at == object &&
                             (at == begin || numberOf(*(at - 1)) < std::min(oldNumber, newNumber)) &&
                             (at + 1 == end || numberOf(*(at + 1)) > std::max(oldNumber, newNumber));
        if (!inOrder) {
            // The object changes its place in number order, which the per-key lists follow.
            this->Invalidate();
            return;
        }
        m_numberCache.remove(oldNumber);
        m_numberCache.insert(newNumber, object);
    }

private:
    void invalidateNumberCaches() {
        m_numberCache = NumberCache();
        m_numberCacheStale = true;
        m_sorted.clear();
        m_sortedStale = true;
    }

    // Null entries sort first.
    static int numberOf(const T *object) { return object ? object->GetNumber() : std::numeric_limits<int>::min(); }

    mutable typename CObjectsContainer<T>::ObjectList m_sorted;  // by ascending number
    mutable bool m_sortedStale = true;
    mutable NumberCache m_numberCache;                           // number -> object
    mutable bool m_numberCacheStale = true;
};

// Lists of objects per key (the children of a parent task, the links ending at a task, the
// assignments of a resource), built on demand. After a change the first read rebuilds the lists
// of every key asked for so far in one walk over the objects, so reading all keys after one change
// costs one pass, not one pass per key. A returned list stays at its address until its key is
// dropped or the lists are freed; its content follows the objects at the next read.
template <class T>
class CKeyedLists {
public:
    using List = QList<T *>;

    // Marks every list stale.
    void invalidate() { m_fresh = false; }

    // The list of the key; keyOf(object) gives the key of each held object.
    template <class Objects, class KeyOf>
    const List &get(int key, const Objects &objects, KeyOf keyOf) {
        if (!m_fresh) {
            for (auto &entry : m_lists)
                entry.second.clear();
            for (T *object : objects)
                if (object)
                    m_lists[keyOf(object)].append(object);
            m_fresh = true;
        }
        return m_lists[key];
    }

    // Frees the list of one key. Its objects may still be held, so the next read rebuilds.
    void drop(int key) {
        if (m_lists.erase(key))
            m_fresh = false;
    }

    // Frees every list.
    void freeAll() {
        m_lists.clear();
        m_lists.rehash(0);
        m_fresh = false;
    }

private:
    std::unordered_map<int, List> m_lists;  // key -> objects in container order; node-based, so
                                            // a list keeps its address while others are added
    bool m_fresh = false;                   // every list matches the objects
};
