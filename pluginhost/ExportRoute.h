#pragma once
// Which exporter writes a file, by the ending of its name: project XML (".xml"), a workbook
// (".xlsx", ".xls"), or the loaded plug-in that declares the ending. Every export asks here before
// it touches the file: a name no exporter writes is refused, naming the endings that are written,
// so that no export is written under a name of another kind. Saving by name asks saveKind first.
//   const IETool::ExportRoute route = IETool::exportRoute(path);  // throws std::runtime_error

#include <QString>
#include <QStringList>

namespace IETool {

enum class ExportKind { ProjectXml, Workbook, PlugIn };

struct ExportRoute {
    ExportKind kind = ExportKind::ProjectXml;
    QString plugIn;  // the name of the plug-in that writes the file (ExportKind::PlugIn)
};

// The endings an export writes, with their dots: ".xml", ".xlsx" and ".xls", then each one a
// loaded plug-in declares. Endings match in any case.
QStringList exportEndings();

// The exporter of path; refused in words, naming exportEndings(), when none writes its ending.
ExportRoute exportRoute(const QString &path);

// What a plan written under a name becomes, by the name's ending in any case: the program's own
// document (".kvt"), the printout of the active view (".pdf"), or an export, whose exporter
// exportRoute finds (or refuses).
enum class SaveKind { Document, Pdf, Export };

// The kind of path; a name with no ending is refused in words, naming ".kvt", ".pdf" and
// exportEndings().
SaveKind saveKind(const QString &path);

}  // namespace IETool
