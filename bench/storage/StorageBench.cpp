// Container and in-memory database benchmarks: building a 100 MB image through the in-memory file
// system, saving the container and opening it again.

#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

constexpr int kRowBytes = 1000;
constexpr int kRows = 100 * 1000;  // about 100 MB of rows

CKVTStreamDatabase *newDatabaseStream(CKVTStreamFile &file) {
    return static_cast<CKVTStreamDatabase *>(file.CreateStream("baseline_0", KVT_STREAM_DATABASE));
}

void buildImage(sqlite3 *db) {
    sqlite3_exec(db, "CREATE TABLE Blobs(ID integer PRIMARY KEY, Data blob)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Blobs(Data) VALUES (randomblob(?))", -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        sqlite3_bind_int(insert, 1, kRowBytes);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_Build100MBImage(benchmark::State &state) {
    for (auto _ : state) {
        CKVTStreamFile file;
        auto mem = openMemoryDatabase(newDatabaseStream(file));
        buildImage(mem->db);
        state.counters["image_MB"] = static_cast<double>(file.FindStream("baseline_0")->size()) / 1e6;
    }
}
BENCHMARK(BM_Build100MBImage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save100MBContainer(benchmark::State &state) {
    QTemporaryDir dir;
    CKVTStreamFile file;
    auto mem = openMemoryDatabase(newDatabaseStream(file));
    buildImage(mem->db);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.SaveAs(dir.filePath("big.kvt")));
}
BENCHMARK(BM_Save100MBContainer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenAndQuery100MBContainer(benchmark::State &state) {
    QTemporaryDir dir;
    {
        CKVTStreamFile file;
        auto mem = openMemoryDatabase(newDatabaseStream(file));
        buildImage(mem->db);
        file.SaveAs(dir.filePath("big.kvt"));
    }
    for (auto _ : state) {
        CKVTStreamFile file;
        file.Open(dir.filePath("big.kvt"));
        auto mem = openMemoryDatabase(static_cast<CKVTStreamDatabase *>(file.FindStream("baseline_0")));
        sqlite3_stmt *count = nullptr;
        sqlite3_prepare_v2(mem->db, "SELECT count(*) FROM Blobs", -1, &count, nullptr);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
        sqlite3_finalize(count);
    }
}
BENCHMARK(BM_OpenAndQuery100MBContainer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
