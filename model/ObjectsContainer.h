#pragma once
// The container templates that hold every collection of model objects (tasks, task links,
// resources, rate groups, assignments, calendars).
//
// A container keeps its objects in insertion order and owns them: clear() destroys them, while
// Remove() only takes one out and hands it back to the caller (an undo command keeps it to add it
// back). A model object removes itself from its container in its destructor; during clear() that
// call does nothing. Caches (by identifier, sorted by number, which also serves lookups by number,
// per-key lists) are built on the first query; additions and removals keep the built ones up to
// date where they can do so in constant or logarithmic time (a removal closes the sorted list
// over the object with one move of memory), otherwise they go stale. Adding, removing and looking
// up an object never walk the whole container. GUI thread only.
//
// Concrete containers are final and run clear() in their destructor, so every object is
// destroyed while the container is still whole.

#include "model/DBOID.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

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

    // Appends the object and tells Appended. Refused (false) while clearing, for a null pointer
    // and for an object already held.
    virtual bool add(T *object) {
        if (m_clearing || !object || m_slots.contains(object))
            return false;
        m_slots.insert(object, Slot{m_objects.size(), ++m_lastSequence});
        m_objects.append(object);
        Appended(object, m_lastSequence);
        return true;
    }

    // Makes room for count objects in all, so that adding that many grows nothing.
    virtual void reserve(qsizetype count) {
        m_objects.reserve(count);
        m_slots.reserve(count);
    }

    // Destroys every object, in list order, after telling OnObjectRemoved.
    virtual void clear() {
        m_clearing = true;
        const ObjectList objects = this->objects();
        for (T *object : objects) {
            OnObjectRemoved(object);
            DestroyObject(object);
        }
        m_objects.clear();
        m_slots.clear();
        m_holes = 0;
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
        if (T *object = firstWithId(id))
            take(object);
    }

    // Takes the last object out of the container without destroying it; null when empty or
    // while clearing.
    T *TakeLast() {
        if (m_clearing)
            return nullptr;
        const ObjectList &held = objects();
        if (held.isEmpty())
            return nullptr;
        T *object = held.last();
        take(object);
        return object;
    }

    // The objects in insertion order.
    const ObjectList &objects() const {
        if (m_holes > 0)
            compact();
        return m_objects;
    }
    bool isClearing() const { return m_clearing; }
    // How many objects are held, without closing the holes in the list.
    qsizetype count() const { return m_slots.size(); }
    // True when the object is held.
    bool holds(const T *object) const { return m_slots.contains(const_cast<T *>(object)); }
    // The object's place in insertion order as a number that grows with every addition and is
    // never reused; 0 for an object not held.
    quint64 sequenceOf(const T *object) const { return m_slots.value(const_cast<T *>(object), Slot{}).sequence; }

protected:
    // Frees one object.
    virtual void DestroyObject(T *object) { delete object; }
    // Called before an object leaves the list (by Remove or clear).
    virtual void OnObjectRemoved(T *object) { (void)object; }
    // Called after an object was appended with its sequence number / after one was taken out.
    // Containers with caches keep them up to date here; by default every cache goes stale.
    virtual void Appended(T *object, quint64 sequence) {
        (void)object;
        (void)sequence;
        Invalidate();
    }
    virtual void Taken(T *object, quint64 sequence) {
        (void)object;
        (void)sequence;
        Invalidate();
    }
    // The first held object with that identifier, or null; a walk over the list here.
    virtual T *firstWithId(const DBOID &id) const {
        for (T *object : objects())
            if (object && containedObjectId(object) == id)
                return object;
        return nullptr;
    }

private:
    struct Slot {
        qsizetype index = -1;   // place in m_objects
        quint64 sequence = 0;   // see sequenceOf
    };

    // Takes a held object out: its place becomes a hole, closed at the next read of the list.
    void take(T *object) {
        OnObjectRemoved(object);
        const Slot slot = m_slots.take(object);
        if (slot.index == m_objects.size() - 1) {
            m_objects.removeLast();
        } else {
            m_objects[slot.index] = nullptr;
            ++m_holes;
        }
        Taken(object, slot.sequence);
    }

    // Closes the holes that taken objects left, keeping the order.
    void compact() const {
        qsizetype to = 0;
        for (qsizetype from = 0; from < m_objects.size(); ++from) {
            T *object = m_objects.at(from);
            if (!m_slots.contains(object) || m_slots.value(object).index != from)
                continue;
            if (to != from)
                m_slots[object].index = to;
            m_objects[to++] = object;
        }
        m_objects.resize(to);
        m_holes = 0;
    }

    mutable ObjectList m_objects;      // owned, in insertion order; taken objects leave holes
    mutable QHash<T *, Slot> m_slots;  // held object -> place and sequence
    mutable qsizetype m_holes = 0;     // holes in m_objects
    quint64 m_lastSequence = 0;        // sequence of the last addition
    bool m_clearing = false;           // true only while clear() runs
};

