// The cell-format part of a sheet's stored view settings:
//   qint32 N distinct formats (nothing more when 0); per format, ascending by cellFormatHash:
//   QFont, qint32 alignment, QColor background, QColor foreground; then quint32 count and
//   (quint32 cell key, quint32 hash) pairs in descending cell-key order.
// Cells with equal formats share one record after reading.
// The blob's writer sets the stream version.

#include "views/sheet/models/BaseTableModel.h"

#include <QDataStream>

#include <algorithm>
#include <map>

void CBaseTableModel::writeCellFormats(QDataStream &stream) const {
    std::map<quint32, CellFormat> distinct;
    for (const CellFormat &format : m_cellFormats)
        distinct.emplace(cellFormatHash(format), format);
    stream << qint32(distinct.size());
    if (distinct.empty())
        return;
    for (const auto &[hash, format] : distinct)
        stream << format.font() << qint32(format.alignment()) << format.background() << format.foreground();
    stream << quint32(m_cellFormats.size());
    for (auto it = m_cellFormats.constEnd(); it != m_cellFormats.constBegin();) {
        --it;
        stream << it.key() << cellFormatHash(it.value());
    }
}

void CBaseTableModel::readCellFormats(QDataStream &stream) {
    m_cellFormats.clear();
    qint32 count = 0;
    stream >> count;
    if (count <= 0 || stream.status() != QDataStream::Ok)
        return;
    QHash<quint32, CellFormat> byHash;
    QList<CellFormat> inOrder;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QFont font;
        qint32 alignment = 0;
        QColor background, foreground;
        stream >> font >> alignment >> background >> foreground;
        if (stream.status() != QDataStream::Ok)
            return;
        CellFormat format;
        format.setFont(font);
        format.setAlignment(alignment | Qt::AlignVCenter);
        format.setBackground(background);
        format.setForeground(foreground);
        byHash.insert(cellFormatHash(format), format);
        inOrder << format;
    }
    quint32 cells = 0;
    stream >> cells;
    QMap<quint32, quint32> hashByCell;
    for (quint32 i = 0; i < cells; ++i) {
        quint32 key = 0, hash = 0;
        stream >> key >> hash;
        if (stream.status() != QDataStream::Ok) {
            hashByCell.clear();
            break;
        }
        hashByCell.insert(key, hash);
    }
    // The formats were written in ascending order of the hashes the cells refer to. A font whose
    // stream form reads back with other properties (another library version) hashes differently:
    // such a cell takes the format at its hash's place in that order.
    QList<quint32> written = hashByCell.values();
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    const bool byPlace = written.size() == inOrder.size();
    for (auto it = hashByCell.cbegin(); it != hashByCell.cend(); ++it) {
        const auto format = byHash.constFind(it.value());
        if (format != byHash.cend())
            m_cellFormats.insert(it.key(), *format);  // shares the record
        else if (byPlace)
            m_cellFormats.insert(it.key(), inOrder[std::lower_bound(written.cbegin(), written.cend(), it.value()) -
                                                   written.cbegin()]);
    }
}
