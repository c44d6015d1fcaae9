#pragma once
// CMenuSignalMapper: the one mapping between the main window's actions and their command ids.
// A triggered registered action is announced through onAction; the registration list, in
// registration order, is what the UI-state refresh walks. The first registration of an id wins;
// a destroyed action drops out.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSignalMapper>
#include <QString>

class CMenuSignalMapper : public QObject {
    Q_OBJECT

public:
    using Registration = QPair<QString, QObject *>;

    CMenuSignalMapper();

    // Ignores a null action, an empty id and an id already registered.
    void registerAction(const QString &commandId, QObject *action);
    // The id of the action; empty for a null or unknown action.
    QString commandIdOf(QObject *action) const;
    // The action of the id, or null.
    QObject *actionOf(const QString &commandId) const;
    // Every (id, action) pair in registration order.
    const QList<Registration> &registrations() const { return m_registrations; }

signals:
    void onAction(QObject *action);

private slots:
    void onSenderDestroyed(QObject *action);

private:
    QSignalMapper m_mapper;
    QList<Registration> m_registrations;  // registration order
    QHash<QString, QObject *> m_ids;      // command id -> action
};