// Adds the cache by identifier.
template <class T>
class CObjectsWithIdContainer : public CObjectsContainer<T> {
public:
    using IdCache = QHash<int, T *>;

    void Invalidate() override { invalidateIdCache(); }

    // Identifier -> object, rebuilt when stale; a later object replaces an earlier one with the
    // same identifier.
    const IdCache &getIdCache() const {
        if (m_idCacheStale) {
            m_idCache.clear();
            m_sharedIds = false;
            // Sized once: growing step by step rehashes every entry again at each step.
            m_idCache.reserve(this->objects().size());
            for (T *object : this->objects())
                if (object)
                    noteId(object);
            m_idCacheStale = false;
        }
        return m_idCache;
    }

    // The object with that identifier, or null.
    T *findById(const DBOID &id) const { return getIdCache().value(id.value(), nullptr); }

protected:
    void invalidateIdCache() {
        m_idCacheStale = true;
        m_idCache = IdCache();  // releases the buckets as well
    }

    // A fresh identifier cache takes the new object (it goes in last, as a rebuild would put it).
    void Appended(T *object, quint64) override {
        if (!m_idCacheStale)
            noteId(object);
    }
    void Taken(T *object, quint64) override {
        const DBOID id = containedObjectId(object);
        if (!m_idCacheStale && !m_sharedIds && isValid(id) && m_idCache.value(id.value()) == object)
            m_idCache.remove(id.value());
        else
            invalidateIdCache();
    }
    // By the identifier cache while no two objects share a valid identifier.
    T *firstWithId(const DBOID &id) const override {
        if (isValid(id)) {
            const IdCache &cache = getIdCache();
            if (!m_sharedIds)
                return cache.value(id.value(), nullptr);
        }
        return CObjectsContainer<T>::firstWithId(id);
    }

private:
    void noteId(T *object) const {
        const DBOID id = containedObjectId(object);
        T *&entry = m_idCache[id.value()];
        if (entry && isValid(id))
            m_sharedIds = true;
        entry = object;
    }

    mutable IdCache m_idCache;          // identifier -> object
    mutable bool m_idCacheStale = true;
    mutable bool m_sharedIds = false;   // two held objects have the same valid identifier
};

// Adds the list sorted by number, through which objects are looked up by number (GetNumber() of
// the objects) in logarithmic time.
template <class T>
class CNumberedObjectsContainer : public CObjectsWithIdContainer<T> {
public:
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

    // The object with that number; of several, the one added last.
    T *findByNumber(int number) const {
        const auto &sorted = getSortedObjects();
        const auto after = std::upper_bound(sorted.cbegin(), sorted.cend(), number,
                                            [](int wanted, const T *entry) { return wanted < numberOf(entry); });
        if (after == sorted.cbegin())
            return nullptr;
        T *found = *(after - 1);
        return found && numberOf(found) == number ? found : nullptr;
    }

