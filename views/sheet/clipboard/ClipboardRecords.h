#pragma once
// The byte records of copied tasks and resources on the clipboard. Each record is framed by its
// tags: "task" <record> "/task", "resource" <record> "/resource"; a format's bytes are the framed
// records one after another, with no header and no count. A record is written with a QDataStream
// in the Qt 4.8 layout (big-endian qint32, 8-byte doubles, one-byte bools, QString as a 32-bit
// byte length and UTF-16 code units or 0xFFFFFFFF for a null string, QDateTime as date, time and
// time spec).
//
// The clipboard is outside input: another program may offer any bytes under our format names.
// The readers walk the bytes in order (start tag, record, end tag at the stream's position) and
// refuse the whole data on anything else: a missing or misplaced tag, a short or overlong field,
// an unknown enumeration value, bytes after the last record, more than kMaxClipboardRecords
// records, or a text longer than kMaxClipboardTextUnits code units.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Fields of a copied task, in the order of its record.
struct CTaskRecord {
    qint32 id = 0;                  // the task's identifier in the source document
    qint32 parentId = 0;            // its parent's identifier there
    qint32 number = 0;              // its task number there
    QString name;                   // name
    QString notes;                  // notes
    QString hyperlink;              // hyperlink text
    QString hyperlinkAddress;       // hyperlink address
    QString hyperlinkSubAddress;    // hyperlink sub-address
    qint32 taskType = 1;            // ETaskType
    qint32 constraintType = 2;      // ETaskConstraintType
    QDateTime constraintDate;       // wall clock, UTC time spec; invalid when none
    qint32 priority = 500;          // priority
    bool estimated = false;         // estimated flag
    bool milestone = false;         // milestone flag
    bool expanded = true;           // expanded flag
    bool rollup = false;            // roll-up flag
    qint32 durationFormat = 7;      // EDurationType of the duration's display
    qint32 fixedCostAccrual = 3;    // EAccrueAtType
    double fixedCost = 0;           // fixed cost
    qint32 durationSeconds = 0;     // duration in seconds

    bool operator==(const CTaskRecord &) const = default;
};

// Fields of a copied resource, in the order of its record.
struct CResourceRecord {
    QString name;                   // name
    QString initials;               // initials
    QString materialLabel;          // material label; null for a work resource
    QString email;                  // e-mail
    QString department;             // department
    QString role;                   // role
    QString jobTitle;               // job title
    QString group;                  // group
    QString code;                   // code
    QString notes;                  // notes
    QString hyperlink;              // hyperlink text
    QString hyperlinkAddress;       // hyperlink address
    QString hyperlinkSubAddress;    // hyperlink sub-address
    qint32 type = 1;                // EResourceType: 1 work, 2 material
    qint32 accrueAt = 3;            // EAccrueAtType
    double maxUnits = 1;            // maximum units; 0 for a material resource
    double standardRate = 0;        // standard rate
    double overtimeRate = 0;        // overtime rate; 0 for a material resource
    double costPerUse = 0;          // cost per use

    bool operator==(const CResourceRecord &) const = default;
};

inline constexpr int kMaxClipboardRecords = 100000;
inline constexpr qint64 kMaxClipboardTextUnits = 1 << 20;

// One record's bytes, without its tags.
QByteArray taskRecordBytes(const CTaskRecord &record);
QByteArray resourceRecordBytes(const CResourceRecord &record);

// The framed records one after another.
QByteArray taskRecordsBytes(const QList<CTaskRecord> &records);
QByteArray resourceRecordsBytes(const QList<CResourceRecord> &records);

// The records of a format's bytes, in order; nothing when the bytes are not exactly a sequence of
// well-formed framed records (empty bytes are an empty sequence).
std::optional<QList<CTaskRecord>> readTaskRecords(const QByteArray &bytes);
std::optional<QList<CResourceRecord>> readResourceRecords(const QByteArray &bytes);
