#include "plugins/spreadsheet/BiffSharedTexts.h"

#include "plugins/spreadsheet/BiffRecords.h"

#include <algorithm>

namespace {

// Records of the table as they fill: SST first, then CONTINUE, each at most kMaxBody bytes.
class Pieces {
public:
    explicit Pieces(QByteArray &stream) : m_stream(stream) {}
    BiffBody &body() { return m_body; }
    qsizetype room() const { return BiffRecord::kMaxBody - m_body.size(); }
    // Where the next byte of the body will lie in the stream, and inside its record (header included).
    qsizetype streamPosition() const { return m_stream.size() + 4 + m_body.size(); }
    qsizetype recordOffset() const { return 4 + m_body.size(); }
    void flush() {
        m_stream.append(m_body.record(m_type));
        m_body = BiffBody();
        m_type = BiffRecord::Continue;
    }

private:
    QByteArray &m_stream;
    BiffBody m_body;
    uint16_t m_type = BiffRecord::Sst;
};

}  // namespace

uint32_t BiffSharedTexts::add(const QString &text) {
    ++m_references;
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return found.value();
    const auto index = uint32_t(m_texts.size());
    m_index.insert(text, index);
    m_texts.push_back(text);
    return index;
}

void BiffSharedTexts::write(QByteArray &stream) const {
    const qsizetype count = uniqueCount();
    // The index holds a bucket of texts every `perBucket` texts, at most 128 buckets.
    const qsizetype perBucket = std::max<qsizetype>(8, (count + 127) / 128);
    std::vector<std::pair<uint32_t, uint16_t>> buckets;

    Pieces pieces(stream);
    pieces.body().u32(m_references);
    pieces.body().u32(uint32_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString &text = m_texts[size_t(i)];
        const bool wide = BiffBody::needsWide(text);
        const int unit = wide ? 2 : 1;
        // The count, the flags and the first character stay together.
        if (pieces.room() < 3 + (text.isEmpty() ? 0 : unit))
            pieces.flush();
        if (i % perBucket == 0)
            buckets.emplace_back(uint32_t(pieces.streamPosition()), uint16_t(pieces.recordOffset()));
        pieces.body().u16(unsigned(text.size()));
        pieces.body().u8(wide ? 1 : 0);
        for (qsizetype done = 0; done < text.size();) {
            qsizetype fits = pieces.room() / unit;
            if (fits == 0) {
                pieces.flush();
                pieces.body().u8(wide ? 1 : 0);
                fits = pieces.room() / unit;
            }
            const qsizetype take = std::min(fits, text.size() - done);
            pieces.body().chars(text, done, take, wide);
            done += take;
        }
    }
    pieces.flush();

    BiffBody index;
    index.u16(unsigned(perBucket));
    for (const auto &[position, offset] : buckets) {
        index.u32(position);
        index.u16(offset);
        index.u16(0);
    }
    stream.append(index.record(BiffRecord::ExtSst));
}
