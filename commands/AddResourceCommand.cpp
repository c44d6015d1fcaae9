/*
 * Adds a resource with its rate groups and rates as one undoable step, and takes it out again.
 * apply frames both directions: it runs the row changes in a transaction, commits, updates the
 * objects and containers, and then notifies the engine. On insertion the identifiers travel from
 * the row helpers in WrittenGroup values to a function that insertRows returns, and apply calls
 * that function after the commit. The containers are searched by identifier, so the identifiers
 * must be set before the objects are filed.
 */
#include "commands/AddResourceCommand.h"

#include "commands/CommandSupport.h"
#include "commands/RateRows.h"
#include "model/Project.h"
#include "model/RateGroupRates.h"
#include "model/Resource.h"
#include "model/ResourceRateGroup.h"
#include "model/ResourceRateGroupContainer.h"
#include "model/ResourcesContainer.h"
#include "storage/SqlQuery.h"

#include <QMetaObject>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// A null bound to an ID column leaves the choice of identifier to the database; a valid one is
// written as it is, which lets a redo reuse it.
QVariant resourceIdOrNull(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }

// The identifiers the database gave, kept until the transaction has committed.
struct WrittenGroup {
    DBOID id;
    // A copy of the group's rates whose ID fields are filled in while the rows are written; the
    // group itself stays unchanged meanwhile.
    RateGroupRates rates;
};

DBOID insertResourceRow(ISqlStorage *storage, const CResource &resource) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral(
        "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Initials, Resource_MaterialLabel, "
        "Resource_Group, Resource_Code, Resource_Notes, Resource_Hyperlink, Resource_Address, Resource_SubAddress, "
        "Resource_Type, Resource_Accrue_Type, Max_Units, Calendar_ID, External_ID, External_Path) VALUES (:ID, "
        ":Resource_Number, :Resource_Name, :Resource_Initials, :Resource_MaterialLabel, :Resource_Group, "
        ":Resource_Code, :Resource_Notes, :Resource_Hyperlink, :Resource_Address, :Resource_SubAddress, "
        ":Resource_Type, :Resource_Accrue_Type, :Max_Units, :Calendar_ID, :External_ID, :External_Path);"));
    query->bindValue(QStringLiteral(":ID"), resourceIdOrNull(resource.GetID()));
    query->bindValue(QStringLiteral(":Resource_Number"), resource.GetNumber());
    query->bindValue(QStringLiteral(":Resource_Name"), resource.GetName());
    query->bindValue(QStringLiteral(":Resource_Initials"), resource.GetInitials());
    query->bindValue(QStringLiteral(":Resource_MaterialLabel"), resource.GetMaterialLabel());
    query->bindValue(QStringLiteral(":Resource_Group"), resource.GetGroup());
    query->bindValue(QStringLiteral(":Resource_Code"), resource.GetCode());
    query->bindValue(QStringLiteral(":Resource_Notes"), resource.GetNotes());
    query->bindValue(QStringLiteral(":Resource_Hyperlink"), resource.GetHyperlink());
    query->bindValue(QStringLiteral(":Resource_Address"), resource.GetHyperlinkAddress());
    query->bindValue(QStringLiteral(":Resource_SubAddress"), resource.GetHyperlinkSubAddress());
    query->bindValue(QStringLiteral(":Resource_Type"), toStored(resource.GetType()));
    query->bindValue(QStringLiteral(":Resource_Accrue_Type"), toStored(resource.GetAccrueAt()));
    query->bindValue(QStringLiteral(":Max_Units"), resource.GetMaxUnits());
    query->bindValue(QStringLiteral(":Calendar_ID"), resource.GetCalendarID().value());
    query->bindValue(QStringLiteral(":External_ID"), resourceIdOrNull(resource.GetExternalID()));
    query->bindValue(QStringLiteral(":External_Path"), resource.GetExternalPath());
    query->execute();
    // The last row id counts just when the ID was bound as null; on a redo the resource already
    // has its identifier and that one is returned.
    return isValid(resource.GetID()) ? resource.GetID() : DBOID(int(query->lastInsertRowId()));
}

// One group with its default rate and its dated rates.
WrittenGroup insertRateGroupRows(ISqlStorage *storage, const DBOID &resource, const CResourceRateGroup &group,
                                 bool isDefault) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral(
        "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (:ID, "
        ":Resource_ID, :Rate_Group_Name, :Default_Flag);"));
    query->bindValue(QStringLiteral(":ID"), resourceIdOrNull(group.GetID()));
    query->bindValue(QStringLiteral(":Resource_ID"), resource.value());
    query->bindValue(QStringLiteral(":Rate_Group_Name"), group.GetName());
    query->bindValue(QStringLiteral(":Default_Flag"), isDefault);
    query->execute();
    // The group's identifier must be taken before the rates are inserted, since each further
    // insert may change the last row id, and the rate rows refer to it.
    WrittenGroup written{isValid(group.GetID()) ? group.GetID() : DBOID(int(query->lastInsertRowId())),
                         group.GetRates()};
    written.rates.DefaultRate.ID = kvt::commands::insertRateRow(storage, written.id, written.rates.DefaultRate);
    // Iterates by reference, so that the new identifiers land in the copy that is returned.
    for (CResourceRate &rate : written.rates.DatedRates)
        rate.ID = kvt::commands::insertRateRow(storage, written.id, rate);
    return written;
}

}  // namespace

