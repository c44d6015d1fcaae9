#include "views/sheet/table/ViewStateStream.h"

#include "ui/FindReplaceSettings.h"
#include "views/framework/ViewStream.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QDataStream>
#include <QIODevice>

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
    return blob;
}

void readViewState(const QByteArray &blob, const CViewStateParts &parts) {
    QDataStream stream(blob);
    setViewStreamVersion(stream);
    parts.hiddenObjects->clear();
    if (!more(stream))
        return;
    qint32 count = 0;
    stream >> count;
    // A key count beyond the data stops at its end.
    for (qint32 k = 0; k < count && more(stream); ++k) {
        qint32 key = 0;
        stream >> key;
        if (stream.status() != QDataStream::Ok)
            return;
        parts.hiddenObjects->insert(key);
    }
    if (!more(stream))
        return;
    stream >> *parts.find;
    if (parts.tableModel) {
        if (!more(stream))
            return;
        parts.tableModel->readCellFormats(stream);
        if (!more(stream))
            return;
        parts.tableModel->columns().readColumnFormats(stream);
    }
    if (parts.proxyModel && more(stream))
        parts.proxyModel->restoreProxyState(stream);
}
