/*
 * Locates the shared test files, reads and writes whole files and pulls chosen fields out of
 * project XML. The folder is looked up afresh on each call, and the skip messages build on that
 * lookup. A file that cannot be opened gives an empty value or false, so callers must check.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace kvt::test {

// tempPath() follows TMPDIR, which TestMain.cpp points at the run's own folder; the X's become a
// unique suffix.
TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/kvt-test-XXXXXX")) {}

QString TempDir::file(const QString &name) const { return m_dir.filePath(name); }

QString testDataDir() {
    const QByteArray env = qgetenv("KVT_TESTDATA");
    // A set variable naming a folder that does not exist falls through to the built-in default.
    if (!env.isEmpty() && QDir(QString::fromLocal8Bit(env)).exists())
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
#ifdef KVT_TESTDATA_DEFAULT
    if (QDir(QStringLiteral(KVT_TESTDATA_DEFAULT)).exists())
        return QDir(QStringLiteral(KVT_TESTDATA_DEFAULT)).absolutePath();
#endif
    return {};
}

std::string missingTestDataMessage() {
    QString folder = QString::fromLocal8Bit(qgetenv("KVT_TESTDATA"));
#ifdef KVT_TESTDATA_DEFAULT
    if (folder.isEmpty())
        folder = QStringLiteral(KVT_TESTDATA_DEFAULT);
#endif
    return "the shared test files are missing: no folder " + QDir::cleanPath(folder).toStdString() +
           " (a clone beside ../shared runs these tests)";
}

std::string testDataSkipReason(const QString &path) {
    if (testDataDir().isEmpty())
        return missingTestDataMessage();
    // The path is not checked here: call this only once the file was found absent.
    return "test file missing: " + path.toStdString();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

std::vector<std::map<QString, QString>> projectXmlTaskFields(const QString &path, const QStringList &fields) {
    std::vector<std::map<QString, QString>> tasks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tasks;
    QXmlStreamReader xml(&file);
    // Malformed XML also ends the loop, keeping the tasks read so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Task"))
            continue;
        std::map<QString, QString> &values = tasks.emplace_back();
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (fields.contains(name))
                values[name] = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
    }
    return tasks;
}

}  // namespace kvt::test
