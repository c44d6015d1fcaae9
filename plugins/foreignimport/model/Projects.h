#pragma once

// The projects of an application object; owns them.

#include <string>

#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CProjects : public TItemList<CProjects, CProject, CApplication, false> {
public:
    CProjects() = default;
    ~CProjects() override;
    // The first project whose project name (not file name) is exactly the given text, or null.
    CProject *GetItem(const std::wstring &projectName) const;
};

}  // namespace FPM
