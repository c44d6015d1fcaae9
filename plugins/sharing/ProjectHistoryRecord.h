#pragma once

// ProjectHistoryRecord: one revision of a project on the sharing service.

#include <QDateTime>
#include <QString>

namespace kvt::sharing {

class ProjectHistoryRecord {
public:
    ProjectHistoryRecord() = default;
    // Dates are seconds since 1970 (UTC), all 64 bits of them.
    ProjectHistoryRecord(const QString &id, const QString &name, qint64 created, qint64 updated)
        : m_id(id), m_name(name), m_created(QDateTime::fromSecsSinceEpoch(created, Qt::UTC)),
          m_updated(QDateTime::fromSecsSinceEpoch(updated, Qt::UTC))
    {
    }

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QDateTime created() const { return m_created; }
    QDateTime updated() const { return m_updated; }

    friend bool operator==(const ProjectHistoryRecord &, const ProjectHistoryRecord &) = default;

private:
    QString m_id;
    QString m_name;
    QDateTime m_created;
    QDateTime m_updated;
};

}  // namespace kvt::sharing
