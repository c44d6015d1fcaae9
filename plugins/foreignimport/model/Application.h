#pragma once

// The root of a foreign project model: the projects of the files opened through it, and the
// active one. An inserted project is loaded by an application object of its own that the
// inserting task owns.
//
// Time values of the model are UTC seconds computed with the helpers of CivilTime.h; the
// application object leaves the process time zone alone.

#include <string>

#include "plugins/foreignimport/model/ImportReport.h"
#include "plugins/foreignimport/model/Projects.h"

namespace FPM {

class CProject;

class CApplication {
public:
    CApplication();
    CApplication(const CApplication &) = delete;
    CApplication &operator=(const CApplication &) = delete;
    virtual ~CApplication();

    // A new application object owned by the caller, or null when no memory is left.
    static CApplication *CreateInstance();
    // Destroys an application object made by CreateInstance; null does nothing.
    static void DeleteInstance(CApplication *application);

    CApplication *GetApplication() { return this; }
    // Make this object the parent, and the application, of its project list.
    void SetParent();
    void SetApplication();

    CProjects *GetProjects() { return &m_projects; }
    CProject *GetActiveProject() const { return m_activeProject; }
    void SetActiveProject(CProject *project) { m_activeProject = project; }

    // Reads a foreign project file into a new project (defined by the import layer). True when
    // the file was read: the project is then active and last in the list. False when it was
    // refused or a table could not be read; GetOpenError() tells why. A project created before
    // the refusal stays in the list without becoming active.
    bool FileOpen(const std::wstring &path);
    const std::wstring &GetOpenError() const { return m_openError; }
    CImportReport &GetImportReport() { return m_importReport; }

private:
    CProject *m_activeProject = nullptr;
    CProjects m_projects;
    std::wstring m_openError;      // why the last FileOpen failed
    CImportReport m_importReport;  // what the opens left out
};

}  // namespace FPM
