/*
 * Splits dependency lists and formats SDK version words.
 */
#include "pluginhost/PluginText.h"

#include "pluginhost/IPlugin.h"

namespace plugin {

QStringList splitDependencyFiles(const QString &property) {
    return property.split(QLatin1String(kDependencySeparator), Qt::KeepEmptyParts);
}

QString sdkVersionText(int version) {
    // 0x0105 gives "1.5"; higher bits are ignored.
    return QStringLiteral("%1.%2").arg((version >> 8) & 0xFF).arg(version & 0xFF);
}

}  // namespace plugin
