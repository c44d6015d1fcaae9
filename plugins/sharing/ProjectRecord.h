#pragma once

// ProjectRecord: one project on the sharing service as the client knows it: its identity and
// dates from the project list, and what the last download and revision query brought.

#include "plugins/sharing/ProjectHistoryRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kvt::sharing {

class ProjectRecord {
public:
    ProjectRecord() = default;
    // Dates are seconds since 1970 (UTC), all 64 bits of them.
    ProjectRecord(const QString &id, const QString &name, qint64 created, qint64 updated);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    // Entity tag of the last download; empty until then.
    QString etag() const { return m_etag; }
    // Document bytes of the last download; empty until then.
    QByteArray data() const { return m_data; }
    QDateTime created() const { return m_created; }
    QDateTime updated() const { return m_updated; }
    QList<ProjectHistoryRecord> history() const { return m_history; }
    bool historyLoaded() const { return m_historyLoaded; }

    void setData(const QByteArray &data) { m_data = data; }
    void setData(const char *bytes, qsizetype size) { m_data = QByteArray(bytes, size); }
    void setEtag(const QString &etag) { m_etag = etag; }
    void clearHistory() { m_history.clear(); }
    void addHistory(const ProjectHistoryRecord &revision) { m_history.append(revision); }
    void setHistoryLoaded() { m_historyLoaded = true; }

    friend bool operator==(const ProjectRecord &, const ProjectRecord &) = default;

private:
    QString m_id;
    QString m_name;
    QString m_etag;
    QByteArray m_data;
    QDateTime m_created;
    QDateTime m_updated;
    QList<ProjectHistoryRecord> m_history;
    bool m_historyLoaded = false;
};

}  // namespace kvt::sharing
