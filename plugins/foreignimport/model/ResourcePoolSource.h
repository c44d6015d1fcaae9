#pragma once

// How the project reads its resource pool without knowing the import layer: the link node that
// names the pool, and the pool file opened as the import layer reads it. Tests use fakes.

#include <memory>
#include <string>

namespace FPM {

class CProject;

// The node of the linked-file tree that names a resource pool.
class IPoolNode {
public:
    virtual ~IPoolNode() = default;
    virtual bool IsValid() const = 0;
    // Set until the pool file has been read.
    virtual bool IsPending() const = 0;
    virtual void ClearPending() = 0;
    virtual std::wstring GetFilePath() const = 0;
    // The node this one resolves to and the node that refers to it; null or invalid when none.
    virtual IPoolNode *ResolveNode() = 0;
    virtual IPoolNode *GetLinkedManager() = 0;
};

// An opened pool file.
class IPoolFile {
public:
    enum class Format { Other, Version9, Version12 };
    virtual ~IPoolFile() = default;
    // The file's format by its clipboard format; Other when it has none the readers know.
    virtual Format GetFormat() const = 0;
    // Whether its property stream loaded (the file's protection is known only then).
    virtual bool HasProperties() const = 0;
    virtual bool IsProtected() const = 0;
    virtual bool CheckPassword(const std::wstring &password) = 0;
    // Reads the file's links into the node; false when they do not load.
    virtual bool LoadLinks(IPoolNode &node) = 0;
    // Read the pool's calendars and resources into the project, as a pool.
    virtual void ReadCalendars(CProject &project, IPoolNode &node) = 0;
    virtual void ReadResources(CProject &project, IPoolNode &node) = 0;
};

class IPoolFileOpener {
public:
    virtual ~IPoolFileOpener() = default;
    // The pool file at a local path, or null when it cannot be opened as a compound document.
    virtual std::unique_ptr<IPoolFile> Open(const std::wstring &path) = 0;
};

}  // namespace FPM
