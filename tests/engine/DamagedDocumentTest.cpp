// Damaged copies of a saved document: every one is refused with a message, or opens with exactly
// the rows its file holds. The file itself is never changed by a refused open.

#include "DamagedDocuments.h"
#include "LiveDocumentFixture.h"
#include "TestSupport.h"

#include "engine/Document.h"
#include "engine/ScheduleEngine.h"
#include "model/IProject.h"
#include "model/Task.h"
#include "model/TaskLink.h"
#include "storage/ComObject.h"
#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QRegularExpression>
#include <QUndoStack>

#include <random>

using kvt::test::editDocumentImage;

namespace {

const QString kDatabaseStream = QStringLiteral("baseline_0");

QStringList column(sqlite3 *db, const char *sql) {
    QStringList values;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return values;
}

// Every row of every table but the undo log, as text, read straight from a connection.
QStringList rowsOf(sqlite3 *db) {
    QStringList rows;
    for (const QString &table :
         column(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('__UNDO_TABLE', 'sqlite_sequence') ORDER BY name;"))
        rows << table + QLatin1String(": ") +
                    column(db, QStringLiteral("SELECT quote(ID) || '|' || (SELECT group_concat(quote(x.value), '|') FROM json_each(json_array(t.*)) x)"
                                              " FROM \"%1\" t ORDER BY rowid;").arg(table).toUtf8().constData()).join(QLatin1Char(';'));
    return rows;
}

// The database image of a container file.
QByteArray imageOf(const QString &path) {
    CKVTStreamFile container;
    EXPECT_TRUE(container.Open(path));
    const CKVTStream *stream = container.FindStream(kDatabaseStream);
    if (!stream)
        return {};
    QByteArray bytes(qsizetype(stream->size()), '\0');
    stream->read(bytes.data(), stream->size(), 0);
    return bytes;
}

// A private connection on a copy of an image, or null when SQLite cannot take it.
sqlite3 *connectionOn(const QByteArray &image) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    std::memcpy(copy, image.constData(), std::size_t(image.size()));
    sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    return db;
}

QString integrity(const QByteArray &image) {
    sqlite3 *db = connectionOn(image);
    const QStringList result = column(db, "PRAGMA integrity_check;");
    sqlite3_close(db);
    return result.isEmpty() ? QStringLiteral("unreadable") : result.join(QLatin1Char('\n'));
}

// The tasks as the sheet lists them: "ID name" for each row that holds a task, the project's own
// row (ID 0) first when it is where the sheet looks for it, and every task of the project counted
// (a task the rows miss is listed as "missing").
QStringList sheetTasks(IProject &project) {
    QStringList rows;
    if (const ITask *summary = project.GetTaskByNumber(0); !summary || summary->GetID() != CTask::ProjectSummaryTaskID)
        rows << QStringLiteral("no project row at 0");
    int listed = 0;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number)
        if (const ITask *task = project.GetTaskByNumber(number)) {
            rows << QStringLiteral("%1 %2").arg(number).arg(task->GetName());
            ++listed;
        }
    const qsizetype tasks = project.GetTasksList().size() - 1;
    if (listed != tasks)
        rows << QStringLiteral("missing: %1").arg(tasks - listed);
    return rows;
}

class DamagedDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file(QStringLiteral("plan.kvt"));
        kvt::test::writeDamagedPlan(path);
        original = kvt::test::readFile(path);
    }

    // Opens path as a document: empty when it opened (rows receives what the document holds),
    // else the message it was refused with. A refusal leaves the file as it was.
    QString open(QStringList *rows = nullptr) {
        const QByteArray before = kvt::test::readFile(path);
        auto document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        try {
            document->Open(path);
        } catch (const std::exception &error) {
            EXPECT_EQ(kvt::test::readFile(path), before);
            return QString::fromUtf8(error.what());
        }
        if (rows) {
            const QString saved = dir.file(QStringLiteral("opened.kvt"));
            document->Save(saved);
            sqlite3 *db = connectionOn(imageOf(saved));
            *rows = rowsOf(db);
            sqlite3_close(db);
        }
        return {};
    }

    // The message the storage alone refuses path with (its integrity check done before anything
    // reads the model), or empty when it opens.
    QString storageRefusal() {
        CSqlStorage storage(nullptr);
        try {
            storage.Open(path);
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }

    kvt::test::TempDir dir;
    QString path;
    QByteArray original;
};

}  // namespace

