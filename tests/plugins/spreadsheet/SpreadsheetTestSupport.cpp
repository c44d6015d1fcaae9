/*
 * Supplies the spreadsheet tests with inputs and with outside programs to check results against.
 * XML text becomes a tree for the exporter, while a map of part names to bytes is built by
 * minimalParts, packed in memory by makeXlsx and handed as a file to the importer by
 * importRefusal. The functions share no state: a child process or temporary folder lasts for one
 * call. The outside programs are optional, so a test asks hasOpenpyxl or libreOfficeCommand first
 * and skips itself when the answer is no.
 */
#include "SpreadsheetTestSupport.h"

#include "plugins/spreadsheet/XlsImporter.h"
#include "plugins/spreadsheet/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

namespace SpreadsheetTest {

CXmlNode treeFromXml(const QByteArray &xml) {
    CXmlNode root;
    // The length travels beside the pointer and is narrowed to unsigned, so the text has to stay
    // below 4 GiB.
    root.setXml(xml.constData(), static_cast<unsigned>(xml.size()));
    return root;
}

// Tests compare exact cells with this data, so a changed value here changes expectations there:
// CostPerUse 1250 is expected as 12.50 in Resource_Table, and the assignment of resource -65535 as
// no row at all. FailedSaveKeepsTheTargetAndSaysSo also replaces the literal <Group>Dev</Group>,
// which must keep this spelling.
QByteArray sampleProjectXml() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<Project>
 <Tasks>
  <Task><UID>0</UID><ID>0</ID><Name>Summary</Name><DurationNumber>9</DurationNumber><DurationFormat>7</DurationFormat><OutlineLevel>0</OutlineLevel></Task>
  <Task><UID>1</UID><ID>1</ID><Name>Design &amp; plan</Name><DurationNumber>2.5</DurationNumber><DurationFormat>7</DurationFormat><Estimated>0</Estimated>
   <Start>2010-05-03T08:00:00</Start><Finish>2010-05-05T12:00:00</Finish><OutlineLevel>1</OutlineLevel><Notes>Grüße &lt;b&gt; &amp; more</Notes></Task>
  <Task><UID>2</UID><ID>2</ID><Name>Build</Name><DurationNumber>3</DurationNumber><DurationFormat>39</DurationFormat><Estimated>1</Estimated>
   <Start>2010-05-05T13:00:00</Start><Finish>2010-05-10T17:00:00</Finish><OutlineLevel>2</OutlineLevel>
   <PredecessorLink><PredecessorUID>1</PredecessorUID><TaskID>1</TaskID><Type>1</Type></PredecessorLink></Task>
  <Task><UID>3</UID><ID>3</ID><Name>Test</Name><DurationNumber>16</DurationNumber><DurationFormat>5</DurationFormat>
   <Start>2010-05-11T08:00:00</Start><Finish>2010-05-12T17:00:00</Finish><OutlineLevel>2</OutlineLevel>
   <PredecessorLink><TaskID>1</TaskID><Type>3</Type></PredecessorLink><PredecessorLink><TaskID>2</TaskID><Type>0</Type></PredecessorLink></Task>
 </Tasks>
 <Resources>
  <Resource><UID>1</UID><ID>1</ID><Name>Ann</Name><Initials>A</Initials><Type>1</Type><Group>Dev</Group><EmailAddress>ann@example.org</EmailAddress>
   <MaxUnits>1.5</MaxUnits><StandardRate>10.5</StandardRate><CostPerUse>1250</CostPerUse><Notes>lead</Notes></Resource>
  <Resource><UID>2</UID><ID>2</ID><Name>Cement</Name><Type>0</Type><MaterialLabel>kg</MaterialLabel><StandardRate>2</StandardRate><CostPerUse>230</CostPerUse></Resource>
 </Resources>
 <Assignments>
  <Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID><TaskName>Design &amp; plan</TaskName><ResourceName>Ann</ResourceName>
   <PercentWorkComplete>50</PercentWorkComplete><Work>PT20H30M0S</Work><Units>1</Units></Assignment>
  <Assignment><UID>2</UID><TaskUID>2</TaskUID><ResourceUID>-65535</ResourceUID><TaskName>Build</TaskName><ResourceName>Nobody</ResourceName><Units>1</Units></Assignment>
  <Assignment><UID>3</UID><TaskUID>2</TaskUID><ResourceUID>2</ResourceUID><TaskName>Build</TaskName><ResourceName>Cement</ResourceName>
   <PercentWorkComplete>0</PercentWorkComplete><Work>PT0H0M0S</Work><Units>5</Units></Assignment>
 </Assignments>
</Project>
)";
}

