#include "storage/MemVfs.h"

#include "platform/SystemClock.h"
#include "storage/KVTStreams.h"

#include <QUuid>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

// One file of the file system: its name and the stream that holds its bytes.
struct MemFile {
    std::string name;                            // the name SQLite asked for
    CKVTStreamDatabase *stream = nullptr;        // the bytes; not owned when owned is empty
    std::unique_ptr<CKVTStreamDatabase> owned;   // the stream of a journal or temporary file
};

namespace {

// 32-bit FNV-1 over the bytes of the name, each taken as a sign-extended char.
struct Fnv1Hash {
    std::size_t operator()(const std::string &s) const noexcept {
        std::uint32_t h = 2166136261u;
        for (char c : s) {
            h *= 16777619u;
            h ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        }
        return h;
    }
};

// Process-wide registry of the memory files, by name.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, MemFile *, Fnv1Hash> files;  // not owned
};

Registry &registry() {
    static Registry r;
    return r;
}

// The SQLite file object of this file system.
struct MemVfsFile {
    sqlite3_file base;   // method table
    MemFile *file;       // the memory file
};

std::atomic<unsigned> g_openCounter{0};

// SQLite counts every allocation it makes under one process-wide lock unless told not to; nothing
// here reads those counts, and a large import makes millions of allocations. The setting only
// takes before SQLite's first use, hence a static initializer; later it is refused, harmlessly.
const int g_memoryStatusOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// --- file methods ----------------------------------------------------------------------------

int memClose(sqlite3_file *f) {
    MemFile *file = reinterpret_cast<MemVfsFile *>(f)->file;
    {
        Registry &r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.files.find(file->name);
        if (it != r.files.end() && it->second == file)
            r.files.erase(it);
    }
    file->stream->clear();
    if (file->owned)  // a journal or temporary file: nothing else refers to it
        delete file;
    return SQLITE_OK;
}

int memRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset) {
    const CKVTStreamDatabase *stream = reinterpret_cast<MemVfsFile *>(f)->file->stream;
    if (stream->read(static_cast<char *>(buffer), amount, offset) != amount) {
        // Serve what there is and zero the rest, as SQLite expects of a short read.
        const std::int64_t size = stream->size();
        std::int64_t have = offset < size ? std::min<std::int64_t>(amount, size - offset) : 0;
        if (have > 0)
            stream->read(static_cast<char *>(buffer), have, offset);
        else
            have = 0;
        std::memset(static_cast<char *>(buffer) + have, 0, static_cast<size_t>(amount - have));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int memWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset) {
    CKVTStreamDatabase *stream = reinterpret_cast<MemVfsFile *>(f)->file->stream;
    if (offset + amount > KVT_STREAM_MAX_SIZE)
        return SQLITE_FULL;  // images of 2 GiB or more are refused, never truncated
    if (stream->write(static_cast<const char *>(buffer), amount, offset) != amount)
        return SQLITE_IOERR_NOMEM;
    return SQLITE_OK;
}

// The image keeps its buffer and loses the bytes past size (a vacuum gives back the free pages).
int memTruncate(sqlite3_file *f, sqlite3_int64 size) {
    CKVTStreamDatabase *stream = reinterpret_cast<MemVfsFile *>(f)->file->stream;
    if (size >= 0 && size < stream->size())
        stream->resizeForLoad(size);
    return SQLITE_OK;
}
int memSync(sqlite3_file *, int) { return SQLITE_OK; }

int memFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    *size = reinterpret_cast<MemVfsFile *>(f)->file->stream->size();
    return SQLITE_OK;
}

int memLock(sqlite3_file *, int) { return SQLITE_OK; }
int memUnlock(sqlite3_file *, int) { return SQLITE_OK; }
int memCheckReservedLock(sqlite3_file *, int *out) {
    *out = 0;
    return SQLITE_OK;
}
int memFileControl(sqlite3_file *, int, void *) { return SQLITE_NOTFOUND; }
int memSectorSize(sqlite3_file *) { return 512; }
int memDeviceCharacteristics(sqlite3_file *) { return 0; }

const sqlite3_io_methods kMemIoMethods = {
    1,  // iVersion
    memClose, memRead, memWrite, memTruncate, memSync, memFileSize, memLock, memUnlock,
    memCheckReservedLock, memFileControl, memSectorSize, memDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// --- file-system methods ---------------------------------------------------------------------

int vfsOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int, int *) {
    auto *mf = reinterpret_cast<MemVfsFile *>(f);
    mf->base.pMethods = nullptr;
    std::string fileName = name ? std::string(name) : QUuid::createUuid().toString().toStdString();

    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.files.find(fileName);
    MemFile *file = nullptr;
    if (it != r.files.end()) {
        file = it->second;
    } else {
        file = new MemFile;
        file->name = fileName;
        file->owned = std::make_unique<CKVTStreamDatabase>(fileName.c_str());
        file->stream = file->owned.get();
        r.files.emplace(fileName, file);
    }
    mf->file = file;
    mf->base.pMethods = &kMemIoMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs *, const char *, int) { return SQLITE_OK; }

// A file "exists" while it is registered; nothing else can be known of memory files.
int vfsAccess(sqlite3_vfs *, const char *name, int, int *out) {
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = name ? r.files.find(name) : r.files.end();
    *out = (it != r.files.end() && it->second->stream->size() > 0) ? 1 : 0;
    return SQLITE_OK;
}

