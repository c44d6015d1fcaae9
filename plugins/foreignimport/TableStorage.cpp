/*
 * Opens one table of a compound file and loads its streams into the maps and row sets that the
 * table readers query. Open must succeed before the values and rows are used, since it creates the
 * maps behind them. Loading runs in dependency order: the metadata describes where the data lies,
 * so it is loaded before the data it cuts. The second set of fixed streams is optional and is
 * loaded on request from the same table storage.
 */
#include "plugins/foreignimport/TableStorage.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/VarMetaMap9.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

#include <utility>

namespace {

// Gives null alike for a missing entry, a storage of that name and a stream that is not open, so
// callers need a single test.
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
    m_error.clear();
    const auto fail = [this](const QString &reason) {
        m_error = reason;
        return false;
    };
    CompoundEntry *outer = root.Find(storage);
    if (!outer || !outer->IsStorage())
        return fail(QStringLiteral("the storage \"%1\" is missing").arg(storage));
    CompoundEntry *inner = outer->Find(table);
    if (!inner || !inner->IsStorage())
        return fail(QStringLiteral("the table \"%1\" is missing").arg(table));
    // Kept for Stream(), which looks up further streams of this table later.
    m_table = inner;
    CVIStream *varMeta = openStream(*inner, QStringLiteral("VarMeta"));
    CVIStream *varData = openStream(*inner, QStringLiteral("Var2Data"));
    CVIStream *fixedMeta = openStream(*inner, QStringLiteral("FixedMeta"));
    CVIStream *fixedData = openStream(*inner, QStringLiteral("FixedData"));
    // All four are checked before any is loaded; the error names the first one missing in this
    // order.
    for (const auto &[stream, name] : {std::pair(varMeta, "VarMeta"), std::pair(varData, "Var2Data"),
                                       std::pair(fixedMeta, "FixedMeta"), std::pair(fixedData, "FixedData")})
        if (!stream)
            return fail(QStringLiteral("the stream \"%1\" of the table is missing").arg(QLatin1String(name)));
    if (version == 9)
        m_meta = std::make_unique<CVVMetaMap9>();
    else
        m_meta = std::make_unique<CVVMetaMapVista>();
    if (!m_meta->Load(varMeta))
        return fail(m_meta->Error());
    // The data map works through a plain pointer to the metadata, so m_meta must already be loaded
    // here and must outlive m_values.
    m_values = std::make_unique<CVVDataMap>(m_meta.get());
    if (!m_values->Load(varData, protection.GetVarDataDecrypter()))
        return fail(QStringLiteral("the stream \"Var2Data\" cannot be read"));
    if (!m_fixedMeta.Load(fixedMeta, fixedItemSizeHint))
        return fail(m_fixedMeta.Error());
    // m_fixedMeta supplies the row boundaries and must be loaded first.
    if (!m_rows.Load(&m_fixedMeta, fixedData, protection.GetFixedDataDecrypter()))
        return fail(m_rows.Error());
    return true;
}

// Reports failure by its result alone and leaves m_error as it was, as does OpenSecondRows.
bool CTableStorage::OpenSecondMeta(int itemSizeHint) {
    CVIStream *stream = Stream(QStringLiteral("Fixed2Meta"));
    return stream && m_secondMeta.Load(stream, itemSizeHint, QStringLiteral("Fixed2Meta"));
}

// Loads m_secondMeta itself, with a hint of 0, so OpenSecondMeta need not be called before it.
bool CTableStorage::OpenSecondRows(CVMPDecrypter *decrypter) {
    CVIStream *meta = Stream(QStringLiteral("Fixed2Meta"));
    CVIStream *data = Stream(QStringLiteral("Fixed2Data"));
    return meta && data && m_secondMeta.Load(meta, 0, QStringLiteral("Fixed2Meta")) &&
           m_secondRows.Load(&m_secondMeta, data, decrypter, QStringLiteral("Fixed2Data"));
}

CVIStream *CTableStorage::Stream(const QString &name) { return m_table ? openStream(*m_table, name) : nullptr; }