// Blocks until the script ends or two minutes pass; after a timeout the QProcess destructor kills
// the child on return.
QByteArray runPython(const QString &script, const QStringList &arguments, QString *error) {
    QProcess process;
    // Debian's interpreter, which has the packaged openpyxl, before any other on the path.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    // With -c the script text is sys.argv[0]'s place-holder, so the first of the arguments is
    // sys.argv[1] in the script.
    process.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    // The order matters: exit status and code mean something once the process has finished, and a
    // failed start already ends the test at waitForFinished.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return process.readAllStandardOutput();
}

bool hasOpenpyxl() {
    QString error;
    // The print gives a successful run some output, so a null result stands for a failed import or
    // a missing interpreter.
    return !runPython(QStringLiteral("import openpyxl; print('ok')"), {}, &error).isNull();
}

QString libreOfficeCommand() {
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QByteArray makeXlsx(const QMap<QString, QByteArray> &parts, bool deflate) {
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into a growing memory source that starts empty, so no file is needed.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's reference to the source; this extra one keeps the written
    // bytes readable afterwards.
    zip_source_keep(buffer);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        // The last argument 0 leaves the bytes owned by the map: libzip borrows the pointer, so
        // parts must stay unchanged until zip_close has read them.
        zip_source_t *source = zip_source_buffer(zip, it.value().constData(), static_cast<zip_uint64_t>(it.value().size()), 0);
        const zip_int64_t index = zip_file_add(zip, it.key().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    }
    // Compression and writing happen here, not in the loop above.
    zip_close(zip);
    QByteArray out;
    zip_source_open(buffer);
    // The size is the position at the end of the source; the seek back to 0 is needed before
    // reading.
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    out.resize(static_cast<qsizetype>(size));
    zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    // Releases the reference taken by zip_source_keep.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// sheetXml is the content of sheetData, that is row elements, and sharedStrings the content of
// sst. The sheet is found by a chain that must agree: r:id rId1 in the workbook, the relationship
// with Id rId1, and its Target, which is relative to xl/ and so names xl/worksheets/sheet1.xml.
QMap<QString, QByteArray> minimalParts(const QByteArray &sheetXml, const QByteArray &sharedStrings) {
    QMap<QString, QByteArray> parts;
    parts.insert(QStringLiteral("[Content_Types].xml"), R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Task_Table" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                 R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + sheetXml +
                     "</sheetData></worksheet>");
    // Without shared strings the part is absent rather than empty.
    if (!sharedStrings.isEmpty())
        parts.insert(QStringLiteral("xl/sharedStrings.xml"),
                     R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sharedStrings + "</sst>");
    return parts;
}

QString importRefusal(const QByteArray &bytes, const QString &fileName, CXmlNode *root) {
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // Closing flushes the bytes to disk before the importer opens the same path.
    file.close();
    XlsImporter importer(root);
    try {
        // The return value is not looked at: "accepted" means that no XlsxError was thrown, even
        // if nothing was imported. Other exception types pass through to the test.
        importer.importFrom(path);
    } catch (const XlsxError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("accepted");
}

}  // namespace SpreadsheetTest
