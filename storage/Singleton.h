#pragma once
// Process-wide singletons.
//
// CKvtLongLiveSingleton<T>: one T per process, built on first use and destroyed at exit.
// CKvtRefsSingleton<T>: one T shared by its current users; built when the first user asks for it
// and destroyed when the last user lets go.

#include <memory>
#include <mutex>

template <class T>
class CKvtLongLiveSingleton {
public:
    static T &instance() {
        static T object;
        return object;
    }

protected:
    CKvtLongLiveSingleton() = default;
    ~CKvtLongLiveSingleton() = default;
};

template <class T>
class CKvtRefsSingleton {
public:
    static std::shared_ptr<T> instance() {
        static std::mutex mutex;
        static std::weak_ptr<T> current;
        std::lock_guard<std::mutex> lock(mutex);
        std::shared_ptr<T> object = current.lock();
        if (!object) {
            object = std::make_shared<T>();
            current = object;
        }
        return object;
    }

protected:
    CKvtRefsSingleton() = default;
    ~CKvtRefsSingleton() = default;
};
