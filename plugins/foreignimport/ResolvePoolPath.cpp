#include "plugins/foreignimport/ResolvePoolPath.h"

#include "plugins/foreignimport/model/Project.h"

bool ResolvePoolPath(const FPM::CProject &project, std::wstring &path) { return project.FixPath(path); }
