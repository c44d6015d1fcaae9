#include "plugins/foreignimport/VarMetaMap.h"

#include "plugins/foreignimport/IoException.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

int CVVMetaMap::GetOffset(int uniqueId, int fieldType) const {
    const auto found = std::lower_bound(m_items.begin(), m_items.end(), std::pair(uniqueId, fieldType),
                                        [](const Item &item, const std::pair<int, int> &key) {
                                            return std::pair(item.uniqueId, item.fieldType) < key;
                                        });
    if (found == m_items.end() || found->uniqueId != uniqueId || found->fieldType != fieldType)
        return -1;
    return found->offset;
}

void CVVMetaMap::GetFieldTypes(int uniqueId, std::vector<int> &types) const {
    types.clear();
    auto at = std::lower_bound(m_items.begin(), m_items.end(), uniqueId,
                               [](const Item &item, int key) { return item.uniqueId < key; });
    for (; at != m_items.end() && at->uniqueId == uniqueId; ++at)
        types.push_back(at->fieldType);
}

void CVVMetaMap::RenumberFieldTypes(const std::function<int(int)> &renumber) {
    for (Item &item : m_items)
        item.fieldType = renumber(item.fieldType);
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item &a, const Item &b) {
        return std::pair(a.uniqueId, a.fieldType) < std::pair(b.uniqueId, b.fieldType);
    });
    m_items.erase(std::unique(m_items.begin(), m_items.end(),
                              [](const Item &a, const Item &b) {
                                  return a.uniqueId == b.uniqueId && a.fieldType == b.fieldType;
                              }),
                  m_items.end());
}

int CVVMetaMap::GetUniqueId(int index) const {
    if (index < 0 || index >= GetUniqueIdCount())
        return -1;
    return m_uniqueIds[std::size_t(index)];
}

bool CVVMetaMap::fail(const QString &reason) {
    m_error = reason;
    return false;
}

int CVVMetaMap::readHeader(CVIStream *stream, int itemSize) {
    m_items.clear();
    m_offsets.clear();
    m_uniqueIds.clear();
    m_error.clear();
    if (!stream || !stream->IsOpen()) {
        fail(QCoreApplication::translate("CVVMetaMap", "The table stream \"VarMeta\" is missing."));
        return -1;
    }
    stream->Seek(CVIStream::FromBegin, 0);
    unsigned int magic = 0;
    int unused = 0, count = 0;
    *stream >> magic >> unused >> count >> unused >> unused >> unused;
    if (magic != Magic) {
        fail(QCoreApplication::translate("CVVMetaMap", "The table stream \"VarMeta\" does not start with its magic number."));
        return -1;
    }
    if (count < 0 || qint64(count) * itemSize > qint64(stream->Size()) - 24) {
        fail(QCoreApplication::translate("CVVMetaMap", "The table stream \"VarMeta\" cannot hold its %1 items.").arg(count));
        return -1;
    }
    return count;
}

bool CVVMetaMap::loadItems(CVIStream *stream, int itemSize, const std::function<Item(const char *)> &decode) {
    const int count = readHeader(stream, itemSize);
    if (count < 0)
        return false;
    QByteArray bytes(qsizetype(count) * itemSize, Qt::Uninitialized);
    if (stream->Read(bytes.data(), int(bytes.size())) != bytes.size())
        throw CVIOException(CVIOException::ReadError, "CVIStream>>int");
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        items.push_back(decode(bytes.constData() + qsizetype(i) * itemSize));
    index(std::move(items));
    return true;
}

void CVVMetaMap::index(std::vector<Item> items) {
    m_offsets.reserve(items.size());
    for (const Item &item : items)
        m_offsets.push_back(item.offset);
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return std::pair(a.uniqueId, a.fieldType) < std::pair(b.uniqueId, b.fieldType);
    });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const Item &a, const Item &b) { return a.uniqueId == b.uniqueId && a.fieldType == b.fieldType; }),
                items.end());
    for (const Item &item : items)
        if (m_uniqueIds.empty() || m_uniqueIds.back() != item.uniqueId)
            m_uniqueIds.push_back(item.uniqueId);
    m_items = std::move(items);
}
