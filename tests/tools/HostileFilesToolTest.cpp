// kvt-tool on files that are no plain plan: a named pipe under every name a command reads, a
// container whose database stream declares more than it holds, a text that is no Unicode. Each is
// refused or named at once, in words, and a run that waits fails the test instead of stopping it.

#include "DamagedDocuments.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using kvt::test::TempDir;

// A plan of two tasks saved at path.
void savePlan(const QString &path, const QByteArray &secondNameBytes = QByteArray()) {
    CSqlStorage storage(nullptr);
    storage.Open(QString());
    for (const auto &[id, name] : {std::pair{2, "Design"}, std::pair{3, "Build"}}) {
        CSqlQueryPtr add = storage.GetQuery(
            QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                           "VALUES (:id, 1, :number, :name, 0, 0);"));
        add->bindValue(QStringLiteral(":id"), id);
        add->bindValue(QStringLiteral(":number"), id - 1);
        add->bindValue(QStringLiteral(":name"), QString::fromLatin1(name));
        add->execute();
    }
    if (!secondNameBytes.isEmpty()) {
        // Bytes no UTF-8 encoder writes, stored as the text they were given.
        CSqlQueryPtr rename = storage.GetQuery(
            QStringLiteral("UPDATE Tasks SET Task_Name = CAST(X'%1' AS TEXT) WHERE ID = 3;")
                .arg(QString::fromLatin1(secondNameBytes.toHex())));
        rename->execute();
    }
    storage.Save(path);
}

// A run of kvt-tool as a child of its own, for what QProcess does not tell: its peak memory.
struct MeasuredRun {
    bool finished = false;  // false: still busy at the deadline (then killed)
    int exitCode = -1;
    QString err;
    long peakKilobytes = 0;
    double seconds = 0;
};

MeasuredRun runMeasured(const QStringList &arguments, const QString &errPath, int timeoutMs) {
    MeasuredRun run;
    std::vector<QByteArray> bytes{QByteArray(KVT_TOOL_PATH)};
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray errName = QFile::encodeName(errPath);
    QDeadlineTimer deadline(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            run.finished = true;
            break;
        }
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.seconds = double(clock.elapsed()) / 1000;
    run.exitCode = run.finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    run.err = QString::fromUtf8(kvt::test::readFile(errPath));
    return run;
}

// Stores a text as the statement's first parameter on the database image of a saved document,
// through the binding given (UTF-8 bytes, or UTF-16 that SQLite turns into its own UTF-8).
void storeText(const QString &path, const char *sql, const std::function<int(sqlite3_stmt *)> &bind) {
    CKVTStreamFile container;
    ASSERT_TRUE(container.Open(path));
    auto memory = openMemoryDatabase(static_cast<CKVTStreamDatabase *>(container.FindStream(QStringLiteral("baseline_0"))));
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(memory->db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
    EXPECT_EQ(bind(statement), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(memory->db);
    sqlite3_finalize(statement);
    ASSERT_TRUE(container.SaveAs(path));  // before closing: closing empties the stream
}

}  // namespace

// Every command that reads a file, under every name a reader is chosen by, refuses a named pipe
// before reading it: a pipe opened for reading waits for a writer, which never comes. The runs go
// side by side, each given 60 s, so that one that waits fails here instead of holding the suite.
TEST(HostileFilesToolTest, ANamedPipeIsRefusedByEveryCommandThatReadsAFile) {
    TempDir dir;
    struct Case {
        QStringList arguments;
        QString written;  // what the command would write: never made
    };
    std::vector<Case> cases;
    for (const char *name : {"f.kvt", "f.xml", "f.xlsx", "f.xls", "f.mpp"}) {
        const QString pipe = dir.file(QLatin1String(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << name;
        const QString out = dir.file(QStringLiteral("out-%1").arg(QLatin1String(name).mid(2)));
        cases.push_back({{QStringLiteral("dump"), pipe}, {}});
        cases.push_back({{QStringLiteral("schedule"), pipe}, {}});
        cases.push_back({{QStringLiteral("mpp2xml"), pipe}, {}});
        cases.push_back({{QStringLiteral("import"), pipe, out + QStringLiteral(".kvt")}, out + QStringLiteral(".kvt")});
        for (const char *type : {".xml", ".xlsx", ".xls"})
            cases.push_back({{QStringLiteral("export"), pipe, out + QLatin1String(type)}, out + QLatin1String(type)});
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Case &c : cases) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(KVT_TOOL_PATH), c.arguments);
    }
    const QDeadlineTimer deadline(60000);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QString command = cases[i].arguments.join(u' ').replace(dir.path() + u'/', QString());
        SCOPED_TRACE(command.toStdString());
        QProcess &run = *runs[i];
        const bool finished = run.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
        EXPECT_TRUE(finished) << "still busy after 60 s";
        if (!finished) {
            run.kill();
            run.waitForFinished();
            continue;
        }
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 1);
        const QString err = QString::fromUtf8(run.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("The path does not name a regular file."))) << err.toStdString();
        if (!cases[i].written.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(cases[i].written));
        }
    }
}

