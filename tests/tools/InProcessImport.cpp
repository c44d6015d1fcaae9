/*
 * Runs a project file through the import tool into a fresh document and returns both document and
 * warnings; nothing is caught here, so a failed import reaches the caller as an exception.
 */
#include "InProcessImport.h"

#include "engine/IScheduleEngine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "tools/MppCommands.h"

#include <QTextStream>

namespace kvt::test {

InProcessImport importInProcess(const QString &path) {
    InProcessImport result{CHeapComObject<CBaseDocument>::Create(), {}};
    result.document->Initialize();
    result.document->Open(QString());
    const bool foreign = isForeignProjectPath(path);
    IETool::ProjectXmlTool tool(result.document->GetScheduleEngine(), nullptr,
                                foreign ? IETool::SourceForeignProject : IETool::SourceXml);
    if (foreign) {
        // What the converter writes to this stream stays local: the result's warnings come from
        // the tool alone.
        QString left;
        QTextStream leftOut(&left);
        tool.importFromText(foreignProjectXml(path, leftOut));
    } else {
        tool.importFromFile(path);
    }
    result.warnings = tool.warnings();
    return result;
}

}  // namespace kvt::test
