// The writer's "Resources" and "Assignments" sections. Resources and assignments are not written
// yet: both sections stay empty, which every reader of the format accepts.

#include "pluginhost/Kvt2XmlExportImpl.h"

namespace IETool {

void Kvt2XmlExportImpl::writeResources(CXmlNode *) {}

void Kvt2XmlExportImpl::writeAssignments(CXmlNode *) {}

}  // namespace IETool
