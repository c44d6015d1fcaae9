#pragma once
// Import and export of whole projects by the end of the file path: ".xml" through the project XML
// tool, ".mpp" through the foreign project plug-in (module "Vantor"), ".xlsx" and ".xls"
// through the spreadsheet bridge (module "Tabrel"), any other suffix through the first loaded plug-in that
// declares it. A path no route knows is refused before anything is read or written; an export's
// refusal names the endings that are written (pluginhost/ExportRoute.h).
// Each route that runs shows a window-modal progress window; what the Vantor plug-in reports as
// left out of a ".mpp" file is shown in a warning box after the import. Failures leave as exceptions (a
// QString for the messages here, CancelException for a refusal of the spreadsheet plug-in, the
// project XML tool's own); what an import already put into the engine stays there.

#include <QString>

class IScheduleEngine;

void importDocument(IScheduleEngine *engine, const QString &path);
void exportDocument(IScheduleEngine *engine, const QString &path);
