#pragma once
// Fixtures of the spreadsheet tests: a small project tree, the external readers (python3 with
// openpyxl, LibreOffice) and hand-made .xlsx files.

#include "sdk/XmlNode.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMap>
#include <QString>
#include <QStringList>

namespace SpreadsheetTest {

// A project tree parsed from project XML text.
CXmlNode treeFromXml(const QByteArray &xml);
// The sample project of the export tests: tasks (IDs 0, 1, 2, 3), resources and assignments.
QByteArray sampleProjectXml();

// Runs python3 with the script and arguments; the standard output, or a null array and the
// reason in *error when it fails.
QByteArray runPython(const QString &script, const QStringList &arguments, QString *error);
bool hasOpenpyxl();
// The LibreOffice command, empty when it is not installed.
QString libreOfficeCommand();

// An .xlsx file from its parts (name -> content), stored or deflated.
QByteArray makeXlsx(const QMap<QString, QByteArray> &parts, bool deflate = true);
// The parts of a minimal workbook with one sheet "Task_Table" whose sheet XML is given.
QMap<QString, QByteArray> minimalParts(const QByteArray &sheetXml, const QByteArray &sharedStrings = {});

// The bytes written to a file of that name in a temporary folder and imported into root: the
// refusal's message, or "accepted".
QString importRefusal(const QByteArray &bytes, const QString &fileName, CXmlNode *root);

}  // namespace SpreadsheetTest
