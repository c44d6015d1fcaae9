#include "plugins/foreignimport/CompoundEntry.h"

#include "plugins/foreignimport/CompoundFile.h"

CompoundEntry::CompoundEntry(CompoundFile *file, const QString &name, int type, qint32 startSector, quint32 size)
    : m_file(file), m_name(name), m_type(type), m_startSector(startSector), m_size(size) {}

void CompoundEntry::AddChild(CompoundEntry *child) {
    if (child)
        m_children.push_back(child);
}

CompoundEntry *CompoundEntry::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[std::size_t(index)];
}

CVIStream *CompoundEntry::GetStream() {
    if (!m_stream) {
        if (!m_error.isEmpty())
            return &theNullStream;
        if (IsStorage())
            m_stream.emplace();
        else if (!m_file->buildStream(*this))
            return &theNullStream;
    }
    return &*m_stream;
}

CompoundEntry *CompoundEntry::Find(const QString &path) const { return find(QStringView(path)); }

CompoundEntry *CompoundEntry::find(QStringView path) const {
    const qsizetype slash = path.indexOf(u'/');
    const QStringView first = slash < 0 ? path : path.left(slash);
    for (CompoundEntry *child : m_children) {
        if (child->m_name != first)
            continue;
        if (slash < 0)
            return child;
        if (CompoundEntry *found = child->find(path.mid(slash + 1)))
            return found;
    }
    return nullptr;
}
