// A file replaced in one step: written beside its target under a short name and renamed over it.
// Targets whose names are as long as the file system takes, the permissions they keep, and what
// a cancelled or failed write leaves behind.

#include "platform/ReplacingFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The entries of a folder, hidden ones too.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool replace(const QString &path, const QByteArray &bytes) {
    ReplacingFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

// Names of 249 to 255 bytes, in ASCII and in two-byte characters: an existing file is replaced and
// nothing else is left in the folder; a new one is created.
TEST(ReplacingFile, ReplacesFilesWhoseNamesAreAsLongAsTheFileSystemTakes) {
    for (const int length : {249, 250, 254, 255}) {
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(testing::Message() << length << (wide ? " bytes, two a character" : " bytes"));
            kvt::test::TempDir dir;
            // "é" is two bytes in UTF-8; an odd length ends in one plain letter.
            QString name = wide ? QString(length / 2, QChar(0xe9)) + QString(length % 2, QLatin1Char('a'))
                                : QString(length, QLatin1Char('n'));
            ASSERT_EQ(QFile::encodeName(name).size(), length);
            const QString path = dir.file(name);
            ASSERT_TRUE(kvt::test::writeFile(path, "old")) << "the file system takes the name";
            EXPECT_TRUE(replace(path, "new"));
            EXPECT_EQ(kvt::test::readFile(path), QByteArray("new"));
            EXPECT_EQ(entries(dir.path()), QStringList{name});
            ASSERT_TRUE(QFile::remove(path));
            EXPECT_TRUE(replace(path, "created"));
            EXPECT_EQ(kvt::test::readFile(path), QByteArray("created"));
        }
    }
}

// Cancelled, destroyed without commit, or refused: the previous file stays whole and no temporary
// file is left beside it.
TEST(ReplacingFile, AWriteNotCommittedLeavesThePreviousFile) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(path, "old"));
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        file.cancelWriting();
        EXPECT_FALSE(file.commit());
    }
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    EXPECT_EQ(kvt::test::readFile(path), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("plan.kvt")});

    ReplacingFile folder(dir.path());
    EXPECT_FALSE(folder.open(QIODevice::WriteOnly));
    EXPECT_FALSE(folder.errorString().isEmpty());
    ReplacingFile nowhere(dir.file(QStringLiteral("missing/plan.kvt")));
    EXPECT_FALSE(nowhere.open(QIODevice::WriteOnly));
    ReplacingFile reading(path);
    EXPECT_FALSE(reading.open(QIODevice::ReadWrite));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("plan.kvt")});
}

// The replaced file keeps the permissions the target had; a link is followed and stays a link.
TEST(ReplacingFile, KeepsPermissionsAndFollowsLinks) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("shared.xml"));
    ASSERT_TRUE(kvt::test::writeFile(path, "old"));
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(path, kept));
    ASSERT_TRUE(replace(path, "new"));
    const int ownerGroupOther = 0x7077;  // the "user" bits depend on who runs the test
    EXPECT_EQ(int(QFileInfo(path).permissions()) & ownerGroupOther, int(kept) & ownerGroupOther);

    const QString link = dir.file(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(replace(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(kvt::test::readFile(path), QByteArray("through the link"));
}
