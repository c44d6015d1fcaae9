// A file replaced in one step: written beside its target under a short name and renamed over it.
// Targets whose names are as long as the file system takes, the permissions they keep, targets
// marked read-only, and what a cancelled, failed or killed write leaves behind.

#include "platform/ReplacingFile.h"

#include "platform/ReadOnlyMark.h"
#include "platform/UnfinishedWrites.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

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

// A target marked read-only is refused, whoever runs the test (root could write it): it keeps its
// bytes and its mode and nothing is left beside it. The mark is the owner's write bit; a link to a
// marked file is refused as the file is.
TEST(ReplacingFile, ATargetMarkedReadOnlyIsNotReplaced) {
    const int ownerGroupOther = 0x7077;  // the "user" bits depend on who runs the test
    const struct {
        const char *name;
        QFile::Permissions mode;
        bool replaced;
    } cases[] = {
        {"444", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false},
        {"400", QFile::ReadOwner, false},
        {"555", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther, false},
        {"466", QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther, false},
        {"644", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, true},
        {"200", QFile::WriteOwner, true},
    };
    for (const auto &c : cases) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (throughLink ? " through a link" : ""));
            kvt::test::TempDir dir;
            const QString path = dir.file(QStringLiteral("plan.kvt"));
            ASSERT_TRUE(kvt::test::writeFile(path, "old"));
            ASSERT_TRUE(QFile::setPermissions(path, c.mode));
            QString target = path;
            if (throughLink) {
                target = dir.file(QStringLiteral("link.kvt"));
                ASSERT_TRUE(QFile::link(path, target));
            }
            EXPECT_EQ(isMarkedReadOnly(target), !c.replaced);
            const QStringList before = entries(dir.path());
            ReplacingFile file(target);
            const bool opened = file.open(QIODevice::WriteOnly);
            EXPECT_EQ(opened, c.replaced);
            if (opened) {
                EXPECT_TRUE(file.write("new") == 3 && file.commit());
                continue;
            }
            EXPECT_EQ(file.errorString(), QStringLiteral("The file is read-only."));
            QFile::setPermissions(path, c.mode | QFile::ReadOwner);
            EXPECT_EQ(kvt::test::readFile(path), QByteArray("old"));
            QFile::setPermissions(path, c.mode);
            EXPECT_EQ(int(QFileInfo(path).permissions()) & ownerGroupOther, int(c.mode) & ownerGroupOther);
            EXPECT_EQ(entries(dir.path()), before);
        }
    }
    EXPECT_FALSE(isMarkedReadOnly(QStringLiteral("/no/such/file.kvt")));
    EXPECT_FALSE(isMarkedReadOnly(QString()));
}

namespace {

// A process that starts replacing the target, writes part of it and is killed (SIGKILL) before
// it commits: what a user's kill or a crash leaves. True when it was killed.
bool writeAndGetKilled(const QString &target) {
    const pid_t child = ::fork();
    if (child == 0) {
        ReplacingFile file(target);
        if (file.open(QIODevice::WriteOnly) && file.write("half a save") > 0 && file.flush())
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The list of writes under way in a folder of the test's own, for the test's life: the suites
// running beside it start the program and kvt-tool, and each start sweeps the list it finds.
class OwnWriteList {
public:
    explicit OwnWriteList(const QString &folder) : m_dataHome(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        QStandardPaths::setTestModeEnabled(false);
    }
    ~OwnWriteList() {
        QStandardPaths::setTestModeEnabled(true);
        if (m_dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dataHome);
    }

private:
    QByteArray m_dataHome;
};

// The temporary files in a folder.
QStringList temporaries(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral(".kvt-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

// Writes killed before their commit leave their files beside their targets; the sweep a start of
// the program runs removes them, whichever folder they are in, and leaves a write still under way
// and the user's own files alone, even one named as a temporary file.
TEST(ReplacingFile, TheStartAfterAKilledWriteRemovesWhatItLeft) {
    kvt::test::TempDir dir;
    const OwnWriteList list(dir.file(QStringLiteral("data")));
    ASSERT_TRUE(UnfinishedWrites::folder().startsWith(dir.path()));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("a"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("b"))));
    const QString first = dir.file(QStringLiteral("a/plan.xlsx"));
    const QString second = dir.file(QStringLiteral("b/plan.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(first, "the last export"));
    ASSERT_TRUE(writeAndGetKilled(first));
    ASSERT_TRUE(writeAndGetKilled(second));
    ASSERT_EQ(temporaries(dir.file(QStringLiteral("a"))).size(), 1);
    ASSERT_EQ(temporaries(dir.file(QStringLiteral("b"))).size(), 1);
    const QString users = dir.file(QStringLiteral("a/.kvt-00000000-00000000.tmp"));
    ASSERT_TRUE(kvt::test::writeFile(users, "the user's own"));

    ReplacingFile underWay(dir.file(QStringLiteral("b/other.kvt")));
    ASSERT_TRUE(underWay.open(QIODevice::WriteOnly));
    EXPECT_EQ(UnfinishedWrites::removeLeftovers(), 2);
    EXPECT_EQ(temporaries(dir.file(QStringLiteral("a"))), QStringList{QFileInfo(users).fileName()});
    EXPECT_EQ(temporaries(dir.file(QStringLiteral("b"))), QStringList{QFileInfo(underWay.fileName()).fileName()});
    EXPECT_EQ(kvt::test::readFile(first), QByteArray("the last export"));
    EXPECT_FALSE(QFileInfo::exists(second));
    ASSERT_TRUE(underWay.write("whole") == 5 && underWay.commit());
    EXPECT_EQ(kvt::test::readFile(dir.file(QStringLiteral("b/other.kvt"))), QByteArray("whole"));
    // Nothing is listed once every write has ended one way or the other.
    EXPECT_EQ(UnfinishedWrites::removeLeftovers(), 0);
    EXPECT_TRUE(QDir(UnfinishedWrites::folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Another start sweeping for leftovers while a write is under way (a second kvt-tool, a second
// window) never takes the write's file for an abandoned one: not between its creation and its
// lock, and not between its last byte and its rename.
TEST(ReplacingFile, ASweepWhileWritesRunTakesNoneOfTheirFiles) {
    kvt::test::TempDir dir;
    std::atomic<bool> writing{true};
    std::thread sweeper([&] {
        while (writing.load())
            UnfinishedWrites::removeLeftovers();
    });
    int failed = 0;
    QString firstFailure;
    for (int round = 0; round < 400; ++round) {
        const QString target = dir.file(QStringLiteral("plan-%1.kvt").arg(round % 4));
        ReplacingFile file(target);
        const QByteArray bytes = QByteArray::number(round);
        if (!(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) ||
            kvt::test::readFile(target) != bytes) {
            if (failed++ == 0)
                firstFailure = file.errorString();
        }
    }
    writing = false;
    sweeper.join();
    EXPECT_EQ(failed, 0) << firstFailure.toStdString();
    EXPECT_TRUE(temporaries(dir.path()).isEmpty());
}