int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out) {
    if (size <= 0)
        return SQLITE_CANTOPEN;
    std::strncpy(out, name ? name : "", static_cast<size_t>(size));
    out[size - 1] = '\0';
    return SQLITE_OK;
}

void *vfsDlOpen(sqlite3_vfs *, const char *) { return nullptr; }
void vfsDlError(sqlite3_vfs *, int n, char *out) {
    if (n > 0)
        out[0] = '\0';
}
void (*vfsDlSym(sqlite3_vfs *, void *, const char *))(void) { return nullptr; }
void vfsDlClose(sqlite3_vfs *, void *) {}

int vfsRandomness(sqlite3_vfs *, int size, char *out) {
    int filled = 0;
    auto put = [&](const void *bytes, int n) {
        if (filled + n <= size) {
            std::memcpy(out + filled, bytes, static_cast<size_t>(n));
            filled += n;
        }
    };
    const auto time = kvt::platform::systemTimeFields();
    put(time.data(), 16);
    const std::uint32_t pid = kvt::platform::processId();
    put(&pid, 4);
    const std::uint32_t ticks = kvt::platform::tickCount();
    put(&ticks, 4);
    const std::uint64_t counter = kvt::platform::performanceCounter();
    put(&counter, 8);
    return filled;
}

int vfsSleep(sqlite3_vfs *, int microseconds) {
    sqlite3_vfs *fallback = sqlite3_vfs_find(nullptr);
    return fallback->xSleep(fallback, microseconds);
}

// Julian day of the current UTC time; day 0 of the file-time count is Julian day 2305813.5.
int vfsCurrentTime(sqlite3_vfs *, double *out) {
    constexpr std::uint64_t kTicksPerDay = 864000000000ULL;  // 100 ns units
    const std::uint64_t ft = kvt::platform::systemTimeAsFileTime();
    // 2305813.5 days = (4611627 * ticksPerDay / 2) ticks; add in integers, divide once.
    const std::uint64_t julianTicks = ft + 4611627ULL * (kTicksPerDay / 2);
    *out = static_cast<double>(julianTicks / kTicksPerDay) +
           static_cast<double>(julianTicks % kTicksPerDay) / static_cast<double>(kTicksPerDay);
    return SQLITE_OK;
}

// The name this copy of the file system registers under: "MEMVFS", or, when another copy of this
// code in the process took that name first (a plug-in module that carries its own storage), the
// name followed by this copy's address, so that each copy opens only its own memory files.
const char *memVfsName() {
    static const std::string name = [] {
        const sqlite3_vfs *taken = sqlite3_vfs_find(KVT_MEMVFS_NAME);
        if (!taken || taken->xOpen == vfsOpen)
            return std::string(KVT_MEMVFS_NAME);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s-%p", KVT_MEMVFS_NAME, static_cast<void *>(&registry()));
        return std::string(buffer);
    }();
    return name.c_str();
}

sqlite3_vfs *memVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        v.iVersion = 1;
        v.szOsFile = sizeof(MemVfsFile);
        sqlite3_vfs *fallback = sqlite3_vfs_find(nullptr);
        v.mxPathname = fallback ? fallback->mxPathname : 512;
        v.zName = memVfsName();
        v.pAppData = nullptr;
        v.xOpen = vfsOpen;
        v.xDelete = vfsDelete;
        v.xAccess = vfsAccess;
        v.xFullPathname = vfsFullPathname;
        v.xDlOpen = vfsDlOpen;
        v.xDlError = vfsDlError;
        v.xDlSym = vfsDlSym;
        v.xDlClose = vfsDlClose;
        v.xRandomness = vfsRandomness;
        v.xSleep = vfsSleep;
        v.xCurrentTime = vfsCurrentTime;
        return v;
    }();
    return &vfs;
}

}  // namespace

void registerMemVfs() {
    static std::once_flag once;
    // SQLite keeps a pointer to the file system: it is taken back when this code goes away (a
    // plug-in module carrying the storage is unloaded), so that SQLite never reaches freed code.
    struct Registration {
        Registration() { sqlite3_vfs_register(memVfs(), 0); }
        ~Registration() { sqlite3_vfs_unregister(memVfs()); }
    };
    std::call_once(once, [] { static Registration registration; });
}

MemoryDatabase::~MemoryDatabase() { close(); }

void MemoryDatabase::close() {
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    if (file) {
        // SQLite's close of the file forgot it; a failed open may have left it registered.
        Registry &r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.files.find(fileName);
        if (it != r.files.end() && it->second == file)
            r.files.erase(it);
        delete file;
        file = nullptr;
    }
}

std::unique_ptr<MemoryDatabase> openMemoryDatabase(CKVTStreamDatabase *stream, bool readOnly) {
    registerMemVfs();
    auto result = std::make_unique<MemoryDatabase>();
    result->fileName = std::string(stream->storedName()) + "#" + std::to_string(++g_openCounter);
    result->file = new MemFile;
    result->file->name = result->fileName;
    result->file->stream = stream;
    {
        Registry &r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.files.emplace(result->fileName, result->file);
    }
    result->openResult = sqlite3_open_v2(result->fileName.c_str(), &result->db,
                                         (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                                             SQLITE_OPEN_NOMUTEX,
                                         memVfsName());
    return result;
}

bool memVfsHasFile(const std::string &name) {
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.files.count(name) != 0;
}

std::size_t memVfsFileCount() {
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.files.size();
}