    // Tells the container that a held object's number changed from oldNumber. When the sorted
    // list is fresh and the object keeps its place in number order (a shift into a free number
    // between its neighbours, as renumbering does), it stays as it is, and so do the caches by
    // identifier and per key, in logarithmic time; otherwise every cache is rebuilt on the next
    // query.
    void NumberChanged(T *object, int oldNumber) {
        if (!object || m_sortedStale) {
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
        Renumbered(object, oldNumber);
    }

    // Tells the container that every held object numbered first or higher was given its number
    // plus delta at once, the numbers passed over being free, so that number order stays: the
    // sorted list holds as it is. Stale caches are rebuilt on the next query as always.
    void NumbersShifted(int first, int delta) {
        if (delta == 0)
            return;
        if (m_sortedStale) {
            this->Invalidate();
            return;
        }
        RangeRenumbered(first, delta);
    }

protected:
    // Called when a held object kept its place in number order under a new number; caches
    // ordered by number move it here.
    virtual void Renumbered(T *object, int oldNumber) {
        (void)object;
        (void)oldNumber;
    }
    // Called by NumbersShifted: every object numbered first or higher moved by delta in order.
    virtual void RangeRenumbered(int first, int delta) {
        (void)first;
        (void)delta;
    }
    // A fresh sorted list takes an appended object after every object with a number not above
    // its own, where a stable sort would put the latest addition (one move of memory when it
    // goes in before the end, as a task inserted at the top does).
    void Appended(T *object, quint64 sequence) override {
        CObjectsWithIdContainer<T>::Appended(object, sequence);
        if constexpr (requires { object->GetNumber(); }) {
            if (!m_sortedStale) {
                const int number = numberOf(object);
                if (m_sorted.isEmpty() || numberOf(m_sorted.last()) <= number) {
                    m_sorted.append(object);
                } else {
                    const auto after = std::upper_bound(m_sorted.cbegin(), m_sorted.cend(), number,
                                                        [](int wanted, const T *entry) { return wanted < numberOf(entry); });
                    m_sorted.insert(after - m_sorted.cbegin(), object);
                }
            }
        }
    }
    // A fresh sorted list keeps its order without the object, found by its number.
    void Taken(T *object, quint64 sequence) override {
        CObjectsWithIdContainer<T>::Taken(object, sequence);
        if (m_sortedStale)
            return;
        if constexpr (requires { object->GetNumber(); }) {
            const int number = numberOf(object);
            auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), number,
                                       [](const T *entry, int wanted) { return numberOf(entry) < wanted; });
            while (at != m_sorted.end() && *at != object && numberOf(*at) == number)
                ++at;
            if (at != m_sorted.end() && *at == object) {
                m_sorted.erase(at);
                return;
            }
        }
        invalidateNumberCaches();  // its number changed unseen
    }

private:
    void invalidateNumberCaches() {
        m_sorted.clear();
        m_sortedStale = true;
    }

    // Null entries sort first.
    static int numberOf(const T *object) { return object ? object->GetNumber() : std::numeric_limits<int>::min(); }

    mutable typename CObjectsContainer<T>::ObjectList m_sorted;  // by ascending number
    mutable bool m_sortedStale = true;
};

// Lists of objects per key (the children of a parent task, the links ending at a task, the
// assignments of a resource), built on demand in one walk over the objects for every key asked
// for so far. Once built they follow additions and removals that the container reports (added,
// taken) in logarithmic time; anything else (invalidate) makes the next read rebuild them. A
// returned list stays at its address until its key is dropped or the lists are freed; its content
// follows the objects at the next read.
template <class T>
class CKeyedLists {
public:
    using List = QList<T *>;

    // Marks every list stale.
    void invalidate() { m_fresh = false; }
    // Whether the lists are built (only then do added and taken look at the objects).
    bool fresh() const { return m_fresh; }

    // The list of the key. objects() gives the container's objects (read only to rebuild),
    // sequenceOf their sequence numbers, keyOf(object) the key of each.
    template <class Objects, class Sequence, class KeyOf>
    const List &get(int key, Objects objects, Sequence sequenceOf, KeyOf keyOf) {
        refresh(objects, sequenceOf, keyOf);
        Entry &entry = m_lists[key];
        entry.close();
        return entry.list;
    }

    // Whether the key's list holds an object, without giving a key that has none a list of its
    // own (most tasks have no children: asking each of them made a list per task).
    template <class Objects, class Sequence, class KeyOf>
    bool any(int key, Objects objects, Sequence sequenceOf, KeyOf keyOf) {
        refresh(objects, sequenceOf, keyOf);
        const auto found = m_lists.find(key);
        if (found == m_lists.end())
            return false;
        found->second.close();
        return !found->second.list.isEmpty();
    }

    // An object was appended to the container under that key and sequence number.
    void added(T *object, int key, quint64 sequence) {
        if (!m_fresh)
            return;
        // A rebuild gives every key of a held object its list, so a key without one had none.
        m_lists[key].append(object, sequence);
    }

    // An object with that key and sequence number was taken out of the container.
    void taken(T *object, int key, quint64 sequence) {
        if (!m_fresh)
            return;
        const auto found = m_lists.find(key);
        if (found == m_lists.end() || !found->second.take(object, sequence))
            m_fresh = false;  // its key changed while it was held: rebuild
    }

    // Frees the list of one key when it holds no object any more (a removed task's own lists);
    // a list that still holds objects stays.
    void drop(int key) {
        const auto found = m_lists.find(key);
        if (found == m_lists.end())
            return;
        found->second.close();
        if (found->second.list.isEmpty())
            m_lists.erase(found);
        else if (!m_fresh)
            m_lists.erase(found);  // rebuilt at the next read anyway
    }

