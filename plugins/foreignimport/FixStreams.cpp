#include "plugins/foreignimport/FixStreams.h"

CVIStream *CVFixStreams::GetItem(int index) {
    if (index < 0 || index >= GetCount())
        return &theNullStream;
    CVMStream &item = m_items[std::size_t(index)];
    item.Seek(CVIStream::FromBegin, 0);
    return &item;
}

bool CVFixStreams::fail(const QString &reason) {
    m_items.clear();
    m_error = reason;
    return false;
}
