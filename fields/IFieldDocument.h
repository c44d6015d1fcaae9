#pragma once
// What the field texts and the task field editor need of a document: its project, its
// configuration and its name. The document implements it (or an adapter forwards to it); tests
// hand in small fakes. Pointers are not owned and may be null.

#include <QString>

class IConfig;
class IProject;

class IFieldDocument {
public:
    virtual ~IFieldDocument() = default;
    // The project; null while the document has no engine.
    virtual IProject *GetProject() const = 0;
    // The document's configuration; null when it has none.
    virtual IConfig *GetConfig() const = 0;
    // The base name of the document's file, or the placeholder of a new document.
    virtual QString GetName() const = 0;
};
