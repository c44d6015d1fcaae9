#pragma once

// The common part of the foreign model's collections: an ordered list of item pointers with the
// application and parent pointers. Add sets the item's parent and application and appends it;
// an owning list deletes its items when it is destroyed. Lists are not copyable, since a copy
// would share the items.

#include <cstddef>
#include <vector>

namespace FPM {

class CApplication;

template <class Derived, class Item, class Parent, bool Owning>
class TItemList {
public:
    using Vector = std::vector<Item *>;

    TItemList() = default;
    TItemList(const TItemList &) = delete;
    TItemList &operator=(const TItemList &) = delete;
    virtual ~TItemList() {
        if constexpr (Owning)
            deleteItems();
    }

    long GetCount() const { return static_cast<long>(m_items.size()); }
    // Null when the position is negative or not below the count.
    Item *GetAt(int index) const {
        return index < 0 || static_cast<std::size_t>(index) >= m_items.size() ? nullptr : m_items[index];
    }
    Vector &GetVector() { return m_items; }
    const Vector &GetVector() const { return m_items; }

    void Add(Item *item) {
        item->SetParent(static_cast<Derived *>(this));
        item->SetApplication(m_application);
        m_items.push_back(item);
    }

    // Stores the pointer and passes it to every item.
    void SetApplication(CApplication *application) {
        m_application = application;
        for (Item *item : m_items)
            item->SetApplication(application);
    }
    CApplication *GetApplication() const { return m_application; }
    Parent *GetParent() const { return m_parent; }
    void SetParent(Parent *parent) { m_parent = parent; }

protected:
    // The first item, in list order, for which the predicate holds, or null.
    template <class Predicate>
    Item *findFirst(Predicate predicate) const {
        for (Item *item : m_items)
            if (predicate(item))
                return item;
        return nullptr;
    }
    // Deletes every item and empties the list.
    void deleteItems() {
        Vector items;
        items.swap(m_items);
        for (Item *item : items)
            delete item;
    }

    Vector m_items;
    CApplication *m_application = nullptr;
    Parent *m_parent = nullptr;
};

}  // namespace FPM