// A database stream that declares 2 GB over a plan of a few pages, in a file made that long with a
// hole (a sparse file): the size is refused from the image's own header before anything is read
// or allocated for it, in words naming the stream and both sizes.
TEST(HostileFilesToolTest, ADatabaseStreamDeclaredFarBeyondItsDatabaseIsRefusedAtOnce) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("sparse.kvt"));
    savePlan(path);
    QByteArray bytes = kvt::test::readFile(path);
    // The database stream's record: its size field, and where its bytes start.
    qint64 at = CKVTStreamFile::kHeaderSize, sizeField = -1, image = -1;
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + 62);
    for (qint32 i = 0; i < count && sizeField < 0; ++i) {
        const qint32 kind = qFromLittleEndian<qint32>(bytes.constData() + at);
        const qint64 field = at + 4 + KVT_STREAM_NAME_SIZE;
        const qint32 size = qFromLittleEndian<qint32>(bytes.constData() + field);
        if (kind == KVT_STREAM_DATABASE) {
            sizeField = field;
            image = field + 4;
        }
        at = field + 4 + size;
    }
    ASSERT_GT(sizeField, 0);
    ASSERT_EQ(bytes.mid(image, 15), QByteArray("SQLite format 3"));
    const qint64 pageSize = qFromBigEndian<quint16>(bytes.constData() + image + 16);
    const qint64 imageSize = pageSize * qFromBigEndian<quint32>(bytes.constData() + image + 28);
    // Everything after the image goes: the declared stream is the file's last.
    bytes.truncate(image + imageSize);
    const qint32 declared = 0x7FFFFFFF;
    qToLittleEndian<qint32>(declared, bytes.data() + sizeField);
    ASSERT_TRUE(kvt::test::writeFile(path, bytes));
    ASSERT_TRUE(QFile::resize(path, image + declared));

    const QString expected = QStringLiteral("The file is damaged and cannot be opened: its database stream declares "
                                            "2147483647 bytes, but the database in it takes %1 bytes.")
                                 .arg(imageSize);
    const QStringList commands[] = {
        {QStringLiteral("dump"), path},
        {QStringLiteral("schedule"), path},
        {QStringLiteral("export"), path, dir.file(QStringLiteral("out.xml"))},
        {QStringLiteral("export"), path, dir.file(QStringLiteral("out.xls"))},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const MeasuredRun run = runMeasured(command, dir.file(QStringLiteral("err.txt")), 60000);
        ASSERT_TRUE(run.finished) << "still busy after 60 s";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.trimmed(), expected);
        // Far less than the 2 GB declared: nothing was allocated for it. (A run under the address
        // sanitizer starts at about 570 MB of its own, whatever it reads.)
        EXPECT_LT(run.peakKilobytes, 1024 * 1024) << run.peakKilobytes << " KB";
        std::cout << "[          ] " << command.first().toStdString() << ": " << run.seconds << " s, "
                  << run.peakKilobytes / 1024 << " MB\n";
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("out.xml"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("out.xls"))));
}

