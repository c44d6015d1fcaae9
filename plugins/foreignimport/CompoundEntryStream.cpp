#include "plugins/foreignimport/CompoundEntryStream.h"

#include <algorithm>

CompoundEntryStream::CompoundEntryStream(CVIStream *source, const std::vector<qint32> &sectorOffsets, int unit,
                                         int size)
    : m_source(source), m_size(std::max(size, 0)) {
    qint32 covered = 0;
    for (qint32 offset : sectorOffsets) {
        if (covered >= m_size || unit <= 0)
            break;
        const qint32 length = std::min(unit, m_size - covered);
        if (!m_runs.empty()) {
            Run &last = m_runs.back();
            if (qint64(last.fileOffset) + last.length == offset) {
                last.length += length;
                covered += length;
                continue;
            }
        }
        m_runs.push_back({covered, offset, length});
        covered += length;
    }
}

const CompoundEntryStream::Run *CompoundEntryStream::runAt(qint32 position) {
    if (m_lastRun < m_runs.size()) {
        const Run &run = m_runs[m_lastRun];
        if (position >= run.start && position < run.start + run.length)
            return &run;
        if (m_lastRun + 1 < m_runs.size() && position == run.start + run.length)
            return &m_runs[++m_lastRun];
    }
    auto next = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                                 [](qint32 pos, const Run &run) { return pos < run.start; });
    if (next == m_runs.begin())
        return nullptr;
    const Run &run = *(next - 1);
    if (position >= run.start + run.length)
        return nullptr;
    m_lastRun = std::size_t(next - m_runs.begin() - 1);
    return &run;
}

int CompoundEntryStream::Read(void *buffer, int length) {
    if (!m_source)
        return 0;
    length = std::min(length, m_size - m_position);
    int total = 0;
    char *out = static_cast<char *>(buffer);
    while (total < length) {
        const Run *run = runAt(m_position);
        if (!run)
            break;
        const qint32 inRun = m_position - run->start;
        const qint32 target = run->fileOffset + inRun;
        if (m_source->Seek(FromBegin, target) != target)
            break;
        const int chunk = std::min(length - total, run->length - inRun);
        const int count = m_source->Read(out + total, chunk);
        if (count > 0) {
            total += count;
            m_position += count;
        }
        if (count != chunk)
            break;
    }
    return total;
}

int CompoundEntryStream::Seek(int origin, int offset) {
    if (!m_source)
        return m_position;
    qint64 target = m_position;
    if (origin == FromCurrent)
        target = qint64(m_position) + offset;
    else if (origin == FromBegin)
        target = offset;
    else if (origin == FromEnd)
        target = qint64(m_size) + offset;
    m_position = qint32(std::clamp<qint64>(target, 0, m_size));
    return m_position;
}

int CompoundEntryStream::Write(const void *, int) { return -1; }
