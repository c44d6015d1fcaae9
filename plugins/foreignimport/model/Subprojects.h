#pragma once

// The projects inserted into a project: each is the first project of the application object that
// the inserting task owns. The list refers to them and never deletes them; Add only appends and
// leaves the project's parent and application as they are.

#include <string>

#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CSubprojects : public TItemList<CSubprojects, CProject, CProject, false> {
public:
    void Add(CProject *project) { m_items.push_back(project); }
    // Stores the pointer only: the projects keep their own application.
    void SetApplication(CApplication *application) { m_application = application; }
    CProject *GetItem(const std::wstring &projectName) const;
};

}  // namespace FPM
