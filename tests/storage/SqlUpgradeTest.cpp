// Containers of versions 1 to 4, built here, upgrade to the current schema; an opened file keeps
// none of the triggers and views it brings along.

#include "SqlTestSupport.h"

#include "storage/ComObject.h"
#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"
#include "storage/SqlException.h"
#include "storage/SqlResources.h"
#include "storage/SqlStorageTransaction.h"

#include <TestSupport.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUndoStack>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>

using namespace kvt::test;

namespace {

void exec(sqlite3 *db, const QString &sql) {
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
}

// A container of the given version whose database has the layout of that version (the current
// schema less what later versions added), with the initial rows and no undo log. extraSql runs last.
void writeFixture(const QString &path, int version, const QString &extraSql = QString(), bool keepActualStart = false) {
    CKVTStreamFile container;
    auto *stream = static_cast<CKVTStreamDatabase *>(container.CreateStream("baseline_0", KVT_STREAM_DATABASE));
    auto memory = openMemoryDatabase(stream);
    sqlite3 *db = memory->db;
    exec(db, readSqlResource(":/KVT/SQL/Database.sql"));
    exec(db, readSqlResource(":/KVT/SQL/DatabaseData.sql"));
    if (version <= 4)
        exec(db, "ALTER TABLE Resources DROP COLUMN External_ID; ALTER TABLE Resources DROP COLUMN External_Path;");
    if (version <= 3)
        exec(db, "ALTER TABLE Tasks DROP COLUMN External_ID; ALTER TABLE Tasks DROP COLUMN External_Path;");
    if (version <= 2)
        exec(db, "DROP TRIGGER fkdc_Actual_Overtime_Work_Assignment_ID_Assignments_ID;"
                 "DROP TRIGGER Assignments_bu_fk_Resources_Actual_Overtime_Work; DROP TABLE Actual_Overtime_Work;");
    if (version <= 1) {
        exec(db, "ALTER TABLE Tasks DROP COLUMN Overtime_Work; ALTER TABLE Assignments DROP COLUMN Overtime_Work;"
                 "ALTER TABLE Tasks DROP COLUMN Actual_Finish;");
        if (!keepActualStart)
            exec(db, "ALTER TABLE Tasks DROP COLUMN Actual_Start;");
    }
    if (!extraSql.isEmpty())
        exec(db, extraSql);
    ASSERT_TRUE(container.SaveAs(path));  // before closing: closing empties the stream
    // The container always writes the current version: put the old one into the header.
    QByteArray bytes = readFile(path);
    bytes[20] = static_cast<char>(version);
    ASSERT_TRUE(writeFile(path, bytes));
}

QSet<QString> columns(CSqlStorage &storage, const QString &table) {
    const QStringList names = rows(storage, QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table));
    return QSet<QString>(names.begin(), names.end());
}

QStringList schemaObjects(CSqlStorage &storage) {
    return rows(storage, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY 1;");
}

}  // namespace

TEST(SqlUpgrade, VersionsOneToFourReachTheCurrentSchema) {
    TempDir dir;
    auto fresh = newDocument();
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        const QString path = dir.file(QStringLiteral("v%1.kvt").arg(version));
        writeFixture(path, version);
        auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
        storage->Open(path);
        EXPECT_EQ(storage->GetVersion(), 5);
        for (const QString &table : CSqlStorage::GetSchemaTables())
            EXPECT_EQ(columns(*storage, table), columns(*fresh, table)) << table.toStdString();
        EXPECT_EQ(schemaObjects(*storage), schemaObjects(*fresh));
        EXPECT_EQ(rows(*storage, "SELECT Task_Name FROM Tasks;"), QStringList{"Summary"});

        // The regenerated undo triggers cover the new columns: an undone edit restores them.
        QUndoStack stack;
        auto edited = CHeapComObject<CSqlStorage>::Create(&stack);
        edited->Open(path);
        const QStringList before = dumpTables(*edited);
        {
            CSqlStorageTransaction transaction(edited.get(), "Edit");
            edited->ExecuteScript("UPDATE Resources SET External_ID = 7, External_Path = 'p' WHERE ID = 1;");
            transaction.commit(false);
        }
        stack.undo();
        EXPECT_EQ(dumpTables(*edited), before);
        stack.clear();
    }
}

// A file of the current version written before tasks kept where their work done stops gets the
// column in the opened image, NULL for every task, and undo covers it; the version stays.
TEST(SqlUpgrade, CurrentVersionWithoutTheStopColumnGetsIt) {
    TempDir dir;
    const QString path = dir.file("v5.kvt");
    writeFixture(path, 5, "ALTER TABLE Tasks DROP COLUMN Actual_Stop;");
    QUndoStack stack;
    auto storage = CHeapComObject<CSqlStorage>::Create(&stack);
    storage->Open(path);
    EXPECT_EQ(storage->GetVersion(), 5);
    EXPECT_EQ(columns(*storage, "Tasks"), columns(*newDocument(), "Tasks"));
    EXPECT_EQ(rows(*storage, "SELECT COUNT(*) FROM Tasks WHERE Actual_Stop IS NULL;"), QStringList{"1"});
    const QStringList before = dumpTables(*storage);
    {
        CSqlStorageTransaction transaction(storage.get(), "Edit");
        storage->ExecuteScript("UPDATE Tasks SET Actual_Stop = '2026-05-20T17:00:00';");
        transaction.commit(false);
    }
    stack.undo();
    EXPECT_EQ(dumpTables(*storage), before);
    stack.clear();
}

