#include "plugins/foreignimport/FixedDataStreams.h"

#include "plugins/foreignimport/FixedMetaStreams.h"

#include <QCoreApplication>

#include <algorithm>

bool CVFDataStreams::Load(CVFMetaStreams *meta, CVIStream *data, CVMPDecrypter *decrypter, const QString &name) {
    m_items.clear();
    m_starts.clear();
    m_error.clear();
    if (!data || !data->IsOpen())
        return fail(QCoreApplication::translate("CVFDataStreams", "The table stream \"%1\" is missing.").arg(name));
    const int size = data->Size();
    std::vector<std::pair<int, int>> starts; // (offset, row) in meta order
    for (int i = 0; meta && i < meta->GetCount(); ++i) {
        CVIStream *item = meta->GetItem(i);
        if (item->Size() < 8)
            return fail(QCoreApplication::translate("CVFDataStreams", "A record of \"%1\" is shorter than 8 bytes.")
                            .arg(name));
        int unused = 0, offset = 0;
        *item >> unused >> offset;
        if (offset < 0 || offset > size)
            continue;
        starts.emplace_back(offset, int(starts.size()));
    }
    // Each row reaches to the next higher start; rows that repeat a start stay empty.
    m_items.resize(starts.size());
    std::stable_sort(starts.begin(), starts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const auto [offset, row] = starts[k];
        if (k > 0 && starts[k - 1].first == offset) {
            m_items[std::size_t(row)] = CVMStream(data, offset, 0, decrypter);
            continue;
        }
        std::size_t next = k + 1;
        while (next < starts.size() && starts[next].first == offset)
            ++next;
        const int end = next < starts.size() ? starts[next].first : size;
        m_items[std::size_t(row)] = CVMStream(data, offset, end - offset, decrypter);
        m_starts.emplace_back(offset, row);
    }
    return true;
}

int CVFDataStreams::FindOffset(int offset) const {
    const auto found = std::lower_bound(m_starts.begin(), m_starts.end(), offset,
                                        [](const std::pair<int, int> &start, int value) { return start.first < value; });
    return found != m_starts.end() && found->first == offset ? found->second : -1;
}
