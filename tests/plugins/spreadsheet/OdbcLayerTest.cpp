// The spreadsheet plug-in's ODBC layer against a temporary SQLite database through the SQLite ODBC
// driver, registered in a private odbcinst.ini (ODBCSYSINI), so no system setting is read.

#include "plugins/spreadsheet/odbc/LblobRead.h"
#include "plugins/spreadsheet/odbc/LsqlConnection.h"
#include "plugins/spreadsheet/odbc/LsqlDriverTable.h"
#include "plugins/spreadsheet/odbc/LsqlInfo.h"
#include "plugins/spreadsheet/odbc/LsqlQuery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// This is the Debian-style multiarch path for x86_64. Where no file exists at it, the OdbcSqlite
// tests skip themselves in SetUp.
const char *const kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// A plain TEST, because it only builds strings and so runs without the driver. A value holding a
// separator or brace is wrapped in braces and its own closing brace is doubled: the user "u}"
// comes out as {u}}}, that is the opening brace, u, the doubled brace and the closing one.
TEST(OdbcConnectionString, EveryKindAndQuotedValues) {
    // Each kind gets the same four values, so the expected text shows which of them it takes up:
    // kind 5 uses the database alone, and kind 4 names it DBQ instead of DATABASE. Kinds 0 and 15
    // give an empty string whatever is passed.
    const struct {
        int kind;
        const char *expected;
    } cases[] = {
        {0, ""},
        {1, "DRIVER=MySQL ODBC 3.51 Driver;SERVER=s;UID=u;PWD=p;DATABASE=d;"},
        {2, "DRIVER=PostgreSQL ANSI;SERVER=s;UID=u;PWD=p;DATABASE=d;ReadOnly=0;"},
        {3, "DRIVER=SQLite3 ODBC Driver;SERVER=s;UID=u;PWD=p;DATABASE=d;"},
        {4, "DRIVER={Oracle in instantclient10_2};SERVER=s;UID=u;PWD=p;DBQ=d;"},
        {5, "Driver={Microsoft Access Driver (*.mdb)};DBQ=d;"},
        {6, "DRIVER=SQL Server;SERVER=s;UID=u;PWD=p;DATABASE=d;"},
        {7, "Driver={Microsoft Excel Driver (*.xls)};DBQ=d;DriverID=790;"},
        {8, "Driver={Microsoft Excel Driver (*.xls)};DBQ=d;DriverID=790;"},
        {9, "Driver={Microsoft Paradox Driver (*.db)};DBQ=d;DriverID=26;"},
        {10, "Driver={Microsoft Text Driver (*.txt; *.csv)};DBQ=d;"},
        {11, "Driver={Microsoft dBase Driver (*.dbf)};DBQ=d;"},
        {12, "Driver={Microsoft Visual FoxPro Driver};SourceType=DBC;SourceDb=d;"},
        {13, "Driver={Microsoft Visual FoxPro Driver};SourceType=DBF;SourceDb=d;"},
        {14, "Driver={Easysoft IB7 ODBC};SERVER=s;UID=u;PWD=p;DATABASE=d;"},
        {15, ""},
    };
    // The arguments run kind, database, server, user, password, options, while the resulting
    // string puts the server first and the database last of the four.
    for (const auto &c : cases)
        EXPECT_EQ(lsql_connection_string(c.kind, "d", "s", "u", "p", ""), c.expected) << c.kind;
    // No database: no database entry; options are appended as given.
    EXPECT_EQ(lsql_connection_string(6, "", "s", "u", "p", "APP=x;"), "DRIVER=SQL Server;SERVER=s;UID=u;PWD=p;APP=x;");
    // Separators and braces inside values stay inside them.
    EXPECT_EQ(lsql_connection_string(1, "d;DRIVER=evil", "s", "u}", "p;x=1", ""),
              "DRIVER=MySQL ODBC 3.51 Driver;SERVER=s;UID={u}}};PWD={p;x=1};DATABASE={d;DRIVER=evil};");
    // Further kinds are added to the table.
    lsql_driver_table::instance().set_driver_name(40, "DRIVER=X;");
    // The entry is written through one instance() call and read through another, so it has to
    // persist between calls. Number 41, which was not set, reads as empty.
    EXPECT_EQ(lsql_driver_table::instance().driver_name(40), "DRIVER=X;");
    EXPECT_EQ(lsql_driver_table::instance().driver_name(41), "");
}

