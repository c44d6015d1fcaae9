/*
 * Builds a record from identity and dates, turning epoch seconds into UTC times; tag, bytes and
 * history start empty.
 */
#include "plugins/sharing/ProjectRecord.h"

namespace kvt::sharing {

ProjectRecord::ProjectRecord(const QString &id, const QString &name, qint64 created, qint64 updated)
    : m_id(id), m_name(name), m_created(QDateTime::fromSecsSinceEpoch(created, Qt::UTC)),
      m_updated(QDateTime::fromSecsSinceEpoch(updated, Qt::UTC))
{
}

}  // namespace kvt::sharing
