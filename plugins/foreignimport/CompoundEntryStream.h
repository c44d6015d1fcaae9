#pragma once
// The bytes of one stream of a compound document, read through the file offsets of its sectors.
// Neighbouring sectors are kept as one run, so a stream written in one piece costs one record.

#include "plugins/foreignimport/IoStream.h"

#include <QtGlobal>

#include <vector>

class CompoundEntryStream : public CVIOStream {
public:
    // A stream without source: what a storage entry holds. Reads give 0.
    CompoundEntryStream() = default;
    // The stream of size bytes whose sector i (unit bytes long) begins at sectorOffsets[i] in
    // source. The offsets must cover the size; the source is not owned.
    CompoundEntryStream(CVIStream *source, const std::vector<qint32> &sectorOffsets, int unit, int size);

    int Read(void *buffer, int length) override;
    int Seek(int origin, int offset) override;
    int Tell() const override { return m_position; }
    int Size() const override { return m_size; }
    // The container is read-only.
    int Write(const void *buffer, int length) override;

    bool HasSource() const { return m_source != nullptr; }

private:
    struct Run {
        qint32 start;       // position in the stream
        qint32 fileOffset;  // where it lies in the source
        qint32 length;      // bytes
    };
    // The run holding position, or null past the runs.
    const Run *runAt(qint32 position);

    CVIStream *m_source = nullptr; // not owned; null for storages
    std::vector<Run> m_runs;       // in stream order, covering 0..m_size
    qint32 m_size = 0;             // bytes in the stream
    qint32 m_position = 0;         // 0..m_size
    std::size_t m_lastRun = 0;     // run of the last read, where sequential reads look first
};