TEST_F(DamagedDocumentTest, BrokenReferencesAreRefusedNamingTheRow) {
    ASSERT_EQ(open(), QString());
    const struct {
        const char *sql;
        const char *words;    // what the user reads
        const char *details;  // the stored names, after "Details: "
    } cases[] = {
        {"DELETE FROM Projects;", "the file holds no project.", "the Projects table holds no project row."},
        {"DELETE FROM Calendars;", "the file holds no calendar.", "the Calendars table holds no calendar."},
        {"DELETE FROM Projects; DELETE FROM Calendars;", "the file holds no project.", "the Projects table holds no project row."},
        {"UPDATE Projects SET Calendar_ID = 99;", "the project's calendar (number 99) is missing.",
         "Projects: Calendar_ID 99 names no row of Calendars."},
        // Ann is resource 1 on the sheet, her row 2.
        {"UPDATE Resources SET Calendar_ID = 98 WHERE ID = 2;", "Resource 1 \"Ann\": its calendar (number 98) is missing.",
         "Resources row 2: the calendar 98 does not exist."},
        {"UPDATE Resources SET Resource_Number = -1, Calendar_ID = 98 WHERE ID = 2;",
         "Resource \"Ann\": its calendar (number 98) is missing.", "Resources row 2: the calendar 98 does not exist."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(kvt::test::writeFile(path, original));
        editDocumentImage(path, QString::fromUtf8(c.sql));
        EXPECT_EQ(open(), QStringLiteral("The project could not be loaded: %1\nDetails: %2")
                              .arg(QString::fromUtf8(c.words), QString::fromUtf8(c.details)));
    }
    for (const char *table : {"Issues", "Tasks", "Resources"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(kvt::test::writeFile(path, original));
        editDocumentImage(path, QStringLiteral("DROP TABLE %1; CREATE VIEW %1 AS SELECT 1 AS ID;").arg(QLatin1String(table)));
        EXPECT_EQ(open(), QStringLiteral("The file is damaged and cannot be opened: %1 is a view, not a table.")
                              .arg(QLatin1String(table)));
    }
}

// Values that no edit writes, put into a saved file by hand: a flag that is neither true nor false,
// a negative amount. Each is refused on open with the table, row and column at fault. (References
// that name no row, a parent cycle among them, are repaired: see the shared table.)
TEST_F(DamagedDocumentTest, ValuesNoEditWritesAreRefusedNamingTableRowAndColumn) {
    // An attributes row and a time phase to damage.
    editDocumentImage(path, "INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) VALUES (40, 2, 'true', 'false');"
                            "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Overtime_Flag) "
                            "VALUES (50, 2, 1, 28800, 28800, 2, 'false');");
    ASSERT_EQ(open(), QString());
    const QByteArray withRows = kvt::test::readFile(path);
    const struct {
        const char *sql;
        const char *words;    // what the user reads; '*' stands for any text
        const char *details;  // the table, row and column, after "Details: "
    } cases[] = {
        {"UPDATE Tasks SET Milestone_Flag = 'trve' WHERE ID = 3;", "Task 2 \"Pour\": the milestone flag \"trve\" is not valid.",
         "Tasks row 3: Milestone_Flag holds the invalid value \"trve\"."},
        {"UPDATE Tasks SET Estimated_Flag = 2 WHERE ID = 2;", "Task 1 \"Dig\": the estimated flag \"2\" is not valid.",
         "Tasks row 2: Estimated_Flag holds the invalid value \"2\"."},
        {"UPDATE Tasks SET Ignore_Resource_Calendars = 'yes' WHERE ID = 4;",
         "Task 3 \"Paint\": the ignore resource calendars \"yes\" is not valid.",
         "Tasks row 4: Ignore_Resource_Calendars holds the invalid value \"yes\"."},
        {"UPDATE Tasks_Attributes SET Rollup_Flag = 'Falsf' WHERE Task_ID = 2;",
         "Task 1 \"Dig\": the rollup flag \"Falsf\" is not valid.",
         "Tasks_Attributes row 40: Rollup_Flag holds the invalid value \"Falsf\"."},
        // A task is named by the ID the sheet shows, also where an assignment refers to it by its
        // row; a task whose stored number is no ID by its name alone.
        {"UPDATE Tasks SET Task_Number = 'x2', Milestone_Flag = 'trve' WHERE ID = 3;",
         "Task \"Pour\": the milestone flag \"trve\" is not valid.", "Tasks row 3: Milestone_Flag holds the invalid value \"trve\"."},
        // A resource too is named by the ID the resource sheet shows (Ann's is 1, her row 2) where
        // a row refers to her by her row; by her name alone when her stored number is no ID.
        {"UPDATE Assignments SET Units = 'lots' WHERE ID = 2;",
         "The assignment of resource 1 \"Ann\" to task 3 \"Paint\": the units \"lots\" is not valid.",
         "Assignments row 2: Units holds the invalid value \"lots\"."},
        {"UPDATE Resource_Rate_Groups SET Default_Flag = 'Trux' WHERE ID = 2;",
         "Rate table \"A\" of resource 1 \"Ann\": the default flag \"Trux\" is not valid.",
         "Resource_Rate_Groups row 2: Default_Flag holds the invalid value \"Trux\"."},
        {"UPDATE Resources SET Resource_Number = -2 WHERE ID = 2; UPDATE Resource_Rate_Groups SET Default_Flag = 'Trux' WHERE ID = 2;",
         "Rate table \"A\" of resource \"Ann\": the default flag \"Trux\" is not valid.",
         "Resource_Rate_Groups row 2: Default_Flag holds the invalid value \"Trux\"."},
        {"UPDATE Resources SET Resource_Number = 'x1', Resource_Initials = x'00' WHERE ID = 2;",
         "Resource \"Ann\": the resource initials holds binary data, not text.",
         "Resources row 2: Resource_Initials holds binary data, not text."},
        {"UPDATE Day_Calendars SET Use_Base = 'maybe' WHERE ID = (SELECT MIN(ID) FROM Day_Calendars);",
         "Day * of work week *: the use base \"maybe\" is not valid.",
         "Day_Calendars row *: Use_Base holds the invalid value \"maybe\"."},
        {"UPDATE Time_Phased SET Duration = -28800 WHERE ID = 50;",
         "The work by day of the assignment of resource 1 \"Ann\" to task 3 \"Paint\": the duration \"-28800\" is not valid.",
         "Time_Phased row 50: Duration holds the invalid value \"-28800\"."},
        {"UPDATE Time_Phased SET Load = -1 WHERE ID = 50;", "The work by day of the assignment of resource 1 \"Ann\" to task 3 \"Paint\": the load \"-1\" is not valid.",
         "Time_Phased row 50: Load holds the invalid value \"-1\"."},
        {"UPDATE Time_Phased SET Overtime_Flag = 'x' WHERE ID = 50;",
         "The work by day of the assignment of resource 1 \"Ann\" to task 3 \"Paint\": the overtime flag \"x\" is not valid.",
         "Time_Phased row 50: Overtime_Flag holds the invalid value \"x\"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(kvt::test::writeFile(path, withRows));
        editDocumentImage(path, QString::fromUtf8(c.sql));
        const QString message = open();
        const QRegularExpression expected(QRegularExpression::wildcardToRegularExpression(
            QStringLiteral("The project could not be loaded: %1\nDetails: %2").arg(QString::fromUtf8(c.words), QString::fromUtf8(c.details))));
        EXPECT_TRUE(expected.match(message).hasMatch()) << message.toStdString();
    }
    // The stored forms every edit and the initial data write still open.
    ASSERT_TRUE(kvt::test::writeFile(path, original));
    editDocumentImage(path, "UPDATE Tasks SET Milestone_Flag = 'TRUE', Estimated_Flag = 0 WHERE ID = 2;"
                            "UPDATE Tasks SET Milestone_Flag = 1, Estimated_Flag = '' WHERE ID = 3;"
                            "UPDATE Tasks SET Milestone_Flag = 'False', Estimated_Flag = 'FALSE' WHERE ID = 4;");
    EXPECT_EQ(open(), QString());
}

// Actual dates no edit writes: a finish before the start, a text or a number that is no date.
// Read as they stand they would move the task and its successors without a word; each file is
// refused naming the task in words and the stored row in the details. Dates in order, and no
// date at all, still open.
TEST_F(DamagedDocumentTest, ActualDatesThatAreNoDatesOrOutOfOrderAreRefused) {
    const struct {
        const char *sql;
        const char *words;    // empty: the file opens
        const char *details;
    } cases[] = {
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Finish = '2010-02-26T15:00:00' WHERE ID = 2;",
         "Task 1 \"Dig\": its actual finish 2010-02-26 15:00 is before its actual start 2010-03-01 08:00.",
         "Tasks row 2: Actual_Finish \"2010-02-26T15:00:00\" is before Actual_Start \"2010-03-01T08:00:00\"."},
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Finish = 'notadate' WHERE ID = 3;",
         "Task 2 \"Pour\": the actual finish \"notadate\" is not a date.",
         "Tasks row 3: Actual_Finish holds \"notadate\", which is not a date."},
        {"UPDATE Tasks SET Actual_Start = 20100301 WHERE ID = 4;", "Task 3 \"Paint\": the actual start \"20100301\" is not a date.",
         "Tasks row 4: Actual_Start holds \"20100301\", which is not a date."},
        {"UPDATE Tasks SET Actual_Start = 2.5 WHERE ID = 4;", "Task 3 \"Paint\": the actual start \"2.5\" is not a date.",
         "Tasks row 4: Actual_Start holds \"2.5\", which is not a date."},
        {"UPDATE Tasks SET Constraint_Type = 4, Constraint_Date = '2010-13-45T08:00:00' WHERE ID = 3;",
         "Task 2 \"Pour\": the constraint date \"2010-13-45T08:00:00\" is not a date.",
         "Tasks row 3: Constraint_Date holds \"2010-13-45T08:00:00\", which is not a date."},
        // Every task's dates reversed: the first task read is named.
        {"UPDATE Tasks SET Actual_Start = '2010-03-02T08:00:00', Actual_Finish = '2010-03-01T17:00:00';",
         "Task 0 \"Summary\": its actual finish 2010-03-01 17:00 is before its actual start 2010-03-02 08:00.",
         "Tasks row 1: Actual_Finish \"2010-03-01T17:00:00\" is before Actual_Start \"2010-03-02T08:00:00\"."},
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Finish = '2010-03-01T08:00:00' WHERE ID = 2;", "", ""},
        {"UPDATE Tasks SET Actual_Start = '2010-03-01 08:00:00', Actual_Finish = '' WHERE ID = 2;", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(kvt::test::writeFile(path, original));
        editDocumentImage(path, QString::fromUtf8(c.sql));
        const QString expected = *c.words ? QStringLiteral("The project could not be loaded: %1\nDetails: %2")
                                                .arg(QString::fromUtf8(c.words), QString::fromUtf8(c.details))
                                          : QString();
        EXPECT_EQ(open(), expected);
    }
}

// Single bytes of the database image flipped at random (a fixed seed): an image that fails
// SQLite's integrity check is refused as damaged, in the words the storage alone gives, whatever
// the reading of the model beside the check met; any other opens with exactly the rows it holds or
// is refused with a message.
TEST_F(DamagedDocumentTest, FlippedBytesAreRefusedOrShowWhatTheFileHolds) {
    const QByteArray image = imageOf(path);
    const qsizetype offset = original.indexOf(image.left(64));
    ASSERT_GT(offset, 0);
    std::mt19937 random(31);
    std::uniform_int_distribution<qsizetype> position(0, image.size() - 1);
    std::uniform_int_distribution<int> mask(1, 255);
    int refused = 0, failing = 0;
    for (int i = 0; i < 64; ++i) {
        const qsizetype at = position(random);
        QByteArray damaged = image;
        damaged[at] = char(damaged[at] ^ mask(random));
        SCOPED_TRACE(QStringLiteral("byte %1").arg(at).toStdString());
        QByteArray file = original;
        file.replace(offset, image.size(), damaged);
        ASSERT_TRUE(kvt::test::writeFile(path, file));
        const QString check = integrity(damaged);
        QStringList opened;
        const QString message = open(&opened);
        if (check != QLatin1String("ok")) {
            ++failing;
            EXPECT_TRUE(message.startsWith(QLatin1String("The file is damaged"))) << message.toStdString() << "\n" << check.toStdString();
            EXPECT_EQ(message, storageRefusal());
        } else if (message.isEmpty()) {
            sqlite3 *db = connectionOn(damaged);
            EXPECT_EQ(opened, rowsOf(db));
            sqlite3_close(db);
        }
        refused += !message.isEmpty();
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(failing, 0);
}

// The journal mode bytes of the image header changed (as "PRAGMA journal_mode = WAL" leaves them
// in a copy of the database): named as such, never in SQLite's words.
TEST_F(DamagedDocumentTest, AJournalModeChangeIsRefusedInPlainWords) {
    const QByteArray image = imageOf(path);
    const qsizetype offset = original.indexOf(image.left(64));
    ASSERT_GT(offset, 0);
    for (const char mode : {2, 7}) {
        QByteArray file = original;
        file[offset + 18] = mode;
        file[offset + 19] = mode;
        ASSERT_TRUE(kvt::test::writeFile(path, file));
        EXPECT_EQ(open(), QStringLiteral("The file is damaged and cannot be opened: its database is marked for a journal "
                                         "mode that documents never use."));
    }
}

// An index that no longer agrees with its table leaves every row readable: the model loads and
// schedules, and the document is still refused once the check beside it has found the index.
TEST_F(DamagedDocumentTest, AnIndexDisagreeingWithItsTableIsRefusedThoughEveryRowReads) {
    editDocumentImage(path, QStringLiteral("PRAGMA writable_schema = ON;"
                                           "UPDATE sqlite_master SET sql = 'CREATE INDEX Tasks_Parent_ID ON Tasks (Task_Number)' "
                                           "WHERE name = 'Tasks_Parent_ID';"));
    ASSERT_NE(integrity(imageOf(path)), QLatin1String("ok"));
    const QString alone = storageRefusal();
    EXPECT_TRUE(alone.startsWith(QLatin1String("The file is damaged and cannot be opened: "))) << alone.toStdString();
    EXPECT_EQ(open(), alone);
}

// Each damaged document of the shared table, opened as the window opens it: refused with words
// that say what is wrong with the document (a task, the task links, a table) and the stored names
// or SQLite's text only after "Details: ", the file unchanged; or opened when nothing is lost.
TEST(DamagedDocumentTable, EachDamageIsRefusedInWordsOrOpens) {
    for (const kvt::test::DamagedDocumentCase &c : kvt::test::damagedDocumentCases()) {
        SCOPED_TRACE(c.name);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("damaged.kvt"));
        c.make(path);
        const QByteArray before = kvt::test::readFile(path);
        QString message;
        auto document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        try {
            document->Open(path);
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        EXPECT_TRUE(kvt::test::messageMatches(message, c.message())) << message.toStdString();
        EXPECT_EQ(kvt::test::internalTextInWords(message), QString()) << message.toStdString();
        EXPECT_EQ(kvt::test::readFile(path), before);
        if (!message.isEmpty())
            continue;
        // What opening repaired is named; opening is no edit, so there is nothing to undo.
        const auto *engine = dynamic_cast<const CScheduleEngine *>(document->GetScheduleEngine());
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->openingRepairs(), c.repairs);
        EXPECT_EQ(document->GetUndoStack()->count(), 0);
        if (c.tasks.isEmpty())
            continue;
        // Every task under the ID the sheet shows, the project's own row at 0; a save writes the
        // IDs, and the saved file opens as it is.
        EXPECT_EQ(sheetTasks(*document->GetProject()), c.tasks);
        const QString saved = dir.file(QStringLiteral("saved.kvt"));
        document->Save(saved);
        auto reopened = CHeapComObject<CDocument>::Create();
        reopened->Initialize();
        reopened->Open(saved);
        EXPECT_EQ(dynamic_cast<const CScheduleEngine *>(reopened->GetScheduleEngine())->openingRepairs(), QStringList());
        EXPECT_EQ(sheetTasks(*reopened->GetProject()), c.tasks);
    }
}

// A task saved by an earlier build with an actual finish but no actual start opens with the start
// it shows stored as its actual start, as a finish typed now stores it: its start where it was
// scheduled, or its finish when that lies before. What is stored is what the task shows (the model
// equals a fresh load of the repaired database). The repair is no undo step and stays out of the
// file until a save, which writes it: the saved file opens with the same dates and nothing to
// repair. A stop before the stored start goes with it; an actual finish before a stored actual
// start is still refused.
TEST(DamagedDocumentTable, AnActualFinishWithoutAStartOpensWithTheStartItShows) {
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm");
    const QString stored = QStringLiteral("yyyy-MM-ddThh:mm:ss");
    kvt::test::TempDir dir;
    // Tasks A and B of a day each, B after A, scheduled from the project's start.
    const QString plain = dir.file(QStringLiteral("plain.kvt"));
    QDateTime scheduledStart, scheduledFinish;
    {
        kvt::test::LiveDocument plan;
        plan.addTasks(2);
        plan.engine().addTaskPredecessors(plan.id(2), {TaskLink(plan.id(1), plan.id(2))});
        plan.settle();
        scheduledStart = plan.task(2)->GetStart();
        scheduledFinish = plan.task(2)->GetFinish();
        plan.document->Save(plain);
    }
    ASSERT_TRUE(scheduledStart.isValid());
    const QDateTime early = scheduledStart.addDays(-3);
    const struct {
        const char *name;
        QDateTime finish, stop, start;
    } cases[] = {
        {"a finish after the start", scheduledFinish.addDays(1), QDateTime(), scheduledStart},
        {"a finish before the start", early, QDateTime(), early},
        {"a finish and a stop before the start", early, early.addSecs(-3600), early},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QStringLiteral("earlier.kvt"));
        ASSERT_TRUE(kvt::test::writeFile(path, kvt::test::readFile(plain)));
        editDocumentImage(path, QStringLiteral("UPDATE Tasks SET Actual_Start = NULL, Actual_Finish = '%1', Actual_Stop = %2 "
                                               "WHERE Task_Number = 2;")
                                    .arg(c.finish.toString(stored),
                                         c.stop.isValid() ? QLatin1Char('\'') + c.stop.toString(stored) + QLatin1Char('\'')
                                                          : QStringLiteral("NULL")));
        const QByteArray before = kvt::test::readFile(path);

        kvt::test::LiveDocument opened(path);
        const auto *b = dynamic_cast<const CTask *>(opened.task(2));
        ASSERT_NE(b, nullptr);
        // The Actual Start the sheet shows, held by the file; the task starts there, also a task
        // of no work done whose finish was stored before its scheduled start.
        EXPECT_EQ(b->GetRecordedActualStart(), c.start);
        EXPECT_EQ(b->GetActualStart(), c.start);
        EXPECT_EQ(b->GetStart(), c.start);
        EXPECT_EQ(b->GetRecordedActualFinish(), c.finish);
        EXPECT_FALSE(b->GetRecordedActualStop().isValid());
        opened.expectEqualsFreshLoad();
        QString line = QStringLiteral("Task 2 \"B\": it had an actual finish %1 but no actual start; ").arg(c.finish.toString(format));
        line += c.start == c.finish ? QStringLiteral("it now starts where it finished, at %1.").arg(c.start.toString(format))
                                    : QStringLiteral("its start %1 is now its actual start.").arg(c.start.toString(format));
        if (c.stop.isValid())
            line += QStringLiteral(" The end of its work done (its stop) %1, before that start, was taken away.")
                        .arg(c.stop.toString(format));
        EXPECT_EQ(opened.engine().openingRepairs(), QStringList{line});
        EXPECT_EQ(opened.undoStack().count(), 0);
        EXPECT_EQ(kvt::test::readFile(path), before);

        const QString saved = dir.file(QStringLiteral("saved.kvt"));
        opened.document->Save(saved);
        kvt::test::LiveDocument reopened(saved);
        EXPECT_EQ(reopened.engine().openingRepairs(), QStringList());
        EXPECT_EQ(reopened.task(2)->GetActualStart(), c.start);
        EXPECT_EQ(reopened.task(2)->GetStart(), b->GetStart());
        EXPECT_EQ(reopened.task(2)->GetFinish(), b->GetFinish());
    }
    // What no build writes stays refused.
    const QString reversed = dir.file(QStringLiteral("reversed.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(reversed, kvt::test::readFile(plain)));
    editDocumentImage(reversed, QStringLiteral("UPDATE Tasks SET Actual_Start = '%1', Actual_Finish = '%2' WHERE Task_Number = 2;")
                                    .arg(scheduledStart.toString(stored), early.toString(stored)));
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    EXPECT_THROW(document->Open(reversed), std::exception);
}

// An actual start typed after the task's recorded stop takes the stop away in the same undo step:
// the saved file opens again (a stop before the start is refused on open), and undo brings both
// back.
TEST(DamagedDocumentTable, AnActualStartTypedPastTheStopTakesTheStopAlong) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("stop.kvt"));
    kvt::test::writeDamagedPlan(path);
    kvt::test::editDocumentImage(path, QStringLiteral("UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', "
                                                              "Actual_Stop = '2010-03-02T12:00:00' WHERE ID = 2;"));
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(path);
    auto *engine = dynamic_cast<CScheduleEngine *>(document->GetScheduleEngine());
    ASSERT_NE(engine, nullptr);
    const auto stopOf = [&] { return dynamic_cast<const CTask *>(engine->getTask(DBOID(2)))->GetRecordedActualStop(); };
    const QDateTime stop(QDate(2010, 3, 2), QTime(12, 0), Qt::UTC);
    ASSERT_EQ(stopOf(), stop);
    const int steps = document->GetUndoStack()->count();
    engine->editTaskActualStart(DBOID(2), QDateTime(QDate(2010, 3, 3), QTime(8, 0), Qt::UTC));
    EXPECT_FALSE(stopOf().isValid());
    EXPECT_EQ(document->GetUndoStack()->count(), steps + 1);
    const QString saved = dir.file(QStringLiteral("saved.kvt"));
    document->Save(saved);
    auto reopened = CHeapComObject<CDocument>::Create();
    reopened->Initialize();
    EXPECT_NO_THROW(reopened->Open(saved));
    document->GetUndoStack()->undo();
    EXPECT_EQ(stopOf(), stop);
    // A start still before the stop keeps it.
    engine->editTaskActualStart(DBOID(2), QDateTime(QDate(2010, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(stopOf(), stop);
}

// When a search for working time fails, a task date outside the years the calendars search
// (1956-2054) is what the message names: the task, the date and the calendar, after the calendars'
// own first sentence, the stored identifiers under "Details: ".
TEST(DamagedDocumentTable, NoWorkingTimeNamesATaskDateOutsideTheSearchedYears) {
    const struct {
        const char *update, *words, *details;
    } cases[] = {
        {"UPDATE Tasks SET Actual_Start = '0001-01-01T08:00:00' WHERE ID = 2;",
         "Task 1 \"Dig\" cannot be scheduled: its actual start 0001-01-01 lies outside the years 1956 to 2054 in which "
         "the project calendar \"Standard\" is searched for working time. Give the task a date within those years.",
         "task ID 2, calendar ID 1: a search from 0001-01-01T08:00:00 leaves the years 1956-2054."},
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Stop = '9999-01-01T00:00:00' WHERE ID = 2;",
         "Task 1 \"Dig\" cannot be scheduled: the end of its work done (its stop) 9999-01-01 lies outside the years 1956 "
         "to 2054 in which the project calendar \"Standard\" is searched for working time. Give the task a date within "
         "those years.",
         "task ID 2, calendar ID 1: a search from 9999-01-01T00:00:00 leaves the years 1956-2054."},
        {"UPDATE Tasks SET Constraint_Type = 3, Constraint_Date = '9999-01-04T08:00:00' WHERE ID = 3;",
         "Task 2 \"Pour\" cannot be scheduled: its constraint date 9999-01-04 lies outside the years 1956 to 2054 in "
         "which the project calendar \"Standard\" is searched for working time. Give the task a date within those years.",
         "task ID 3, calendar ID 1: a search from 9999-01-04T08:00:00 leaves the years 1956-2054."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.update);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("far.kvt"));
        kvt::test::writeDamagedPlan(path);
        kvt::test::editDocumentImage(path, QString::fromUtf8(c.update));
        auto document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        try {
            document->Open(path);
        } catch (const std::exception &) {
            // A pass that fails still leaves the model loaded to be asked.
        }
        auto *engine = dynamic_cast<CScheduleEngine *>(document->GetScheduleEngine());
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->describeWorkingTimeAbsent(),
                  QStringLiteral("Working time is absent in the current calendar.\n") + QString::fromUtf8(c.words) +
                      QStringLiteral("\nDetails: ") + QString::fromUtf8(c.details));
    }
}
