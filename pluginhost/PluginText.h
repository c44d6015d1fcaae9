#pragma once
// Conversions between the program's text and the plug-in string type. A CPluginString a plug-in
// returns is converted at once and dropped before the host calls the plug-in's release or unloads
// its module: its block is freed by the module's own routine.

#include <QString>
#include <QStringList>

#include "sdk/PluginString.h"

namespace plugin {

inline QString fromPluginUtf8(const CPluginString &text) { return QString::fromUtf8(text.c_str(), text.length()); }
inline QString fromPluginLatin1(const CPluginString &text) { return QString::fromLatin1(text.c_str(), text.length()); }
inline CPluginString toPluginUtf8(const QString &text) { return CPluginString(text.toUtf8().constData()); }
// Keys given as text travel as Latin-1.
inline CPluginString toPluginLatin1(const QString &text) { return CPluginString(text.toLatin1().constData()); }

// A dependency list: split at ";;", empty parts kept.
QStringList splitDependencyFiles(const QString &property);

}  // namespace plugin

namespace plugin {
// The SDK version of a version word as "major.minor": bits 8 to 15, a dot, bits 0 to 7.
QString sdkVersionText(int version);
}  // namespace plugin
