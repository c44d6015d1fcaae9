#pragma once
// The document container: a 70-byte header followed by typed, named streams.
//
// File layout (32-bit little-endian signed integers):
//   0   20  magic "KAVETRACONTAINERHDR?"
//   20   4  container version (written as 5)
//   24  38  document identifier: braced QUuid text, 8-bit, no terminator
//   62   4  stream count
//   66   4  data offset (written as 70)
//   70      stream records: kind (4), stored name (256, zero-padded), size n (4), n data bytes
//
// A stream's stored name is the Base64 text of the document identifier followed by the stream's
// logical name, so a stream is found only through the identifier of the container that holds it.

#include "storage/KVTStreams.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

class CKVTStreamFile {
public:
    static constexpr int kHeaderSize = 70;
    static constexpr int kCurrentVersion = 5;
    static constexpr int kRecordHeaderSize = 4 + KVT_STREAM_NAME_SIZE + 4;
    static const char kMagic[20];

    // An empty container: a fresh identifier, no streams, version 5.
    CKVTStreamFile();
    ~CKVTStreamFile();

    CKVTStreamFile(const CKVTStreamFile &) = delete;
    CKVTStreamFile &operator=(const CKVTStreamFile &) = delete;

    // Reads a container file. Every count and size is checked against the file: a damaged or
    // foreign file is refused (false) and leaves the container empty.
    bool Open(const QString &path);
    // Reads a container from a device positioned at its start; the same checks as Open.
    bool Read(QIODevice &device);
    // Why the last Open or Read failed, when it can be said in words (a path that names no
    // regular file, a stream larger than what it holds can take); empty for a file that is simply
    // no container, or after success.
    const QString &GetOpenError() const { return m_openError; }

    // Writes the container to path through a temporary file that replaces the target only once
    // everything is written; on failure the previous file stays as it was and false is returned.
    bool SaveAs(const QString &path);
    // Why the last SaveAs failed (missing folder, no permission, disk full ...); empty after success.
    const QString &GetSaveError() const { return m_saveError; }
    // Writes the container's bytes to a device (no atomicity of its own).
    bool Write(QIODevice &device) const;

    // The stream whose stored name encodes this container's identifier and the logical name.
    CKVTStream *FindStream(const QString &logicalName) const;
    // Appends a new stream of kind 0, 1 or 2 (owned by the container); null for another kind or a
    // name whose encoding exceeds 255 characters. Does not look for an existing stream.
    CKVTStream *CreateStream(const QString &logicalName, int kind);
    // Writes the baselines blob into "baseline_0_BaseLinesData", creating it when missing.
    void SetBaseLinesData(const QByteArray &blob);

    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    // The braced identifier text of the document.
    const QString &GetDocumentUuid() const { return m_documentUuid; }
    // True when the last opened file could not be opened for writing.
    bool IsReadOnly() const { return m_readOnly; }

    // The streams in file order.
    const std::vector<std::unique_ptr<CKVTStream>> &Streams() const { return m_streams; }

    // Deletes every stream.
    void Clear();

    // The stored name of a logical stream name under a document identifier.
    static QByteArray EncodeStreamName(const QString &documentUuid, const QString &logicalName);

private:
    QString m_documentUuid;                             // braced identifier text
    std::vector<std::unique_ptr<CKVTStream>> m_streams; // owned, in file order
    int m_version = kCurrentVersion;                    // as read; 5 when created
    QString m_saveError;                                // reason of the last failed SaveAs
    QString m_openError;                                // reason of the last failed Open or Read
    bool m_readOnly = false;                            // last opened file is marked read-only
};
