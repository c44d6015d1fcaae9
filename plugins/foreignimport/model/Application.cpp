#include "plugins/foreignimport/model/Application.h"

#include <new>

#include "plugins/foreignimport/model/Project.h"

namespace FPM {

CApplication::CApplication() {
    SetParent();
    SetApplication();
}

CApplication::~CApplication() = default;

CApplication *CApplication::CreateInstance() { return new (std::nothrow) CApplication; }

void CApplication::DeleteInstance(CApplication *application) { delete application; }

void CApplication::SetParent() { m_projects.SetParent(this); }

void CApplication::SetApplication() { m_projects.SetApplication(this); }

}  // namespace FPM
