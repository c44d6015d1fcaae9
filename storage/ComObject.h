#pragma once
// Wrappers that give an implementation class its IBase behaviour.
//
//   auto storage = CHeapComObject<CSqlStorage>::Create(undoStack);   // std::shared_ptr<CSqlStorage>
//   CStackComObject<CConfig> config;                                  // a member or local
//
// A heap object keeps a weak reference to its own shared pointer, so IBase::GetSharedBase hands
// out pointers that share ownership with the one Create returned.

#include "storage/IBase.h"

#include <memory>
#include <utility>

template <class T>
class CHeapComObject final : public T {
public:
    template <class... Args>
    static std::shared_ptr<T> Create(Args &&...args) {
        std::shared_ptr<CHeapComObject> object(new CHeapComObject(std::forward<Args>(args)...));
        object->m_self = object;
        return object;
    }

    std::shared_ptr<IBase> GetSharedBase() override {
        std::shared_ptr<CHeapComObject> self = m_self.lock();
        return std::shared_ptr<IBase>(self, static_cast<IBase *>(self.get()));
    }

private:
    template <class... Args>
    explicit CHeapComObject(Args &&...args) : T(std::forward<Args>(args)...) {}

    std::weak_ptr<CHeapComObject> m_self;  // this object's own shared pointer
};

template <class T>
class CStackComObject final : public T {
public:
    template <class... Args>
    explicit CStackComObject(Args &&...args) : T(std::forward<Args>(args)...) {}

    // Not owned by a shared pointer: nothing to hand out.
    std::shared_ptr<IBase> GetSharedBase() override { return {}; }
};
