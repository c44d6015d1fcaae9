#pragma once
// "MEMVFS": an SQLite file system whose files are blocks of memory. The document database lives
// in its container's database stream; the journal and temporary files get streams of their own,
// created on demand and dropped when SQLite closes them.

#include <memory>
#include <string>

struct sqlite3;
struct MemFile;
class CKVTStreamDatabase;

// Name under which the file system is registered with SQLite; a second copy of the storage code in
// the process (inside a plug-in module) registers under this name followed by its address.
constexpr const char *KVT_MEMVFS_NAME = "MEMVFS";

// Registers the file system with SQLite (not as the default). Registering again is harmless.
void registerMemVfs();

// An open connection to a database held in a stream. Closing the connection (or destroying this
// record) forgets the memory file and empties the stream, as SQLite's close of the file does.
struct MemoryDatabase {
    sqlite3 *db = nullptr;     // the connection; owned, closed by close()
    std::string fileName;      // name under which the stream is registered for this connection
    int openResult = 0;        // result code of sqlite3_open_v2
    MemFile *file = nullptr;   // the registered memory file of the stream; owned

    MemoryDatabase() = default;
    ~MemoryDatabase();
    MemoryDatabase(const MemoryDatabase &) = delete;
    MemoryDatabase &operator=(const MemoryDatabase &) = delete;

    // Closes the connection; the stream is emptied.
    void close();
};

// Opens a connection on the database image held in stream (not owned; it must outlive the
// connection). The stream is registered under its stored name plus a suffix unique to this open,
// so two open documents never share one image, even copies of the same file. A read-only
// connection writes nothing, to the image or anywhere else.
std::unique_ptr<MemoryDatabase> openMemoryDatabase(CKVTStreamDatabase *stream, bool readOnly = false);

// True when a memory file of this name is registered (for tests and diagnostics).
bool memVfsHasFile(const std::string &name);
// Number of memory files registered.
std::size_t memVfsFileCount();
