// A foreign project file that cannot be opened is refused with the reader's own words, said once:
// the file that cannot be read, the container that is none or is damaged, the CompObj record that
// is cut short, each named by the reader that found it.

#include "CompoundWriter.h"

#include "plugins/foreignimport/FileOpen.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/model/Application.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using kvt::test::CompoundWriter;

namespace {

// The parts of a reason between its colons and full stops, in order.
QStringList sayings(const QString &reason) {
    static const QRegularExpression boundary(QStringLiteral("[:.](\\s+|$)"));
    QStringList parts;
    for (const QString &part : reason.split(boundary, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed().toLower();
    return parts;
}

QByteArray compoundWith(const QByteArray &compObj, bool withCompObj) {
    CompoundWriter writer;
    if (withCompObj)
        writer.addStream(QStringLiteral("\x01") + QStringLiteral("CompObj"), compObj);
    writer.addStream(QStringLiteral("Props9"), QByteArray(16, '\0'));
    return writer.write();
}

}  // namespace

TEST(OpenRefusalWords, EachReasonIsTheReadersOwnSaidOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("folder.mpp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = dir.filePath(QStringLiteral("missing.mpp"));
    const struct {
        const char *what;
        std::function<QByteArray()> bytes;  // none: the path is not written
        QString path;
        QString reason;
    } cases[] = {
        {"empty", [] { return QByteArray(); }, QString(), QStringLiteral("The file is too short to be a compound document.")},
        {"no container", [] { return QByteArray(2000, '\0'); }, QString(), QStringLiteral("The file is not a compound document.")},
        {"text", [] { return QByteArray(600, 'x'); }, QString(), QStringLiteral("The file is not a compound document.")},
        {"missing", nullptr, missing, QStringLiteral("The file %1 cannot be opened: The file does not exist.").arg(missing)},
        {"folder", nullptr, folder,
         QStringLiteral("The file %1 cannot be opened: The path names a folder, not a file.").arg(folder)},
        {"cut CompObj", [] { return compoundWith(QByteArray(10, '\x01'), true); }, QString(),
         QStringLiteral("The CompObj record ends too early.")},
        {"no CompObj", [] { return compoundWith(QByteArray(), false); }, QString(), QStringLiteral("The file has no CompObj record.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString path = c.path;
        if (c.bytes) {
            path = dir.filePath(QStringLiteral("plan.mpp"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes());
        }
        FPM::CApplication application;
        CMppReader reader;
        std::wstring reason;
        EXPECT_FALSE(OpenForeignFile(application, path.toStdWString(), reader, reason));
        const QString said = QString::fromStdWString(reason);
        EXPECT_EQ(said.toStdString(), c.reason.toStdString());
        const QStringList parts = sayings(said);
        EXPECT_EQ(QStringList(parts).removeDuplicates(), 0) << "said twice: " << said.toStdString();
    }
}