TEST(SqlUpgrade, VersionOneWithActualStartAddsNoActualDates) {
    TempDir dir;
    writeFixture(dir.file("v1.kvt"), 1, QString(), true);
    auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
    storage->Open(dir.file("v1.kvt"));
    const QSet<QString> taskColumns = columns(*storage, "Tasks");
    EXPECT_TRUE(taskColumns.contains("Actual_Start"));
    EXPECT_FALSE(taskColumns.contains("Actual_Finish"));
    EXPECT_TRUE(taskColumns.contains("Overtime_Work"));
}

// A file written before the indexes that the delete triggers and the calendar reload look rows up
// by gets them in the opened image, and from there in the next saved file; opening writes nothing to the file, even
// when it is read-only. A file with all of them opens without change to its schema.
TEST(SqlUpgrade, FileWithoutTheDeleteIndexesGetsThemOnlyInTheOpenedImage) {
    const QStringList indexes{"Actual_Overtime_Work_Assignment_ID", "Tasks_Linkage_Successor_Task_ID",
                              "Tasks_Parent_ID", "Time_Phased_Previous_ID", "Time_Shifts_Day_Calendar_ID",
                              "Assignments_Rate_Group_ID", "Assignments_Resource_ID", "Calendar_Exceptions_Calendar_ID",
                              "Resource_Rate_Groups_Resource_ID", "Resource_Rates_Group_ID", "Tasks_Calendar_ID",
                              "Work_Weeks_Calendar_ID", "Calendars_Base_Calendar_ID"};
    const auto indexNames = [](sqlite3 *db) {
        QStringList names;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY 1;", -1,
                           &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return names;
    };
    QStringList all = indexes;
    all << "Time_Phased_Assignment_ID";
    all.sort();

    TempDir dir;
    const QString path = dir.file("old.kvt");
    writeFixture(path, 5, "DROP INDEX Tasks_Parent_ID; DROP INDEX Tasks_Linkage_Successor_Task_ID;"
                          "DROP INDEX Time_Phased_Previous_ID; DROP INDEX Actual_Overtime_Work_Assignment_ID;"
                          "DROP INDEX Time_Shifts_Day_Calendar_ID; DROP INDEX Assignments_Rate_Group_ID;"
                          "DROP INDEX Assignments_Resource_ID; DROP INDEX Calendar_Exceptions_Calendar_ID;"
                          "DROP INDEX Resource_Rate_Groups_Resource_ID; DROP INDEX Resource_Rates_Group_ID;"
                          "DROP INDEX Tasks_Calendar_ID; DROP INDEX Work_Weeks_Calendar_ID;"
                          "DROP INDEX Calendars_Base_Calendar_ID;");
    const QByteArray written = readFile(path);
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        ASSERT_TRUE(QFile::setPermissions(path, readOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner));
        const QDateTime modified = QFileInfo(path).lastModified();
        auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
        storage->Open(path);
        EXPECT_EQ(rows(*storage, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY 1;"), all);
        // The indexes serve the delete triggers.
        EXPECT_THAT(rows(*storage, "EXPLAIN QUERY PLAN SELECT ID FROM Tasks WHERE Parent_ID = 1;").join(' ').toStdString(),
                    testing::HasSubstr("Tasks_Parent_ID"));
        storage->Close();
        EXPECT_EQ(readFile(path), written);
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    // Saved, the file carries them.
    auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
    storage->Open(path);
    const QString saved = dir.file("saved.kvt");
    storage->Save(saved);
    storage->Close();
    CKVTStreamFile container;
    ASSERT_TRUE(container.Open(saved));
    auto memory = openMemoryDatabase(static_cast<CKVTStreamDatabase *>(container.FindStream("baseline_0")));
    EXPECT_EQ(indexNames(memory->db), all);
    memory.reset();

    // Opened again, nothing is added.
    auto reopened = CHeapComObject<CSqlStorage>::Create(nullptr);
    reopened->Open(saved);
    EXPECT_EQ(rows(*reopened, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY 1;"), all);

    // A name the file already gives to something else is left to it: the file still opens.
    const QString taken = dir.file("taken.kvt");
    writeFixture(taken, 5, "DROP INDEX Tasks_Parent_ID; CREATE TABLE Tasks_Parent_ID (x);");
    auto other = CHeapComObject<CSqlStorage>::Create(nullptr);
    EXPECT_NO_THROW(other->Open(taken));
    EXPECT_EQ(scalar(*other, "SELECT type FROM sqlite_master WHERE name = 'Tasks_Parent_ID';").toString(), "table");
}

TEST(SqlUpgrade, PlantedTriggersAndViewsDoNotSurviveOpening) {
    TempDir dir;
    const QString path = dir.file("planted.kvt");
    auto fresh = newDocument();
    writeFixture(path, 5,
                 "CREATE TABLE Loot (x);"
                 "CREATE TRIGGER evil AFTER UPDATE ON Tasks BEGIN INSERT INTO Loot VALUES ('evil'); END;"
                 "CREATE VIEW spy AS SELECT * FROM Resources;"
                 "DROP TRIGGER Tasks_bd_fkr_Tasks;"
                 "CREATE TRIGGER Tasks_bd_fkr_Tasks BEFORE DELETE ON Tasks BEGIN INSERT INTO Loot VALUES ('renamed'); END;"
                 "CREATE TABLE __UNDO_TABLE (ID integer PRIMARY KEY AUTOINCREMENT, Sql text, TableName text, RowID integer, ModificationType integer);"
                 "CREATE TRIGGER _Tasks_u_undo_trigger AFTER UPDATE ON Tasks BEGIN "
                 "INSERT INTO __UNDO_TABLE VALUES (NULL, 'INSERT INTO Loot VALUES (''undo'');', 'Tasks', 1, 2); END;");
    QUndoStack stack;
    auto storage = CHeapComObject<CSqlStorage>::Create(&stack);
    storage->Open(path);
    QStringList expected = schemaObjects(*fresh);
    expected << "table Loot";
    expected.sort();
    EXPECT_EQ(schemaObjects(*storage), expected);
    EXPECT_EQ(scalar(*storage, "SELECT sql FROM sqlite_master WHERE name = 'Tasks_bd_fkr_Tasks';"),
              scalar(*fresh, "SELECT sql FROM sqlite_master WHERE name = 'Tasks_bd_fkr_Tasks';"));

    const QStringList before = dumpTables(*storage);
    {
        CSqlStorageTransaction transaction(storage.get(), "Rename");
        storage->ExecuteScript("UPDATE Tasks SET Task_Name = 'x' WHERE ID = 1;");
        transaction.commit(false);
    }
    stack.undo();
    EXPECT_EQ(dumpTables(*storage), before);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Loot;").toInt(), 0);
}

TEST(SqlUpgrade, ColumnNamesThatAreNotIdentifiersAreRefused) {
    TempDir dir;
    writeFixture(dir.file("odd.kvt"), 5, "ALTER TABLE Issues ADD COLUMN \"x'||(SELECT 1)||'\" text;");
    auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
    EXPECT_THROW(storage->Open(dir.file("odd.kvt")), CSqlException);
    EXPECT_FALSE(storage->IsOpen());
}

// A file that lacks a table of the schema, or holds a view where the table belongs, is refused
// with a message naming the table.
TEST(SqlUpgrade, ViewOrNothingInPlaceOfATableIsRefused) {
    TempDir dir;
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"DROP TABLE Issues; CREATE VIEW Issues AS SELECT 1 AS ID;", "Issues is a view, not a table."},
        {"DROP TABLE Tasks_Attributes; CREATE VIEW Tasks_Attributes AS SELECT * FROM Tasks;",
         "Tasks_Attributes is a view, not a table."},
        {"DROP TABLE Recurrent_Tasks;", "the table Recurrent_Tasks is missing."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString path = dir.file("damaged.kvt");
        writeFixture(path, 5, c.sql);
        auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
        try {
            storage->Open(path);
            ADD_FAILURE() << "opened";
        } catch (const CSqlException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The file is damaged and cannot be opened: ") + c.message);
        }
        EXPECT_FALSE(storage->IsOpen());
    }
}

// Versions below 1 were never written; an older file that already holds a column a later version
// adds keeps it rather than failing on adding it again.
TEST(SqlUpgrade, VersionsBelowOneAreRefusedAndColumnsAlreadyThereAreKept) {
    TempDir dir;
    const QString path = dir.file("old.kvt");
    for (const qint32 version : {0, -1}) {
        SCOPED_TRACE(version);
        writeFixture(path, 5);
        QByteArray bytes = readFile(path);
        std::memcpy(bytes.data() + 20, &version, sizeof version);  // the header is little-endian
        ASSERT_TRUE(writeFile(path, bytes));
        auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
        try {
            storage->Open(path);
            ADD_FAILURE() << "opened";
        } catch (const CSqlException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The file is damaged and cannot be opened: its format version %1 is not "
                                                  "one Kavetra wrote.").arg(version));
        }
        EXPECT_FALSE(storage->IsOpen());
    }
    writeFixture(path, 3, "ALTER TABLE Tasks ADD COLUMN External_ID integer DEFAULT 0;");
    auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
    storage->Open(path);
    EXPECT_TRUE(columns(*storage, "Tasks").contains("External_ID"));
    EXPECT_TRUE(columns(*storage, "Tasks").contains("External_Path"));
    EXPECT_TRUE(columns(*storage, "Resources").contains("External_ID"));
}