CBaseAddDeleteResourceCommand::CBaseAddDeleteResourceCommand(QObject *engine, ISqlStorage *storage,
                                                             CProject *project, CResource *resource,
                                                             QList<CResourceRateGroup *> rateGroups)
    : m_engine(engine), m_storage(storage), m_project(project), m_resource(resource),
      m_rateGroups(std::move(rateGroups)) {}

CBaseAddDeleteResourceCommand::~CBaseAddDeleteResourceCommand() {
    // The flag stays false when redo never ran or threw before the filing; the resource and its
    // groups are then freed here.
    if (m_everFiled)
        return;
    qDeleteAll(m_rateGroups);
    delete m_resource;
}

namespace {

// The object filed under the object's identifier, when it is another one: that one is filed now,
// the given one retires.
template <class T, class Container>
T *fileOnce(CProject &project, Container &container, T *object) {
    // Finding the object itself means that it is already filed, so it is neither added twice nor
    // retired.
    if (auto *held = dynamic_cast<T *>(container.findById(object->GetID()))) {
        if (held != object)
            project.retire(object);
        return held;
    }
    container.add(object);
    return object;
}

// Takes the object filed under the identifier out and retires it; returns it (or the given one
// when none is filed).
template <class T, class Container>
T *takeOutOnce(CProject &project, Container &container, T *object) {
    // Looked up before Remove, because afterwards the container could no longer tell which object
    // it held.
    auto *held = dynamic_cast<T *>(container.findById(object->GetID()));
    if (held)
        object = held;
    container.Remove(object->GetID());
    project.retire(object);
    return object;
}

}  // namespace

void CBaseAddDeleteResourceCommand::file() {
    m_resource = fileOnce(*m_project, m_project->resources(), m_resource);
    // The reference to the list's pointer lets a group found in the container replace the
    // command's own, so later steps work on the filed object.
    for (CResourceRateGroup *&group : m_rateGroups)
        group = fileOnce(*m_project, m_project->rateGroups(), group);
    m_everFiled = true;
}

void CBaseAddDeleteResourceCommand::takeOut() {
    m_resource = takeOutOnce(*m_project, m_project->resources(), m_resource);
    for (CResourceRateGroup *&group : m_rateGroups)
        group = takeOutOnce(*m_project, m_project->rateGroups(), group);
}

void CBaseAddDeleteResourceCommand::apply(bool insert) {
    if (!m_storage || !m_resource || !m_project)
        return;
    // Stays empty on a deletion; calling it then would throw, so it is called under insert alone.
    std::function<void()> takeIdentifiers;
    m_storage->BeginTransaction();
    try {
        if (insert)
            takeIdentifiers = insertRows();
        else
            deleteRows();
    } catch (...) {
        // Ends the transaction without committing and passes the exception on; neither the objects
        // nor the containers have been touched at this point.
        m_storage->EndTransaction(false, false);
        throw;
    }
    const ChangedTablesMap tables = m_storage->GetChangedTables(m_storage->EndTransaction(true, false));
    if (insert) {
        // Identifiers first, then filing: file looks each object up by the identifier set here.
        takeIdentifiers();
        file();
    } else {
        takeOut();
    }
    if (!m_engine)
        return;
    // Direct calls by name, made once the containers are up to date, so the receivers run before
    // redo or undo returns and see the new state.
    QMetaObject::invokeMethod(m_engine, "emitOnProjectModified", Qt::DirectConnection, Q_ARG(bool, false),
                              Q_ARG(ChangedTablesMap, tables));
    QMetaObject::invokeMethod(m_engine, insert ? "onResourceAdded" : "onResourceDeleted", Qt::DirectConnection,
                              Q_ARG(int, m_resource->GetNumber()));
}

std::function<void()> CBaseAddDeleteResourceCommand::insertRows() {
    // Without a group there would be no first one to serve as the default below. The throw happens
    // inside apply's try block, so the open transaction is ended.
    if (m_rateGroups.isEmpty())
        throw std::logic_error("Specify resource rate groups!");
    const DBOID resourceId = insertResourceRow(m_storage, *m_resource);
    std::vector<WrittenGroup> written;
    // written keeps the order of m_rateGroups, and the returned function pairs the two by index.
    for (qsizetype i = 0; i < m_rateGroups.size(); ++i)
        written.push_back(insertRateGroupRows(m_storage, resourceId, *m_rateGroups.at(i), i == 0));
    // resourceId and written are captured by value, as the function runs after insertRows has
    // returned. If the database gives the resource 7 and its two groups 12 and 13, both groups get
    // resource 7 and the default group becomes 12.
    return [this, resourceId, written] {
        m_resource->setID(resourceId);
        for (qsizetype i = 0; i < m_rateGroups.size(); ++i) {
            CResourceRateGroup *group = m_rateGroups.at(i);
            group->setID(written[std::size_t(i)].id);
            group->setResourceID(resourceId);
            CRateGroupRates(*group).Assign(written[std::size_t(i)].rates);
        }
        // Must follow the loop, which gives the first group its identifier.
        m_resource->setDefaultRateGroupID(m_rateGroups.first()->GetID());
    };
}

void CBaseAddDeleteResourceCommand::deleteRows() {
    // No rows are copied beforehand: a redo writes them again from the resource and groups that
    // the command still points to.
    CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("DELETE FROM Resources WHERE (ID = :ID)"));
    query->bindValue(QStringLiteral(":ID"), m_resource->GetID().value());
    query->execute();
}
