#include "plugins/foreignimport/model/Subprojects.h"

#include "plugins/foreignimport/model/Project.h"

namespace FPM {

CProject *CSubprojects::GetItem(const std::wstring &projectName) const {
    return findFirst([&](const CProject *p) { return p->GetProjectName() == projectName; });
}

}  // namespace FPM
