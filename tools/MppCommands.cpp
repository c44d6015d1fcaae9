#include "tools/MppCommands.h"

#include "plugins/vantor/MppXmlConverter.h"

#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

CPluginString convertForeignProject(const QString &path, QTextStream &err) {
    MppXmlConverter converter(path.toStdWString(), nullptr);
    CPluginString xml = converter.convert();
    for (const std::string &line : converter.warnings())
        err << "warning: " << QString::fromStdString(line) << '\n';
    return xml;
}

}  // namespace

bool isForeignProjectPath(const QString &path) { return path.endsWith(QLatin1String(".mpp"), Qt::CaseInsensitive); }

QString foreignProjectXml(const QString &path, QTextStream &err) {
    const CPluginString xml = convertForeignProject(path, err);
    return QString::fromUtf8(xml.c_str(), qsizetype(xml.length()));
}

int mppToXmlCommand(const QString &path, QTextStream &out, QTextStream &err) {
    try {
        const CPluginString xml = convertForeignProject(path, err);
        // The bytes as the converter wrote them.
        out.flush();
        err.flush();
        if (std::fwrite(xml.c_str(), 1, xml.length(), stdout) != xml.length() || std::fflush(stdout) != 0) {
            err << "Writing the XML to standard output failed.\n";
            return 1;
        }
        return 0;
    } catch (const std::exception &error) {
        err << QString::fromUtf8(error.what()).trimmed() << '\n';
    } catch (...) {
        err << "Unknown error\n";
    }
    return 1;
}
