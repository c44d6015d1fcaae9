#pragma once
// CViewsDispatcher: the process-wide registry of the view kinds a user can choose (the view tool
// box, titles, undo texts, document links). Each kind is keyed by the identifier of its top-level
// view class (a group's identifier for a split view) and has a translated name, an icon and flags.

#include "storage/Singleton.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QUuid>

// Flags of a view kind: one tool-box section and the objects it shows.
enum EViewFlags {
    ViewShowsTasks = 1,
    ViewShowsResources = 2,
    ViewShowsUsage = 4,
    MainViewsSection = 32,
    MoreViewsSection = 64,
    FormsSection = 128,
    OtherViewsSection = 256,
};

class CViewsDispatcher : public CKvtLongLiveSingleton<CViewsDispatcher> {
    friend class CKvtLongLiveSingleton<CViewsDispatcher>;

public:
    // The translated name; empty for the null identifier and an unregistered one.
    QString getViewName(const QUuid &id) const;
    // The icon; a null icon for the null identifier and an unregistered one.
    QIcon getViewIcon(const QUuid &id) const;
    // The flags (EViewFlags); 0 for the null identifier and an unregistered one.
    int getViewFlags(const QUuid &id) const;
    // Whether the kind shows resources; the resource usage group counts as one.
    bool isResourceView(const QUuid &id) const;
    // Whether a resource pool may show the kind: the resource graph group and the resource sheet.
    bool isResourcePoolView(const QUuid &id) const;
    // Finds the kind whose translated name is exactly name; no for an empty name.
    bool findViewByName(const QString &name, QUuid &id) const;
    // The registered identifiers in registration order.
    const QList<QUuid> &viewIds() const { return m_order; }

    // Registers one of the known kinds; a null, unknown or already registered identifier and a
    // kind without a name are ignored (false).
    bool registerView(const QUuid &id);

private:
    struct Kind {
        QString name;  // translated
        QIcon icon;    // from the program's resources
        int flags = 0; // EViewFlags
    };

    CViewsDispatcher();

    QHash<QUuid, Kind> m_kinds;  // registered kinds by identifier
    QList<QUuid> m_order;        // identifiers in registration order
};
