/*
 * Packs a sheet's view state into one byte array and unpacks it again, section after section.
 * Absent sections leave no mark in the data, so the reader must be given the same parts as the
 * writer, and both must keep the same order. The reader fills the parts as it goes; a failure
 * midway keeps what was read before it.
 */
#include "views/sheet/table/ViewStateStream.h"

#include "ui/FindReplaceSettings.h"
#include "views/framework/ViewStream.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QSet>

#include <algorithm>

namespace {
// More data to read, and nothing damaged so far.
bool more(const QDataStream &stream) { return stream.status() == QDataStream::Ok && !stream.atEnd(); }
}  // namespace

QByteArray writeViewState(const CViewStateParts &parts) {
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    setViewStreamVersion(stream);
    QList<qint32> keys(parts.hiddenObjects->cbegin(), parts.hiddenObjects->cend());
    // QSet has no fixed order; sorting makes equal sets give equal bytes.
    std::sort(keys.begin(), keys.end());
    stream << qint32(keys.size());
    for (qint32 key : keys)
        stream << key;
    stream << *parts.find;
    if (parts.tableModel) {
        parts.tableModel->writeCellFormats(stream);
        parts.tableModel->columns().writeColumnFormats(stream);
    }
    if (parts.proxyModel)
        parts.proxyModel->saveProxyState(stream);
    if (parts.tableModel && parts.sizedColumns) {
        QList<qint32> types(parts.sizedColumns->cbegin(), parts.sizedColumns->cend());
        std::sort(types.begin(), types.end());
        stream << kSizedColumnsTag << qint32(types.size());
        for (qint32 type : types)
            stream << type;
    }
    return blob;
}

namespace {
// Section 6; false when it is missing or damaged (the set is then left as it was).
bool readSizedColumns(QDataStream &stream, QSet<qint32> &sized) {
    qint32 tag = 0, count = 0;
    stream >> tag;
    if (stream.status() != QDataStream::Ok || tag != kSizedColumnsTag)
        return false;
    // A count of 3, for example, needs 12 bytes left; the product is taken in 64 bits so that a
    // large count cannot overflow.
    stream >> count;
    // Each type takes four bytes: a count beyond the data is damage.
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 4 > stream.device()->bytesAvailable())
        return false;
    // Collected apart and moved over at the end, so damage in the middle does not reach the
    // caller's set.
    QSet<qint32> read;
    for (qint32 k = 0; k < count; ++k) {
        qint32 type = 0;
        stream >> type;
        read.insert(type);
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    sized = std::move(read);
    return true;
}
}  // namespace

bool readViewState(const QByteArray &blob, const CViewStateParts &parts) {
    QDataStream stream(blob);
    setViewStreamVersion(stream);
    // Emptied before the first check, so keys from before do not mix with those read.
    parts.hiddenObjects->clear();
    if (!more(stream))
        return false;
    qint32 count = 0;
    stream >> count;
    // A key count beyond the data stops at its end.
    for (qint32 k = 0; k < count && more(stream); ++k) {
        qint32 key = 0;
        stream >> key;
        if (stream.status() != QDataStream::Ok)
            return false;
        parts.hiddenObjects->insert(key);
    }
    if (!more(stream))
        return false;
    stream >> *parts.find;
    if (!parts.tableModel)
        return false;
    if (!more(stream))
        return false;
    parts.tableModel->readCellFormats(stream);
    if (!more(stream))
        return false;
    parts.tableModel->columns().readColumnFormats(stream);
    if (parts.proxyModel && more(stream))
        parts.proxyModel->restoreProxyState(stream);
    // False here says only that the sized columns were not read; the sections before them may have
    // been read in full.
    return parts.sizedColumns && more(stream) && readSizedColumns(stream, *parts.sizedColumns);
}
