#pragma once
// CPageSetupOptions::_settings: the process-wide store of page setups, one hash from view
// identifier to record blob per open document. The document window loads it from the document
// property "psp" on open, writes it back whenever it saves its settings and removes it on close.
//
// "psp" blob (big-endian QDataStream at version Qt_4_8): the entry count (quint32), then per
// entry the view identifier (QUuid) and the record blob (QByteArray). A damaged blob gives an
// empty hash: every view prints with the defaults. GUI thread only.

#include "print/PageSetupOptions.h"
#include "storage/Singleton.h"

#include <QByteArray>
#include <QHash>
#include <QUuid>

#include <map>

class IDocument;

using PageSetupHash = QHash<QUuid, QByteArray>;

class CPageSetupOptions::_settings : public CKvtLongLiveSingleton<CPageSetupOptions::_settings> {
public:
    // Reads "psp" into the store, replacing the document's entry. False, with the store
    // unchanged, for a null document, one without configuration, or a missing, empty or
    // wrongly typed property.
    bool loadDocument(IDocument *document);
    // Writes the document's entry (when it has one) into "psp". False only for a null document
    // or one without configuration.
    bool saveDocument(IDocument *document);
    // The stored record of the view into options (untouched when there is none or it is damaged).
    bool find(IDocument *document, const QUuid &viewId, CPageSetupOptions &options);
    // Stores the view's record. With previousBlob and an undo stack the change is an undoable
    // "Page setup of ..." step. False for a null document, one without configuration or a null
    // view identifier.
    bool store(const CPageSetupOptions &options, IDocument *document, const QUuid &viewId,
               const QByteArray *previousBlob);
    // Forgets the document's entry.
    void removeDocument(IDocument *document);

    // The "psp" blob of a hash and its reader. readHash bounds the entry count by the bytes
    // present and answers an empty hash for anything damaged.
    static QByteArray writeHash(const PageSetupHash &hash);
    static PageSetupHash readHash(const QByteArray &blob);

private:
    friend class CKvtLongLiveSingleton<CPageSetupOptions::_settings>;
    _settings() = default;

    // Per open document, keyed by its address. A std::map: undo commands hold references to its
    // values, which neither a copy-on-write detach nor an insertion may move.
    std::map<IDocument *, PageSetupHash> m_documents;
};
