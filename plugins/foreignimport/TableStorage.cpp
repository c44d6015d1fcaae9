#include "plugins/foreignimport/TableStorage.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/VarMetaMap9.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

namespace {

CVIStream *openStream(CompoundEntry &storage, const QString &name) {
    CompoundEntry *entry = storage.Find(name);
    if (!entry || entry->IsStorage())
        return nullptr;
    CVIStream *stream = entry->GetStream();
    return stream && stream->IsOpen() ? stream : nullptr;
}

}  // namespace

bool CTableStorage::Open(CompoundEntry &root, const QString &storage, const QString &table, int version,
                         CVMPProtection &protection, int fixedItemSizeHint) {
    CompoundEntry *outer = root.Find(storage);
    if (!outer || !outer->IsStorage())
        return false;
    CompoundEntry *inner = outer->Find(table);
    if (!inner || !inner->IsStorage())
        return false;
    m_table = inner;
    CVIStream *varMeta = openStream(*inner, QStringLiteral("VarMeta"));
    CVIStream *varData = openStream(*inner, QStringLiteral("Var2Data"));
    CVIStream *fixedMeta = openStream(*inner, QStringLiteral("FixedMeta"));
    CVIStream *fixedData = openStream(*inner, QStringLiteral("FixedData"));
    if (!varMeta || !varData || !fixedMeta || !fixedData)
        return false;
    if (version == 9)
        m_meta = std::make_unique<CVVMetaMap9>();
    else
        m_meta = std::make_unique<CVVMetaMapVista>();
    if (!m_meta->Load(varMeta))
        return false;
    m_values = std::make_unique<CVVDataMap>(m_meta.get());
    if (!m_values->Load(varData, protection.GetVarDataDecrypter()))
        return false;
    if (!m_fixedMeta.Load(fixedMeta, fixedItemSizeHint))
        return false;
    return m_rows.Load(&m_fixedMeta, fixedData, protection.GetFixedDataDecrypter());
}

bool CTableStorage::OpenSecondMeta(int itemSizeHint) {
    CVIStream *stream = Stream(QStringLiteral("Fixed2Meta"));
    return stream && m_secondMeta.Load(stream, itemSizeHint, QStringLiteral("Fixed2Meta"));
}

CVIStream *CTableStorage::Stream(const QString &name) { return m_table ? openStream(*m_table, name) : nullptr; }