    // Every sequence number from first on moved by delta, as a shift of numbers into free ones
    // does: the order of every list stays, so only the numbers change.
    void shiftSequences(quint64 first, qint64 delta) {
        if (!m_fresh)
            return;
        for (auto &item : m_lists) {
            Entry &entry = item.second;
            entry.close();
            entry.shift(first, delta);
        }
    }

    // Frees every list.
    void freeAll() {
        m_lists.clear();
        m_lists.rehash(0);
        m_fresh = false;
    }

private:
    template <class Objects, class Sequence, class KeyOf>
    void refresh(Objects objects, Sequence sequenceOf, KeyOf keyOf) {
        if (m_fresh)
            return;
        for (auto &entry : m_lists)
            entry.second = Entry();
        for (T *object : objects())
            if (object)
                m_lists[keyOf(object)].append(object, sequenceOf(object));
        m_fresh = true;
    }

    // One key's objects in container order with their sequence numbers, one per place, ascending;
    // a taken object leaves a hole until the next read. Most keys hold one object (a task's
    // assignment, a task's predecessor link): its number sits in place of the pointer to a block
    // of numbers, so such a key costs no allocation beyond its list. 40 bytes.
    struct Entry {
        List list;  // objects, holes as null
        union {
            quint64 one = 0;  // the only number while the capacity is one
            quint64 *many;    // owned block of `capacity` numbers beyond that
        };
        quint32 capacity = 1;  // numbers the storage holds; list.size() of them are used
        quint32 holes = 0;     // places taken since the last close

        Entry() = default;
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;
        Entry(Entry &&other) noexcept { steal(other); }
        Entry &operator=(Entry &&other) noexcept {
            if (this != &other) {
                release();
                steal(other);
            }
            return *this;
        }
        ~Entry() { release(); }

        quint64 *sequences() { return capacity > 1 ? many : &one; }

        void append(T *object, quint64 sequence) {
            const qsizetype size = list.size();
            if (size == qsizetype(capacity))
                grow();
            quint64 *numbers = sequences();
            if (size > 0 && numbers[size - 1] >= sequence) {
                // Out of order (a rebuild from a list whose order differs): place it by number.
                quint64 *at = std::upper_bound(numbers, numbers + size, sequence);
                std::move_backward(at, numbers + size, numbers + size + 1);
                *at = sequence;
                list.insert(at - numbers, object);
                return;
            }
            numbers[size] = sequence;
            list.append(object);
        }
        bool take(T *object, quint64 sequence) {
            quint64 *numbers = sequences();
            quint64 *end = numbers + list.size();
            quint64 *at = std::lower_bound(numbers, end, sequence);
            const qsizetype index = at - numbers;
            if (at == end || *at != sequence || list.at(index) != object)
                return false;
            list[index] = nullptr;
            ++holes;
            return true;
        }
        void close() {
            if (holes == 0)
                return;
            quint64 *numbers = sequences();
            qsizetype to = 0;
            for (qsizetype from = 0; from < list.size(); ++from) {
                if (!list.at(from))
                    continue;
                list[to] = list.at(from);
                numbers[to++] = numbers[from];
            }
            list.resize(to);
            holes = 0;
        }
        // Every number from first on moved by delta.
        void shift(quint64 first, qint64 delta) {
            quint64 *numbers = sequences();
            quint64 *end = numbers + list.size();
            for (quint64 *it = std::lower_bound(numbers, end, first); it != end; ++it)
                *it = quint64(qint64(*it) + delta);
        }

    private:
        void grow() {
            const quint32 grown = capacity * 2;
            auto *block = new quint64[grown];
            std::copy(sequences(), sequences() + list.size(), block);
            if (capacity > 1)
                delete[] many;
            many = block;
            capacity = grown;
        }
        void release() {
            if (capacity > 1)
                delete[] many;
            one = 0;
            capacity = 1;
        }
        void steal(Entry &other) {
            list = std::move(other.list);
            other.list = List();
            capacity = other.capacity;
            holes = other.holes;
            if (capacity > 1)
                many = other.many;
            else
                one = other.one;
            other.one = 0;
            other.capacity = 1;
            other.holes = 0;
        }
    };

    static_assert(sizeof(Entry) == 40, "a key's entry is a list and 16 bytes: its node takes 64 bytes of heap");

    std::unordered_map<int, Entry> m_lists;  // key -> objects in container order; node-based, so
                                             // a list keeps its address while others are added
    bool m_fresh = false;                    // every list matches the objects
};
