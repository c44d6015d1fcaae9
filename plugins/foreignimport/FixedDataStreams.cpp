#include "plugins/foreignimport/FixedDataStreams.h"

#include "plugins/foreignimport/FixedMetaStreams.h"

#include <QCoreApplication>

bool CVFDataStreams::Load(CVFMetaStreams *meta, CVIStream *data, CVMPDecrypter *decrypter, const QString &name) {
    m_items.clear();
    m_rowAt.clear();
    m_error.clear();
    if (!data || !data->IsOpen())
        return fail(QCoreApplication::translate("CVFDataStreams", "The table stream \"%1\" is missing.").arg(name));
    const int size = data->Size();
    std::vector<int> offsets;
    for (int i = 0; meta && i < meta->GetCount(); ++i) {
        CVIStream *item = meta->GetItem(i);
        if (item->Size() < 8)
            return fail(QCoreApplication::translate("CVFDataStreams", "A record of \"%1\" is shorter than 8 bytes.")
                            .arg(name));
        int unused = 0, offset = 0;
        *item >> unused >> offset;
        if (offset < 0 || offset > size)
            continue;
        m_rowAt.emplace(offset, int(offsets.size()));
        offsets.push_back(offset);
    }
    // Each row reaches to the next higher start; rows that repeat a start stay empty.
    m_items.reserve(offsets.size());
    for (int offset : offsets) {
        (void)offset;
        m_items.emplace_back();
    }
    for (auto it = m_rowAt.begin(); it != m_rowAt.end(); ++it) {
        const auto next = std::next(it);
        const int end = next == m_rowAt.end() ? size : next->first;
        m_items[std::size_t(it->second)] = CVMStream(data, it->first, end - it->first, decrypter);
    }
    for (std::size_t row = 0; row < offsets.size(); ++row)
        if (m_rowAt[offsets[row]] != int(row))
            m_items[row] = CVMStream(data, offsets[row], 0, decrypter);
    return true;
}

int CVFDataStreams::FindOffset(int offset) const {
    const auto found = m_rowAt.find(offset);
    return found == m_rowAt.end() ? -1 : found->second;
}