// A task's and a resource's name whose stored bytes are no UTF-8, however they came there: each
// reads with U+FFFD in place of the bytes, and schedule names both in a warning; dump, which shows
// the file as it stands, shows each such byte as \xNN. No command changes the file. A plan whose
// texts are all Unicode prints no warning.
TEST(HostileFilesToolTest, ATextThatIsNoUnicodeIsNamedByScheduleAndShownByDump) {
    TempDir dir;
    const auto bytes = [](QByteArray stored) {
        return [stored](sqlite3_stmt *statement) {
            return sqlite3_bind_text(statement, 1, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
        };
    };
    const auto utf16 = [](std::u16string stored) {
        return [stored](sqlite3_stmt *statement) {
            return sqlite3_bind_text16(statement, 1, stored.data(), int(stored.size() * 2), SQLITE_TRANSIENT);
        };
    };
    const QString r = QString(QChar::ReplacementCharacter);
    const struct {
        const char *name;
        std::function<int(sqlite3_stmt *)> task, resource;  // bind the stored names "Pour..." and "Ann..."
        QString taskShown, resourceShown;                   // what the bytes after each name read as
        const char *taskDumped, *resourceDumped;            // the names as dump shows them
    } cases[] = {
        {"a lone surrogate as CESU-8 writes it", bytes("Pour\xED\xA0\x80"), bytes("Ann\xED\xBF\xBF"), r + r + r,
         r + r + r, R"('Pour\xed\xa0\x80')", R"('Ann\xed\xbf\xbf')"},
        {"a lone surrogate in UTF-16 text", utf16(u"Pour\xD800"), utf16(u"Ann\xDC00"), r + r + r,
         r + r + r, R"('Pour\xed\xa0\x80')", R"('Ann\xed\xb0\x80')"},
        {"a byte no UTF-8 text holds", bytes("Pour\xFF"), bytes("Ann\xC0"), r, r, R"('Pour\xff')", R"('Ann\xc0')"},
        {"a character cut short", bytes("Pour\xE2\x82"), bytes("Ann\xF0\x9F\x98"), r + r, r + r + r,
         R"('Pour\xe2\x82')",
         R"('Ann\xf0\x9f\x98')"},
        {"a character written too long", bytes("Pour\xC0\xAF"), bytes("Ann\xE0\x80\xAF"), r + r, r + r + r,
         R"('Pour\xc0\xaf')",
         R"('Ann\xe0\x80\xaf')"},
        {"a character past U+10FFFF", bytes("Pour\xF4\x90\x80\x80"), bytes("Ann\xF5\x80\x80\x80"), r + r + r + r,
         r + r + r + r,
         R"('Pour\xf4\x90\x80\x80')", R"('Ann\xf5\x80\x80\x80')"},
    };
    const QString plain = dir.file(QStringLiteral("plain.kvt"));
    kvt::test::writeDamagedPlan(plain);
    for (const QString &command : {QStringLiteral("dump"), QStringLiteral("schedule")}) {
        const kvt::test::ToolRun run = kvt::test::runTool({command, plain});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.warnings().join(u'\n').toStdString(), "") << command.toStdString();
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QStringLiteral("texts.kvt"));
        ASSERT_TRUE(kvt::test::writeFile(path, kvt::test::readFile(plain)));
        storeText(path, "UPDATE Tasks SET Task_Name = ?1 WHERE ID = 3;", c.task);
        storeText(path, "UPDATE Resources SET Resource_Name = ?1 WHERE ID = 2;", c.resource);
        const QByteArray stored = kvt::test::readFile(path);

        const kvt::test::ToolRun scheduled = kvt::test::runTool({QStringLiteral("schedule"), path});
        EXPECT_EQ(scheduled.exitCode, 0) << scheduled.err.toStdString();
        const QString tail = QStringLiteral(": its name held bytes that are no Unicode text; they now read \"%1\".").arg(r);
        const QStringList expected{QStringLiteral("Task 2 \"Pour%1\"").arg(c.taskShown) + tail,
                                   QStringLiteral("Resource 1 \"Ann%1\"").arg(c.resourceShown) + tail};
        EXPECT_EQ(scheduled.warnings().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        EXPECT_TRUE(scheduled.out.contains(QStringLiteral("\tPour%1\t").arg(c.taskShown))) << scheduled.out.toStdString();

        const kvt::test::ToolRun dumped = kvt::test::runTool({QStringLiteral("dump"), path});
        EXPECT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
        EXPECT_TRUE(dumped.out.contains(QLatin1String(c.taskDumped))) << dumped.out.toStdString();
        EXPECT_TRUE(dumped.out.contains(QLatin1String(c.resourceDumped))) << dumped.out.toStdString();
        EXPECT_FALSE(dumped.out.contains(r)) << dumped.out.toStdString();
        EXPECT_EQ(kvt::test::readFile(path), stored);
    }
}

// Many such texts: the first 20 are named one by one, the others counted, and every one is read
// as the plan shows it.
TEST(HostileFilesToolTest, ManyTextsThatAreNoUnicodeAreNamedUpToTwentyAndCounted) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("many.kvt"));
    kvt::test::writeDamagedPlan(path);
    kvt::test::editDocumentImage(
        path, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25) "
                             "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                             "SELECT 4 + i, 1, 3 + i, 'T' || i || CAST(X'FF' AS TEXT), 'false', 'false' FROM n;"));
    const kvt::test::ToolRun run = kvt::test::runTool({QStringLiteral("schedule"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString r = QString(QChar::ReplacementCharacter);
    QStringList expected;
    for (int i = 1; i <= 20; ++i)
        expected << QStringLiteral("Task %1 \"T%2%3\": its name held bytes that are no Unicode text; they now read \"%3\".")
                        .arg(QString::number(3 + i), QString::number(i), r);
    expected << QStringLiteral("5 other texts held such bytes as well; they now read \"%1\" too.").arg(r);
    EXPECT_EQ(run.warnings().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    for (int i = 21; i <= 25; ++i)
        EXPECT_TRUE(run.out.contains(QStringLiteral("\tT%1%2\t").arg(QString::number(i), r))) << i;
}
