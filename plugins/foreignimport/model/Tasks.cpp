#include "plugins/foreignimport/model/Tasks.h"

#include <algorithm>

namespace FPM {

CTasks::CTasks() { m_dependencies.SetParent(this); }

CTasks::~CTasks() {
    deleteItems();
    m_dependencies.Delete();
}

void CTasks::Add(CTask *task) {
    TItemList::Add(task);
    m_uidIndex.appended(task->GetUID(), task);
}

void CTasks::SetApplication(CApplication *application) {
    m_application = application;
    m_dependencies.SetApplication(application);
}

CTask *CTasks::GetItem(int uid) const {
    return m_uidIndex.find(m_items, uid, [](const CTask *t) { return t->GetUID(); });
}

CTask *CTasks::GetItem(const std::wstring &name) const {
    return findFirst([&](const CTask *t) { return t->GetName() == name; });
}

void CTasks::Remove(CTask *task) {
    const auto found = std::find(m_items.begin(), m_items.end(), task);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    m_uidIndex.invalidate();
}

}  // namespace FPM
