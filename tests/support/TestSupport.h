#pragma once
// Small fixtures shared by the test suites.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// Dates in test failures as people read them, not as the bytes of the object.
inline void PrintTo(const QDateTime &when, std::ostream *out) {
    *out << (when.isValid() ? when.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid)"));
}
inline void PrintTo(const QDate &day, std::ostream *out) {
    *out << (day.isValid() ? day.toString(Qt::ISODate).toStdString() : std::string("(invalid)"));
}

namespace kvt::test {

// A temporary folder that lives as long as the object; removed with its content afterwards.
class TempDir {
public:
    TempDir();
    // Absolute path of a file name inside the folder.
    QString file(const QString &name) const;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Folder of the test files written by other programs (shared/testdata): KVT_TESTDATA, else the
// folder configured at build time; empty when absent.
QString testDataDir();
// Why a test that needs those files skips: the folder it looked for is missing.
std::string missingTestDataMessage();
// Why a test skips when a file of that folder is not there: the folder is missing, or the file.
std::string testDataSkipReason(const QString &path);

// Whole content of a file, or an empty array when it cannot be read.
QByteArray readFile(const QString &path);

// Writes bytes to a file; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

// The named fields of each Task element of a project XML file, in file order (a field the element
// lacks is absent); an empty list when the file cannot be read.
std::vector<std::map<QString, QString>> projectXmlTaskFields(const QString &path, const QStringList &fields);

}  // namespace kvt::test
