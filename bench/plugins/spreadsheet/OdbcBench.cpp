// The ODBC layer at size: 100,000 bound inserts in one transaction into a temporary SQLite
// database through the SQLite ODBC driver, and fetching them back.

#include "plugins/spreadsheet/odbc/LsqlConnection.h"
#include "plugins/spreadsheet/odbc/LsqlQuery.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 100000;

struct Database {
    QTemporaryDir dir;
    std::unique_ptr<lsql_connection> db;
    bool open() {
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("odbcinst.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[SQLite3 ODBC Driver]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n");
        ini.close();
        setenv("ODBCSYSINI", dir.path().toLocal8Bit().constData(), 1);
        const std::string path = QDir(dir.path()).filePath(QStringLiteral("bench.db")).toStdString();
        db = std::make_unique<lsql_connection>(3, path.c_str(), "", "", "", "");
        if (!db->connect())
            return false;
        lsql_statement create(db.get(), "CREATE TABLE t (id INTEGER, name VARCHAR(40), value DOUBLE)");
        return create.execute();
    }
    bool insert() {
        lsql_transaction transaction(db.get());
        if (!transaction.begin())
            return false;
        lsql_statement statement(db.get(), "INSERT INTO t VALUES (?, ?, ?)");
        for (int row = 0; row < kRows; ++row) {
            statement.param(0).set_int(row);
            statement.param(1).set_text("task " + std::to_string(row));
            statement.param(2).set_double(row * 0.5);
            if (!statement.execute())
                return false;
        }
        return transaction.commit();
    }
};

void BM_OdbcInsert100k(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        Database database;
        if (!database.open()) {
            state.SkipWithError("no SQLite ODBC driver");
            return;
        }
        state.ResumeTiming();
        if (!database.insert())
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_OdbcInsert100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OdbcFetch100k(benchmark::State &state) {
    Database database;
    if (!database.open() || !database.insert()) {
        state.SkipWithError("no SQLite ODBC driver");
        return;
    }
    for (auto _ : state) {
        lsql_statement statement(database.db.get(), nullptr);
        lsql_query query(&statement, "SELECT id, name, value FROM t");
        int rows = 0;
        if (query.execute())
            while (query.fetch()) {
                benchmark::DoNotOptimize(query.column(1).to_string());
                ++rows;
            }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_OdbcFetch100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
