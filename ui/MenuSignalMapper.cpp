#include "ui/MenuSignalMapper.h"

CMenuSignalMapper::CMenuSignalMapper() {
    connect(&m_mapper, &QSignalMapper::mappedObject, this, &CMenuSignalMapper::onAction);
}

void CMenuSignalMapper::registerAction(const QString &commandId, QObject *action) {
    if (!action || commandId.isEmpty() || m_ids.contains(commandId))
        return;
    // By signature: the action may be any object with a triggered() signal.
    connect(action, SIGNAL(triggered()), &m_mapper, SLOT(map()), Qt::UniqueConnection);
    m_mapper.setMapping(action, action);
    connect(action, &QObject::destroyed, this, &CMenuSignalMapper::onSenderDestroyed);
    m_ids.insert(commandId, action);
    m_registrations.append(Registration(commandId, action));
}

QString CMenuSignalMapper::commandIdOf(QObject *action) const {
    if (!action)
        return QString();
    return m_ids.key(action);
}

QObject *CMenuSignalMapper::actionOf(const QString &commandId) const {
    return m_ids.value(commandId, nullptr);
}

void CMenuSignalMapper::onSenderDestroyed(QObject *action) {
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        if (it.value() == action)
            it = m_ids.erase(it);
        else
            ++it;
    }
    m_registrations.removeIf([action](const Registration &entry) { return entry.second == action; });
}
