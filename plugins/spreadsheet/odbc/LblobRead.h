#pragma once
// Sources of a large binary parameter, read in chunks: from a caller-owned block of memory (one
// chunk) or from a file (4096-byte chunks). A file that cannot be opened gives a reader whose
// reset is false.

#include <cstdio>

class lblob_read {
public:
    virtual ~lblob_read() = default;
    virtual int length() = 0;
    virtual bool reset() = 0;
    virtual bool done() = 0;
    // The next chunk and its length; null and 0 at the end.
    virtual const char *read_chunk(int *length) = 0;
};

class lblob_read_memory : public lblob_read {
public:
    lblob_read_memory(const void *data, int size);
    int length() override { return static_cast<int>(m_end - m_current); }
    bool reset() override;
    bool done() override { return true; }
    const char *read_chunk(int *length) override;

private:
    const char *m_start;
    const char *m_current;
    const char *m_end;
};

class lblob_read_file : public lblob_read {
public:
    static constexpr int kChunk = 4096;
    explicit lblob_read_file(const char *path);
    ~lblob_read_file() override;
    lblob_read_file(const lblob_read_file &) = delete;
    lblob_read_file &operator=(const lblob_read_file &) = delete;
    int length() override;
    bool reset() override;
    bool done() override { return true; }
    const char *read_chunk(int *length) override;

private:
    std::FILE *m_file;
    char m_buffer[kChunk];
};
