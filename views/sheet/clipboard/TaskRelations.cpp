#include "views/sheet/clipboard/TaskRelations.h"

#include "views/sheet/clipboard/ClipboardRecords.h"

#include <QDataStream>
#include <QIODevice>

namespace {

const char kTag[] = "kvt-task-relations";
constexpr qint32 kVersion = 1;

bool readText(QDataStream &in, QString &text) {
    in >> text;
    return in.status() == QDataStream::Ok && text.size() <= kMaxClipboardTextUnits;
}

}  // namespace

QByteArray taskRelationsBytes(const CTaskRelations &relations) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArray(kTag) << kVersion << qint32(relations.links.size());
    for (const CTaskRelations::Link &link : relations.links)
        out << link.predecessor << link.successor << link.type << link.lag;
    out << qint32(relations.assignments.size());
    for (const CTaskRelations::Assignment &assignment : relations.assignments)
        out << assignment.task << assignment.resourceId << assignment.resourceName << assignment.units
            << assignment.notes;
    return bytes;
}

std::optional<CTaskRelations> readTaskRelations(const QByteArray &bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray tag;
    qint32 version = 0;
    qint32 count = 0;
    in >> tag >> version >> count;
    if (in.status() != QDataStream::Ok || tag != kTag || version != kVersion || count < 0 ||
        count > kMaxClipboardRecords)
        return std::nullopt;
    CTaskRelations relations;
    for (qint32 i = 0; i < count; ++i) {
        CTaskRelations::Link link;
        in >> link.predecessor >> link.successor >> link.type >> link.lag;
        if (in.status() != QDataStream::Ok || link.type < 1 || link.type > 4)
            return std::nullopt;
        relations.links.append(link);
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > kMaxClipboardRecords)
        return std::nullopt;
    for (qint32 i = 0; i < count; ++i) {
        CTaskRelations::Assignment assignment;
        in >> assignment.task >> assignment.resourceId;
        if (!readText(in, assignment.resourceName))
            return std::nullopt;
        in >> assignment.units;
        if (!readText(in, assignment.notes) || !(assignment.units >= 0))
            return std::nullopt;
        relations.assignments.append(assignment);
    }
    if (!in.atEnd())
        return std::nullopt;
    return relations;
}
