/*
 * Keeps each document's page setups in memory as undecoded record blobs and moves them to and from
 * one configuration property. Loading replaces a document's whole hash, find decodes a single
 * record on demand, and store changes the hash directly or through an undo command. The property
 * itself is written by saveDocument alone, so a stored change lasts beyond the session only after
 * that call.
 */
#include "print/PageSetupStore.h"

#include "engine/IDocument.h"
#include "print/PageSetupOptionsUndoCmd.h"
#include "storage/IConfig.h"

#include <QDataStream>
#include <QIODevice>
#include <QUndoStack>
#include <QVariant>

namespace {
const QString kPropertyName = QStringLiteral("psp");

// The smallest entry: a QUuid (16 bytes) and the length of a null QByteArray (4 bytes).
constexpr qint64 kMinEntrySize = 20;

bool usable(IDocument *document) { return document && document->GetConfig(); }
}  // namespace

QByteArray CPageSetupOptions::_settings::writeHash(const PageSetupHash &hash) {
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << quint32(hash.size());
    // Reverse iteration order, as files written before did; readers do not depend on it.
    QList<PageSetupHash::const_iterator> entries;
    // The hash gives forward iterators only, so they are collected front to back in a list and
    // then written in reverse.
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        entries.prepend(it);
    for (const auto &it : entries)
        out << it.key() << it.value();
    return blob;
}

PageSetupHash CPageSetupOptions::_settings::readHash(const QByteArray &blob) {
    QDataStream in(blob);
    in.setVersion(QDataStream::Qt_4_8);
    quint32 count = 0;
    in >> count;
    // Checked before the loop, so a damaged count cannot drive it: a 44-byte blob has room for (44
    // - 4) / 20 = 2 entries, and a count of 3 is refused.
    if (in.status() != QDataStream::Ok || qint64(count) > (blob.size() - 4) / kMinEntrySize)
        return {};
    PageSetupHash hash;
    for (quint32 i = 0; i < count; ++i) {
        QUuid id;
        QByteArray record;
        in >> id >> record;
        if (in.status() != QDataStream::Ok)
            return {};
        // Should an identifier occur twice, the later record wins.
        hash.insert(id, record);
    }
    return hash;
}

bool CPageSetupOptions::_settings::loadDocument(IDocument *document) {
    if (!usable(document))
        return false;
    const QVariant value = document->GetConfig()->GetProperty(kPropertyName, QVariant());
    if (!value.isValid() || value.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray blob = value.toByteArray();
    if (blob.isEmpty())
        return false;
    // A non-empty but damaged blob still counts as loaded and leaves an empty hash. Assigning to
    // an existing entry keeps its address, so references to it stay valid.
    m_documents[document] = readHash(blob);
    return true;
}

bool CPageSetupOptions::_settings::saveDocument(IDocument *document) {
    if (!usable(document))
        return false;
    const auto it = m_documents.find(document);
    // A document without an entry keeps the property it already has, and the call still succeeds.
    if (it != m_documents.end())
        document->GetConfig()->SetProperty(kPropertyName, QVariant(writeHash(it->second)));
    return true;
}

bool CPageSetupOptions::_settings::find(IDocument *document, const QUuid &viewId, CPageSetupOptions &options) {
    if (!usable(document) || viewId.isNull())
        return false;
    const auto doc = m_documents.find(document);
    if (doc == m_documents.end())
        return false;
    const auto entry = doc->second.constFind(viewId);
    if (entry == doc->second.cend())
        return false;
    return options.fromByteArray(*entry);
}

bool CPageSetupOptions::_settings::store(const CPageSetupOptions &options, IDocument *document,
                                         const QUuid &viewId, const QByteArray *previousBlob) {
    if (!usable(document) || viewId.isNull())
        return false;
    // Creates an empty hash for a document seen for the first time; the reference may outlive this
    // call inside an undo command.
    PageSetupHash &hash = m_documents[document];
    QUndoStack *undoStack = document->GetUndoStack();
    if (previousBlob && undoStack) {
        // push takes ownership and calls redo at once, so the new record is in the hash on return
        // and a separate insert would be redundant.
        undoStack->push(new CPageSetupOptionsUndoCmd(viewId, *previousBlob, options.toByteArray(), hash));
        return true;
    }
    hash.insert(viewId, options.toByteArray());
    return true;
}

// Destroys the hash that undo commands may refer to, so none of them may run afterwards.
void CPageSetupOptions::_settings::removeDocument(IDocument *document) { m_documents.erase(document); }
