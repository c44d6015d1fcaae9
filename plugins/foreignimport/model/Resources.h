#pragma once

// The resources of a project; owns them.

#include <string>

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/UidIndex.h"

namespace FPM {

class CProject;

class CResources : public TItemList<CResources, CResource, CProject, true> {
public:
    void Add(CResource *resource) {
        TItemList::Add(resource);
        m_uidIndex.appended(resource->GetGlobalUID(), resource);
    }
    // The first resource with the global unique id, or null (answered from an index).
    CResource *GetItem(long globalUID) const {
        return m_uidIndex.find(m_items, globalUID, [](const CResource *r) { return r->GetGlobalUID(); });
    }
    // The first resource with exactly that name, or null.
    CResource *GetItem(const std::wstring &name) const {
        return findFirst([&](const CResource *r) { return r->GetName() == name; });
    }
    // A resource's global unique id changed.
    void InvalidateUidIndex() { m_uidIndex.invalidate(); }

private:
    TUidIndex<long, CResource> m_uidIndex;
};

}  // namespace FPM
