#pragma once
// What copied tasks hold beyond their own fields: the links between two copied tasks and the
// resources assigned to them. Copy and Cut put them on the clipboard beside the task records
// ("kvt/task-relations"), so that a pasted branch keeps them. Tasks are named by their record
// identifier (CTaskRecord::id); a resource by its identifier in the source document and its name,
// for a paste into another document.
//
// The bytes are outside input like the records: a QDataStream (Qt 6.0 layout) of the tag
// "kvt-task-relations", a version (1), the link count and links, the assignment count and
// assignments. Anything else, counts above kMaxClipboardRecords or texts above
// kMaxClipboardTextUnits refuse the whole data.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct CTaskRelations {
    struct Link {
        qint32 predecessor = 0;  // record identifiers
        qint32 successor = 0;
        qint32 type = 1;         // TaskLink's link type, 1 to 4
        qint32 lag = 0;          // working seconds; negative is a lead
        bool operator==(const Link &) const = default;
    };
    struct Assignment {
        qint32 task = 0;         // record identifier
        qint64 resourceId = 0;   // in the source document
        QString resourceName;
        double units = 1;
        QString notes;
        bool operator==(const Assignment &) const = default;
    };
    QList<Link> links;
    QList<Assignment> assignments;
    bool operator==(const CTaskRelations &) const = default;
};

inline constexpr char kTaskRelationsMimeType[] = "kvt/task-relations";

QByteArray taskRelationsBytes(const CTaskRelations &relations);
// The relations of the bytes; nothing when they are not exactly one well-formed block.
std::optional<CTaskRelations> readTaskRelations(const QByteArray &bytes);
