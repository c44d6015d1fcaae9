#pragma once
// One directory entry of a compound document: a storage, which holds other entries, or a stream.
// Entries belong to their CompoundFile; children are listed in the order the file's sibling tree
// gives them (pre-order, left before right). A stream's sectors are looked up the first time its
// stream is asked for; a stream whose sectors do not hold its size is refused with a reason.

#include "plugins/foreignimport/CompoundEntryStream.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class CompoundFile;

class CompoundEntry {
public:
    // Directory object types.
    enum Type { Free = 0, StorageType = 1, StreamType = 2, RootType = 5 };

    CompoundEntry(CompoundFile *file, const QString &name, int type, qint32 startSector, quint32 size);

    CompoundEntry(const CompoundEntry &) = delete;
    CompoundEntry &operator=(const CompoundEntry &) = delete;

    bool IsStorage() const { return m_type & 1; }
    // Appends a child; null is ignored.
    void AddChild(CompoundEntry *child);
    CompoundEntry *GetChild(int index) const;
    int GetChildCount() const { return int(m_children.size()); }
    // The declared size of a stream; 0 for a storage.
    quint32 GetSize() const { return IsStorage() ? 0 : m_size; }
    // The entry's stream: a stream over its sectors; a stream without source for a storage;
    // theNullStream (see Error()) when the stream's sectors cannot be found.
    CVIStream *GetStream();
    const QString &GetName() const { return m_name; }
    // The entry at a path of names separated by "/" below this one: each name is compared exactly
    // with the children in order, and a child whose name matches but that does not hold the rest
    // of the path gives way to the next one. Null when none does.
    CompoundEntry *Find(const QString &path) const;

    // The directory object type as stored.
    int Type() const { return m_type; }
    // Names from the root's child down to this entry, separated by "/"; the name alone for an
    // entry outside the tree.
    const QString &Path() const { return m_path.isEmpty() ? m_name : m_path; }
    // Why GetStream gave the null stream; empty otherwise.
    const QString &Error() const { return m_error; }

private:
    friend class CompoundFile;

    CompoundEntry *find(QStringView path) const;

    CompoundFile *m_file;                        // the owning container
    QString m_name;                              // at most 31 UTF-16 units
    QString m_path;                              // set for entries reachable from the root
    int m_type;                                  // directory object type
    qint32 m_startSector;                        // first sector or mini sector of a stream
    quint32 m_size;                              // declared stream size
    std::vector<CompoundEntry *> m_children;     // not owned
    std::optional<CompoundEntryStream> m_stream; // built on the first GetStream
    QString m_error;                             // why the stream was refused
};
