#include "tools/WorkbookCommands.h"

#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsImporter.h"
#include "sdk/XmlNode.h"

#include <QTextStream>

#include <stdexcept>
#include <utility>

bool isWorkbookPath(const QString &path) {
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
}

QString workbookProjectXml(const QString &path, QTextStream &err) {
    CXmlNode root;
    XlsImporter importer(&root);
    importer.setStartTime(QStringLiteral("08:00:00"));
    importer.setEndTime(QStringLiteral("17:00:00"));
    if (!importer.importFrom(path))
        throw std::runtime_error("The workbook holds no task or resource to import.");
    const QString lost = importer.lossMessage();
    if (!lost.isEmpty()) {
        for (const QString &line : lost.split(u'\n'))
            err << "warning: " << line << '\n';
    }
    const CPluginString text = root.toString(0);
    return QString::fromUtf8(text.c_str(), qsizetype(text.length()));
}

void writeWorkbook(CPluginString projectXml, const QString &path, QTextStream &err) {
    CXmlNode tree;
    // Parsed where it stands: the tree keeps the text's block rather than a copy of it.
    if (!projectXml.isEmpty() && !tree.setXml(std::move(projectXml)))
        throw std::runtime_error("The project could not be written as project XML.");
    // The exporter takes the tree: its elements go as their rows are built, the rest before the save.
    XlsExporter exporter(std::move(tree));
    exporter.exportTo(path);
    for (const QString &line : exporter.changes())
        err << "warning: " << line << '\n';
}
