#include "plugins/foreignimport/model/Projects.h"

#include "plugins/foreignimport/model/Project.h"

namespace FPM {

CProjects::~CProjects() { deleteItems(); }

CProject *CProjects::GetItem(const std::wstring &projectName) const {
    return findFirst([&](const CProject *p) { return p->GetProjectName() == projectName; });
}

}  // namespace FPM
