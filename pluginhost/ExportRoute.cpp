/*
 * Decides from the ending of a file name what gets written under it. saveKind sorts a name into
 * document, printout or export, and exportRoute then picks the exporter. Both compare endings
 * without regard to case and throw a translated refusal listing the possible endings. The plug-in
 * endings are asked from the plug-in manager on each call, so answers follow what is loaded at
 * that moment.
 */
#include "pluginhost/ExportRoute.h"

#include "pluginhost/IPlugin.h"
#include "pluginhost/PluginManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

#include <stdexcept>
#include <utility>

namespace IETool {

namespace {

QString exportRouteTr(const char *text) { return QCoreApplication::translate("ExportRoute", text); }

// These feed only the list of endings; exportRoute tests the same three by itself, so a new
// built-in ending has to be added in both places.
const char *const kBuiltInEndings[] = {"xml", "xlsx", "xls"};

// The loaded export plug-ins with the ending each declares (without its dot), in load order.
QList<std::pair<QString, QString>> plugInEndings() {
    QList<std::pair<QString, QString>> endings;
    CPluginManager &plugins = CPluginManager::instance();
    for (const QString &name : plugins.pluginNames(plugin::PluginModeExport)) {
        // One leading dot is cut, so ".csv" and "csv" declare the same ending. A plug-in whose
        // property is blank is left out.
        QString ending = plugins.pluginProperty(name, QLatin1String(plugin::kPropertyExportExtension)).trimmed();
        if (ending.startsWith(u'.'))
            ending.remove(0, 1);
        if (!ending.isEmpty())
            endings.push_back({name, ending});
    }
    return endings;
}

// "a, b or c".
QString listInWords(const QStringList &items) {
    // None gives the empty text and one gives itself; ".xml", ".xlsx" and ".xls" become ".xml,
    // .xlsx or .xls".
    if (items.size() < 2)
        return items.join(QString());
    return exportRouteTr("%1 or %2").arg(items.first(items.size() - 1).join(QStringLiteral(", ")), items.last());
}

}  // namespace

QStringList exportEndings() {
    QStringList endings;
    const auto add = [&endings](const QString &ending) {
        // Lower case makes the duplicate test ignore case: a plug-in declaring "XML" adds nothing
        // to the list.
        const QString dotted = u'.' + ending.toLower();
        if (!endings.contains(dotted))
            endings << dotted;
    };
    for (const char *ending : kBuiltInEndings)
        add(QLatin1String(ending));
    for (const auto &declared : plugInEndings())
        add(declared.second);
    return endings;
}

ExportRoute exportRoute(const QString &path) {
    const QFileInfo file(path);
    // The suffix is what follows the last dot, so "plan.v2.xml" counts as "xml".
    const QString suffix = file.suffix();
    if (suffix.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        return {ExportKind::ProjectXml, QString()};
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return {ExportKind::Workbook, QString()};
    // Built-in endings were settled above, so a plug-in cannot take them over. If two plug-ins
    // declare one ending, the first loaded gets the file.
    if (!suffix.isEmpty())
        for (const auto &[name, ending] : plugInEndings())
            if (ending.compare(suffix, Qt::CaseInsensitive) == 0)
                return {ExportKind::PlugIn, name};
    const QString written = listInWords(exportEndings());
    const QString refusal =
        suffix.isEmpty()
            ? exportRouteTr("Cannot export to %1: the name has no ending, and an export is written by its ending: %2.")
                  .arg(file.fileName(), written)
            : exportRouteTr("Cannot export to %1: no export writes files ending in \".%2\"; an export is written as %3.")
                  .arg(file.fileName(), suffix, written);
    throw std::runtime_error(refusal.toStdString());
}

// Export means only "some other ending": "plan.abc" gets it too, and it is exportRoute that
// refuses the name if no exporter matches.
SaveKind saveKind(const QString &path) {
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    if (suffix.compare(QLatin1String("kvt"), Qt::CaseInsensitive) == 0)
        return SaveKind::Document;
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return SaveKind::Pdf;
    if (!suffix.isEmpty())
        return SaveKind::Export;
    // A plug-in may declare "kvt" or "pdf" as well, which would list them twice. Such names still
    // become the document or the printout, as those are tested first.
    QStringList written = QStringList{QStringLiteral(".kvt"), QStringLiteral(".pdf")} + exportEndings();
    written.removeDuplicates();
    throw std::runtime_error(
        exportRouteTr("Cannot save to %1: the name has no ending, and a plan is saved by its ending: %2.")
            .arg(file.fileName(), listInWords(written))
            .toStdString());
}

}  // namespace IETool