// Every test gets its own directory, database file and connection. Members are destroyed in
// reverse order, so db goes first and the directory with the database last.
class OdbcSqlite : public ::testing::Test {
protected:
    // The order matters: the ini file and ODBCSYSINI must be in place before connect(), because
    // the driver manager looks the driver name up there.
    void SetUp() override {
        // A skip here also keeps the test body from running, so no test meets the null db.
        if (!QFileInfo::exists(QString::fromLatin1(kDriver)))
            GTEST_SKIP() << "the SQLite ODBC driver is not installed (libsqliteodbc)";
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("odbcinst.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The section name must equal the DRIVER value in the kind 3 connection string, or the
        // driver manager does not find the library.
        ini.write(QByteArray("[SQLite3 ODBC Driver]\nDriver=") + kDriver + "\n");
        ini.close();
        // The last argument replaces an existing value. An earlier test in the same process leaves
        // the variable pointing at its own, already removed directory.
        setenv("ODBCSYSINI", dir.path().toLocal8Bit().constData(), 1);
        database = QDir(dir.path()).filePath(QStringLiteral("test.db")).toStdString();
        // Set before connecting, so that diagnostics of a failed connection reach the log and the
        // assertion below can show the first one.
        lsql_set_log_sink([this](const std::string &line) { log.push_back(line); });
        db = std::make_unique<lsql_connection>(3, database.c_str(), "", "", "", "");
        ASSERT_TRUE(db->connect()) << (log.empty() ? std::string("no diagnostics") : log.front());
    }
    // The sink holds a pointer to this fixture and has to be gone before the fixture is destroyed.
    // The connection closes later, so nothing it reports then reaches log.
    void TearDown() override { lsql_set_log_sink({}); }
    // The statement lives only for this call. Failure comes back as false, so callers wrap the
    // call in ASSERT_TRUE when later steps need it.
    bool run(const char *sql) {
        lsql_statement statement(db.get(), sql);
        return statement.execute();
    }
    // Gives -1 when the query fails, which keeps a missing table apart from an empty one. The
    // table name is pasted into the SQL, so pass only fixed names.
    int count(const char *table) {
        lsql_statement statement(db.get(), nullptr);
        lsql_query query(&statement, (std::string("SELECT COUNT(*) FROM ") + table).c_str());
        return query.execute() && query.fetch() ? query.column(0).to_int() : -1;
    }

    QTemporaryDir dir;
    std::string database;
    // Filled by the sink from SetUp. Tests expect it empty after clean work, or search it for text
    // that must not be there.
    std::vector<std::string> log;
    std::unique_ptr<lsql_connection> db;
};

TEST_F(OdbcSqlite, EveryParameterKindGoesInAndComesBack) {
    ASSERT_TRUE(run("CREATE TABLE t (n INTEGER, b BIT, s SMALLINT, i INTEGER, l BIGINT, f FLOAT, d DOUBLE, "
                    "dt DATE, tm TIME, ts TIMESTAMP, x VARCHAR(20), blob BLOB)"));
    // The pattern repeats every 256 bytes and holds a zero byte at 0, 256, 512 and so on, so code
    // that stopped at a terminator would return too little.
    std::string bytes(10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    // The parameter is given this reader's address, so the reader is declared ahead of the
    // statement and outlives it.
    lblob_read_memory memory(bytes.data(), static_cast<int>(bytes.size()));
    lsql_statement insert(db.get(), "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    insert.param(0).set_none();
    insert.param(1).set_bool(true);
    insert.param(2).set_short(-12);
    insert.param(3).set_int(123456);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would give
    // back 9007199254740992.
    insert.param(4).set_int64(9007199254740993LL);
    insert.param(5).set_float(1.5f);
    insert.param(6).set_double(2.5);
    insert.param(7).set_date(2026, 12, 14);
    insert.param(8).set_time(8, 5, 9);
    insert.param(9).set_timestamp(2026, 1, 2, 17, 0, 0);
    // The apostrophe, semicolon and double quotes would break the statement if the text were
    // pasted into the SQL instead of bound.
    insert.param(10).set_text("it's; a \"text\"");
    insert.param(11).set_blob(&memory);
    ASSERT_TRUE(insert.execute());

    lsql_statement select(db.get(), nullptr);
    // Result columns count from 0, so typeof(n) is column 6. That SQLite function gives the
    // storage type as text, which tells a real NULL from a 0.
    lsql_query query(&select, "SELECT n, i, l, d, x, blob, typeof(n) FROM t");
    ASSERT_TRUE(query.execute());
    ASSERT_TRUE(query.fetch());
    EXPECT_EQ(query.column(6).to_string(), "null");  // kind 0 went in as SQL NULL
    EXPECT_EQ(query.column(1).to_int(), 123456);
    EXPECT_EQ(query.column(2).to_int64(), 9007199254740993LL);
    EXPECT_EQ(query.column(2).to_string(), "9007199254740993");
    // Text made from a double carries two decimals, so 2.5 reads "2.50".
    EXPECT_EQ(query.column(3).to_string(), "2.50");
    EXPECT_EQ(query.column(4).to_string(), "it's; a \"text\"");
    EXPECT_TRUE(query.column(5).bytes() == bytes) << query.column(5).bytes().size();
    // As text, a binary column gives this fixed word; its content comes from bytes().
    EXPECT_EQ(query.column(5).to_string(), "blob");
    EXPECT_FALSE(query.fetch());  // past the end
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(OdbcSqlite, BlobsFromAFileInChunksAndLongTextReadInChunks) {
    ASSERT_TRUE(run("CREATE TABLE b (id INTEGER, data BLOB, note TEXT)"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("blob.bin"));
    // That is 12305 bytes: three full chunks of 4096 and a short one of 17.
    QByteArray content(3 * 4096 + 17, '\0');
    // 251 does not divide 4096, so chunks start differently: the second begins with 80, not 0. A
    // chunk repeated or swapped would therefore show in the comparison.
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 251);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the content, so the reader below finds the whole file.
    file.close();
    lblob_read_file reader(path.toLocal8Bit().constData());
    EXPECT_EQ(reader.length(), content.size());
    // 204800 characters, a little over three times 64 KiB, so the value cannot fit one buffer of
    // that size.
    const std::string note(200 * 1024, 'n');
    lsql_statement insert(db.get(), "INSERT INTO b VALUES (?, ?, ?)");
    insert.param(0).set_int(1);
    insert.param(1).set_blob(&reader);
    insert.param(2).set_text(note);
    ASSERT_TRUE(insert.execute());
    // A file that does not open: the execution fails, nothing is inserted.
    lblob_read_file missing("/nonexistent/blob");
    EXPECT_FALSE(missing.reset());
    // The statement is used again with only the blob parameter replaced, so the failure comes from
    // the missing file.
    insert.param(1).set_blob(&missing);
    EXPECT_FALSE(insert.execute());
    EXPECT_EQ(count("b"), 1);

    lsql_statement select(db.get(), nullptr);
    lsql_query query(&select, "SELECT data, note FROM b");
    ASSERT_TRUE(query.execute());
    ASSERT_TRUE(query.fetch());
    EXPECT_TRUE(query.column(0).bytes() == content.toStdString()) << query.column(0).bytes().size();
    EXPECT_EQ(query.column(1).bytes().size(), note.size());
    // The buffer stays at 65537 bytes at most for a value of 204800, so the text must have been
    // collected in several reads.
    EXPECT_LE(query.column(1).buffer_size(), 64u * 1024u + 1u);
}

TEST_F(OdbcSqlite, ABinaryResultColumnStreamsIn4096ByteChunksIntoAnotherStatement) {
    ASSERT_TRUE(run("CREATE TABLE src (id INTEGER, data BLOB)"));
    ASSERT_TRUE(run("CREATE TABLE dst (id INTEGER, data BLOB)"));
    std::string first(3 * 4096 + 17, '\0');
    // 4096 is no multiple of 253, so the second chunk starts with 48 and a misplaced chunk is
    // noticed.
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<char>(i % 253);
    // Exactly one chunk long: the end has to be found without a short chunk announcing it.
    const std::string second(4096, 'x');
    // A null pointer stands for the row whose data is SQL NULL.
    const std::pair<int, const std::string *> rows[] = {{1, &first}, {2, &second}, {3, nullptr}};
    for (const auto &[id, value] : rows) {
        lsql_statement insert(db.get(), "INSERT INTO src VALUES (?, ?)");
        insert.param(0).set_int(id);
        lblob_read_memory memory(value ? value->data() : nullptr, value ? static_cast<int>(value->size()) : 0);
        if (value)
            insert.param(1).set_blob(&memory);
        else
            insert.param(1).set_none();
        ASSERT_TRUE(insert.execute()) << id;
    }

    lsql_statement select(db.get(), nullptr);
    // The steps below depend on this order: the long value, then the one-chunk value, then NULL.
    lsql_query query(&select, "SELECT id, data FROM src ORDER BY id");
    ASSERT_TRUE(query.execute());
    EXPECT_EQ(query.column(0).blob_reader(), nullptr);  // not a binary column
    // Row 1: the reader hands out the value in 4096-byte steps, then the end.
    ASSERT_TRUE(query.fetch());
    lblob_read *reader = query.column(1).blob_reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->length(), static_cast<int>(first.size()));
    ASSERT_TRUE(reader->reset());
    std::vector<int> steps;
    std::string read;
    int length = -1;
    // A null return marks the end, not a short length: a value of exactly 4096 bytes has no short
    // chunk.
    for (const char *chunk = reader->read_chunk(&length); chunk; chunk = reader->read_chunk(&length)) {
        steps.push_back(length);
        read.append(chunk, static_cast<size_t>(length));
    }
    // The call that found the end replaced the 17 of the last chunk with 0.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(steps, (std::vector<int>{4096, 4096, 4096, 17}));
    EXPECT_TRUE(read == first);
    EXPECT_TRUE(reader->done());
    EXPECT_TRUE(query.column(1).bytes().empty());  // streamed away
    // Row 2: straight into a parameter of another statement.
    ASSERT_TRUE(query.fetch());
    lsql_statement copy(db.get(), "INSERT INTO dst VALUES (?, ?)");
    copy.param(0).set_int(2);
    // The reader draws on the current row of query, so query must stay on row 2 until copy has
    // executed. Both statements are in use on one connection meanwhile.
    copy.param(1).set_blob(query.column(1).blob_reader());
    ASSERT_TRUE(copy.execute());
    // Row 3: NULL gives no chunk.
    ASSERT_TRUE(query.fetch());
    reader = query.column(1).blob_reader();
    // NULL is not a failure: reset() succeeds and the first read already reports the end.
    ASSERT_TRUE(reader->reset());
    EXPECT_EQ(reader->read_chunk(&length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(query.fetch());

    lsql_statement check(db.get(), nullptr);
    lsql_query copied(&check, "SELECT data FROM dst WHERE id = 2");
    ASSERT_TRUE(copied.execute());
    ASSERT_TRUE(copied.fetch());
    EXPECT_TRUE(copied.column(0).bytes() == second) << copied.column(0).bytes().size();
    // bytes() reads once per row: asking again gives the same value.
    EXPECT_TRUE(copied.column(0).bytes() == second);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(OdbcSqlite, TransactionsCommitAndRollBack) {
    // Created before begin(), so the rollback leaves the table standing and count() gives 0
    // instead of -1.
    ASSERT_TRUE(run("CREATE TABLE k (v INTEGER)"));
    // Tied to the connection, not to a statement, so what run() executes on db between begin() and
    // the end belongs to it.
    lsql_transaction transaction(db.get());
    ASSERT_TRUE(transaction.begin());
    ASSERT_TRUE(run("INSERT INTO k VALUES (1)"));
    ASSERT_TRUE(transaction.rollback());
    EXPECT_EQ(count("k"), 0);
    // The same object starts a second transaction after its first was rolled back.
    ASSERT_TRUE(transaction.begin());
    ASSERT_TRUE(run("INSERT INTO k VALUES (2)"));
    ASSERT_TRUE(transaction.commit());
    EXPECT_FALSE(transaction.is_active());
    // One row and not two: the rolled back value 1 is gone, the committed 2 stays.
    EXPECT_EQ(count("k"), 1);
}

TEST_F(OdbcSqlite, InjectionStaysDataAndDiagnosticsHideThePassword) {
    ASSERT_TRUE(run("CREATE TABLE u (name TEXT)"));
    lsql_statement insert(db.get(), "INSERT INTO u VALUES (?)");
    // Pasted between quotes, this would end the literal and drop the table. Then count() would
    // give -1 instead of 1.
    insert.param(0).set_text("x'); DROP TABLE u; --");
    ASSERT_TRUE(insert.execute());
    EXPECT_EQ(count("u"), 1);
    // A database path that tries to add an attribute is one value: the connection fails or opens
    // that odd file name, never another database.
    lsql_connection odd(3, (database + "};DATABASE=/tmp/other.db").c_str(), "", "", "secret-pw", "");
    // The result is left unchecked since either outcome is allowed; what counts is that no other
    // file appears.
    odd.connect();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/other.db")));
    // Makes sure that at least one diagnostic is logged, so the password search below has lines to
    // look through.
    lsql_statement broken(db.get(), "SELECT * FROM missing_table");
    EXPECT_FALSE(broken.execute());
    ASSERT_FALSE(log.empty());
    for (const std::string &line : log)
        EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
}

TEST_F(OdbcSqlite, DriverInformationAndDateRecords) {
    const lsql_info info(db.get());
    EXPECT_EQ(info.dbms_name(), "SQLite");
    EXPECT_FALSE(info.driver_version().empty());
    EXPECT_FALSE(info.driver_manager_version().empty());
    // ODBC versions are written with two digits before the point, so only the major version is
    // fixed here.
    EXPECT_EQ(info.driver_odbc_version().substr(0, 3), "03.");
    // Starting at -1 shows that the call wrote a value. Zero is accepted because ODBC uses it for
    // no limit or an unknown one.
    int columns = -1;
    EXPECT_TRUE(info.max_column_name_length(columns));
    EXPECT_GE(columns, 0);
    // The answer depends on the driver, so the call is made without expecting a particular result.
    info.need_long_data_length();
    // 2026-12-14 08:05:09 UTC.
    const int64_t seconds = 1797235509;
    // 20801 days of 86400 seconds make 1797206400, and 29109 more are 08:05:09. The hour is
    // expected in UTC, whatever the time zone of the machine.
    const SQL_TIMESTAMP_STRUCT stamp = lsql_timestamp(seconds);
    EXPECT_EQ(stamp.year, 2026);
    EXPECT_EQ(stamp.month, 12);
    EXPECT_EQ(stamp.day, 14);
    EXPECT_EQ(lsql_time(seconds).hour, 8);
    EXPECT_EQ(lsql_time(seconds).minute, 5);
    EXPECT_EQ(lsql_date(seconds).day, 14);
}

TEST_F(OdbcSqlite, IsqlReadsWhatTheLayerWrote) {
    // A separate ODBC client reads the same database file, so an error that writing and reading in
    // the layer share would still show.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql is not installed (unixodbc)";
    ASSERT_TRUE(run("CREATE TABLE c (i INTEGER, x VARCHAR(20), d DOUBLE)"));
    lsql_statement insert(db.get(), "INSERT INTO c VALUES (?, ?, ?)");
    // One statement serves all rows, with its parameters set anew each time. Multiples of 0.25 are
    // exact in binary, so the comparison needs no tolerance.
    for (int row = 1; row <= 3; ++row) {
        insert.param(0).set_int(row * 10);
        insert.param(1).set_text("row;" + std::to_string(row));
        insert.param(2).set_double(row * 0.25);
        ASSERT_TRUE(insert.execute());
    }
    const char *sql = "SELECT i, x, d FROM c ORDER BY i";
    QStringList ours;
    lsql_statement select(db.get(), nullptr);
    lsql_query query(&select, sql);
    ASSERT_TRUE(query.execute());
    // The double is formatted by std::to_string on both sides, for example 0.250000, because the
    // layer and isql may print it differently.
    while (query.fetch())
        ours << QString::fromStdString(query.column(0).to_string() + "|" + query.column(1).to_string() + "|" +
                                       std::to_string(query.column(2).to_double()));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ODBCSYSINI"), dir.path());
    process.setProcessEnvironment(environment);
    // -b runs without prompts, -d| separates the columns with a bar, and -k takes the argument as
    // a connection string instead of a data source name.
    process.start(isql, {QStringLiteral("-b"), QStringLiteral("-d|"), QStringLiteral("-k"),
                         QString::fromStdString("DRIVER=SQLite3 ODBC Driver;DATABASE=" + database + ";")});
    process.write(QByteArray(sql) + ";\n");
    // isql ends at the end of its input; with the channel left open, the wait below would run into
    // its 30 seconds.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    QStringList theirs;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        // Drops blank lines and messages. The texts hold a semicolon but no bar, so a data row
        // splits into exactly three fields.
        if (fields.size() == 3)
            theirs << QString::fromUtf8(fields[0] + "|" + fields[1] + "|") +
                          QString::fromStdString(std::to_string(fields[2].toDouble()));
    }
    EXPECT_EQ(ours, theirs);
    // Keeps two empty lists from passing as equal.
    EXPECT_EQ(ours.size(), 3);
}

}  // namespace
