#pragma once
// The questions the Shared Resources commands ask: the Share Resources dialog and a choice from
// a list. They go through an installable sink so that headless tests answer them.

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

class ISharedResourcesPrompts {
public:
    virtual ~ISharedResourcesPrompts() = default;
    // The Share Resources dialog; poolPath comes in and, with the two flags, goes out on accept.
    // False when the user cancelled (nothing written).
    virtual bool askShareResources(QWidget *parent, const QStringList &sharedFiles, QString &poolPath,
                                   bool &poolTakesPrecedence, bool &shareOwnResources) = 0;
    // One item of a fixed list, the first preselected; false when the user cancelled.
    virtual bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                         QString &item) = 0;
};

// Installs a sink (null restores the dialogs) and returns the one it replaces.
std::shared_ptr<ISharedResourcesPrompts> setSharedResourcesPrompts(std::shared_ptr<ISharedResourcesPrompts> prompts);
ISharedResourcesPrompts &sharedResourcesPrompts();
