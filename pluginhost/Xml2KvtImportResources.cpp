// The reader's "Resources" and "Assignments" sections. Resources and assignments are not read
// yet: each element is reported as skipped, so a caller can tell what the document held.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "sdk/XmlNode.h"

namespace IETool {

void Xml2KvtImportImpl::readResources(CXmlNode *project) {
    CXmlNode *resources = childNode(project, "Resources");
    for (CXmlNode *element : childNodes(resources, "Resource")) {
        advance();
        // The placeholder resource of other programs (UID 0) stands for no resource.
        if (intValue(element, "UID") != 0)
            reportSkipped(QStringLiteral("Skipped element \"Resources/Resource\""));
    }
}

void Xml2KvtImportImpl::readAssignments(CXmlNode *assignments) {
    for (unsigned i = 0, n = assignments->childCount(); i < n; ++i) {
        if (assignments->childAt(i)->hasName("Assignment")) {
            advance();
            reportSkipped(QStringLiteral("Skipped element \"Assignments/Assignment\""));
        }
    }
}

}  // namespace IETool
