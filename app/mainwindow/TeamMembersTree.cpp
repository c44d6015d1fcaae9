#include "app/mainwindow/TeamMembersTree.h"

#include "model/IProject.h"
#include "model/IResource.h"
#include "model/Task.h"
#include "pluginhost/ExchangeImpl.h"

#include <utility>

CXmlNode buildTeamMembersTree(const IProject *project) {
    CXmlNode root;
    if (!project)
        return root;
    for (const IResource *resource : project->GetResourcesList()) {
        if (!resource || resource->GetType() == EResourceType::Material ||
            resource->GetID() == CTask::UnassignedResourceID)
            continue;
        CXmlNode *member = root.addChild("Resource");
        const std::pair<const char *, const QString &> fields[] = {
            {"ResourceName", resource->GetName()},
            {"ResourceEmail", resource->GetEmail()},
            {"ResourceRole", resource->GetRole()},
            {"ResourceJobTitle", resource->GetJobTitle()},
            {"ResourceDepartment", resource->GetDepartment()},
        };
        for (const auto &[name, value] : fields)
            member->addChild(name, IETool::ExchangeImpl::escapeText(value).constData());
    }
    return root;
}
