#pragma once
// The typed streams of a document container (see KVTStreamFile.h): a text summary, the image of
// the document database, and the baselines blob. Streams are owned by their container.

#include <QByteArray>

#include <cstdint>
#include <string>

// Stream kinds as stored in the container's stream records.
enum EKVTStreamKind : std::int32_t {
    KVT_STREAM_SUMMARY = 0,   // an 8-bit text, read and written back, never created
    KVT_STREAM_DATABASE = 1,  // the SQLite database image
    KVT_STREAM_BASELINE = 2,  // the project's baselines blob
};

// Stored names are at most 255 characters, zero-padded to this many bytes.
constexpr int KVT_STREAM_NAME_SIZE = 256;

// Largest stream the container accepts; a database image may not reach 2 GiB.
constexpr std::int64_t KVT_STREAM_MAX_SIZE = 0x7FFFFFFF;

class CKVTStream {
public:
    CKVTStream(std::int32_t kind, const char *storedName);
    virtual ~CKVTStream() = default;

    CKVTStream(const CKVTStream &) = delete;
    CKVTStream &operator=(const CKVTStream &) = delete;

    // Number of bytes held.
    virtual std::int64_t size() const = 0;
    // Copies length bytes from offset into dest when the whole range lies inside the stream;
    // otherwise copies nothing. Returns the number of bytes copied.
    virtual std::int64_t read(char *dest, std::int64_t length, std::int64_t offset) const = 0;
    // Takes length bytes at offset. Returns the number of bytes taken; 0 when the stream could not
    // take them (no memory, or the stream would grow past KVT_STREAM_MAX_SIZE), nothing changed.
    virtual std::int64_t write(const char *src, std::int64_t length, std::int64_t offset) = 0;
    // Drops the content.
    virtual void clear() = 0;

    std::int32_t kind() const { return m_kind; }
    // The stored name: zero-terminated, at most 255 characters.
    const char *storedName() const { return m_storedName; }

private:
    std::int32_t m_kind;                      // EKVTStreamKind, as stored
    char m_storedName[KVT_STREAM_NAME_SIZE];  // zero-padded stored name
};

// Kind 0: an 8-bit text, always written whole.
class CKVTStreamSummary final : public CKVTStream {
public:
    explicit CKVTStreamSummary(const char *storedName);
    std::int64_t size() const override;
    std::int64_t read(char *dest, std::int64_t length, std::int64_t offset) const override;
    std::int64_t write(const char *src, std::int64_t length, std::int64_t offset) override;
    void clear() override;

private:
    std::string m_text;  // the summary text
};

// Kind 1: a growable byte buffer that SQLite reads and writes at any offset.
class CKVTStreamDatabase final : public CKVTStream {
public:
    explicit CKVTStreamDatabase(const char *storedName);
    ~CKVTStreamDatabase() override;
    std::int64_t size() const override;
    std::int64_t read(char *dest, std::int64_t length, std::int64_t offset) const override;
    std::int64_t write(const char *src, std::int64_t length, std::int64_t offset) override;
    void clear() override;

    // Bytes allocated; at least size().
    std::int64_t capacity() const { return m_capacity; }
    // Direct access for bulk loading: makes room for exactly n bytes, sets the size to n and
    // returns the buffer (null when memory could not be had; then nothing changed).
    char *resizeForLoad(std::int64_t n);

private:
    bool reserve(std::int64_t end);

    char *m_data = nullptr;      // the image, m_capacity bytes allocated
    std::int64_t m_capacity = 0; // bytes allocated
    std::int64_t m_size = 0;     // bytes in use
};

// Kind 2: the baselines blob, always written whole.
class CKVTStreamBaseline final : public CKVTStream {
public:
    explicit CKVTStreamBaseline(const char *storedName);
    std::int64_t size() const override;
    std::int64_t read(char *dest, std::int64_t length, std::int64_t offset) const override;
    std::int64_t write(const char *src, std::int64_t length, std::int64_t offset) override;
    // The blob stays: baselines are replaced, never dropped.
    void clear() override;

    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;  // the baselines blob
};
