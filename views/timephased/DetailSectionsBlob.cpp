/*
 * Turns the list of detail kinds and shown flags into bytes and back. Both directions set the same
 * stream version before any data passes, as they must agree on the encoding. The reader checks the
 * size before it reserves memory and hands over its list only after a complete read.
 */
#include "views/timephased/DetailSectionsBlob.h"

#include "views/framework/ViewStream.h"

#include <QDataStream>
#include <QIODevice>

namespace {
// Two entries make a blob of 4 + 2 x 5 = 14 bytes.
constexpr qsizetype EntryBytes = 4 + 1;  // qint32 kind, bool shown
}

QByteArray writeDetailSections(const DetailSections &sections) {
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    out << qint32(sections.size());
    for (const auto &[kind, shown] : sections)
        out << qint32(kind) << shown;
    return blob;
}

bool readDetailSections(const QByteArray &blob, DetailSections &sections) {
    QDataStream in(blob);
    setViewStreamVersion(in);
    qint32 count = -1;
    in >> count;
    // The count must fit the bytes after it exactly: no allocation follows a damaged count.
    if (in.status() != QDataStream::Ok || count < 0 || qsizetype(count) * EntryBytes != blob.size() - 4)
        return false;
    DetailSections read;
    read.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        qint32 kind = 0;
        bool shown = false;
        in >> kind >> shown;
        read.emplace_back(int(kind), shown);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    sections = std::move(read);
    return true;
}
