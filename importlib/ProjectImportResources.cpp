#include "importlib/ProjectImport.h"

#include "engine/IScheduleEngine.h"
#include "model/IResource.h"

void CProjectImport::UpdateFixedResourceFields(IScheduleEngine *target, int resourceId, const IResource *source) {
    IResourceAccessor *resources = target;
    const DBOID id(resourceId);
    resources->editResourceName(id, source->GetName());
    resources->editResourceType(id, source->GetType());
    resources->editResourceAccrueType(id, source->GetAccrueAt());
    resources->editResourceNotes(id, source->GetNotes());
    resources->editResourceHyperlink(id, source->GetHyperlink());
    resources->editResourceHyperlinkAddress(id, source->GetHyperlinkAddress());
    resources->editResourceHyperlinkSubaddress(id, source->GetHyperlinkSubAddress());
    resources->editResourceGroup(id, source->GetGroup());
    resources->editResourceCode(id, source->GetCode());
    resources->editResourceInitials(id, source->GetInitials());
    if (source->GetType() != EResourceType::Material) {
        resources->editResourceMaxUnits(id, source->GetMaxUnits());
        resources->editResourceOvertimeRate(id, source->GetOvertimeRate());
    } else {
        resources->editResourceMaterialLabel(id, source->GetMaterialLabel());
    }
    resources->editResourceCostPerUse(id, source->GetCostPerUse());
    resources->editResourceStandardRate(id, source->GetStandardRate());
    resources->editResourceDepartment(id, source->GetDepartment());
    resources->editResourceRole(id, source->GetRole());
    resources->editResourceJobTitle(id, source->GetJobTitle());
}
