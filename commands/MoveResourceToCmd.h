#pragma once
// CMoveResourceToCmd: "Move Resource", the renumbering of one resource (Resources.Resource_Number).

#include "commands/MoveObjectToCmd.h"
#include "model/Resource.h"
#include "model/ResourcesContainer.h"

class CMoveResourceToCmd : public CMoveObjectToCmdBase2<CResourcesContainer, CResource> {
public:
    // The statement the command runs, %1 being the column.
    static QString sqlTemplate() { return QStringLiteral("UPDATE Resources SET %1 = :number WHERE (ID = :ID);"); }

    CMoveResourceToCmd(QObject *engine, ISqlStorage *storage, CResourcesContainer *resources, const DBOID &resource,
                       int oldNumber, int newNumber)
        : CMoveObjectToCmdBase2(engine, storage, resources, sqlTemplate(), QStringLiteral("Resource_Number"), resource,
                                oldNumber, newNumber) {}

protected:
    void updateObjectNumber(int number) override { renumber(number); }
};
