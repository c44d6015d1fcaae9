#pragma once
// A file on disk, read into memory with one read when it is opened. Reads are plain copies from
// that buffer, so a file that another program truncates later cannot fault the reader. Files of
// 2 GiB and more are refused: offsets inside the import are signed 32-bit.

#include "plugins/foreignimport/IoStream.h"

#include <QByteArray>
#include <QString>

class CVFileIOStream : public CVIOStream {
public:
    CVFileIOStream() = default;
    ~CVFileIOStream() override { Close(); }

    // Reads the whole file; false (with Error() telling why) when it cannot be read.
    bool Open(const QString &path);
    // The stream over bytes already in memory, as if they had been read from a file.
    void OpenBytes(const QByteArray &bytes);
    // Forgets the file's bytes.
    void Close();
    // Why the last Open failed.
    const QString &Error() const { return m_error; }

    // -1 when the stream is not open.
    int Read(void *buffer, int length) override;
    int Seek(int origin, int offset) override;
    int Tell() const override { return m_position; }
    int Size() const override { return int(m_data.size()); }
    bool IsOpen() const override { return m_open; }
    // The import never writes a file.
    int Write(const void *buffer, int length) override;
    // Hands the whole file to the sink in one call.
    void CopyTo(CVOStream &sink) override;

    // The file's bytes.
    const QByteArray &Data() const { return m_data; }

private:
    QByteArray m_data;   // the whole file
    int m_position = 0;  // 0..size
    bool m_open = false; // a file was read
    QString m_error;     // reason of the last failed Open
};
