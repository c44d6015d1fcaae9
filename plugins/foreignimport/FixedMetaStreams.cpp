#include "plugins/foreignimport/FixedMetaStreams.h"

#include <QCoreApplication>

namespace {

QString metaTr(const char *text) { return QCoreApplication::translate("CVFMetaStreams", text); }

}  // namespace

bool CVFMetaStreams::Load(CVIStream *stream, int itemSizeHint, const QString &name) {
    m_items.clear();
    m_error.clear();
    m_itemSize = 0;
    if (!stream || !stream->IsOpen())
        return fail(metaTr("The table stream \"%1\" is missing.").arg(name));
    const qint64 size = stream->Size();
    stream->Seek(CVIStream::FromBegin, 0);
    unsigned int magic = 0;
    int unused = 0, count = 0;
    *stream >> magic >> unused >> count >> m_reserved;
    if (magic != Magic)
        return fail(metaTr("The table stream \"%1\" does not start with its magic number.").arg(name));
    if (count == 0)
        return true;
    if (count < 0)
        return fail(metaTr("The table stream \"%1\" gives a negative item count.").arg(name));
    const qint64 area = size - 16;
    const qint64 computed = area / count;
    qint64 itemSize = itemSizeHint > 0 ? itemSizeHint : computed;
    if (itemSizeHint > 0)
        while (itemSize < computed && area % itemSize != 0)
            ++itemSize;
    if (itemSize <= 0 || area % itemSize != 0)
        return fail(metaTr("The table stream \"%1\" holds no whole number of items.").arg(name));
    if (itemSize * count > area)
        return fail(metaTr("The items of the table stream \"%1\" pass its end.").arg(name));
    m_itemSize = int(itemSize);
    m_items.reserve(std::size_t(count));
    for (int j = 0; j < count; ++j)
        m_items.emplace_back(stream, 16 + j * m_itemSize, m_itemSize);
    return true;
}
