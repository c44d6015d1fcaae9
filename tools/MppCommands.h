#pragma once
// The foreign project file commands of kvt-tool:
//   mpp2xml FILE.mpp   converts the file with the Vantor converter: the project XML on standard
//                      output, what the reading left out on standard error
// and the conversion the other commands use to load a ".mpp" file.

#include <QString>

class QTextStream;

// Whether the path names a foreign project file (".mpp", any case).
bool isForeignProjectPath(const QString &path);
// The project XML of a foreign project file; what its reading left out goes to err as
// "warning: ..." lines. Throws std::runtime_error with the converter's message.
QString foreignProjectXml(const QString &path, QTextStream &err);

int mppToXmlCommand(const QString &path, QTextStream &out, QTextStream &err);
