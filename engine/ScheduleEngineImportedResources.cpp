// Resources added whole inside a bulk import (IBulkImport::addImportedResources): the rows that
// adding a resource writes, each with its final values, written one after another, and read into
// the model once at the end as a storage change is read back.

#include "engine/ScheduleEngine.h"

#include "commands/RateRows.h"
#include "model/ICalendar.h"
#include "model/ModelEnums.h"
#include "model/Project.h"
#include "model/RateGroupRates.h"
#include "model/ResourceRate.h"
#include "model/ResourceRateGroup.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <optional>
#include <stdexcept>

namespace {

QVariant idOrNull(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }

// The amount as an edit leaves it: a value equal to the one held makes no edit.
void editedAmount(double &held, const std::optional<double> &value) {
    if (value && !(held == *value))
        held = *value;
}

}  // namespace

std::vector<IResource *> CScheduleEngine::addImportedResources(const std::vector<ImportedResource> &resources,
                                                               int first) {
    if (!m_bulkImport)
        throw std::logic_error("CScheduleEngine::addImportedResources() outside a bulk import");
    auto *storage = dynamic_cast<CSqlStorage *>(m_storage);
    if (!storage)
        throw std::logic_error("CScheduleEngine::addImportedResources() without a database");
    if (first < 1)
        throw std::logic_error(tr("Invalid resource number!").toStdString());
    CProject &project = *m_project;
    for (std::size_t i = 0; i < resources.size(); ++i)
        if (project.GetResourceByNumber(first + int(i)))
            throw std::logic_error("Resource being added already exists!");
    const DBOID baseId = project.GetCalendarID();
    const ICalendar *base = project.GetCalendar(baseId);
    if (!base)
        throw std::logic_error("CScheduleEngine::addImportedResources() without the project calendar");
    if (resources.empty())
        return {};

    // A derived calendar takes every weekday from its base.
    WorkWeek week = *base->stdWeek();
    week.id = DBOID();
    DayCalendar fromBase;
    fromBase.useBase = true;
    for (int day = 1; day <= 7; ++day)
        week.setDayCalendar(day, fromBase);
    // The rate group and default rate a new resource starts with.
    const CResourceRateGroup freshGroup(nullptr, static_cast<IScheduleEngine *>(this), DBOID(), DBOID(), tr("A"));
    const CResourceRate freshRate = freshGroup.GetRates().DefaultRate;

    const int logFrom = storage->BulkWriteRange().second + 1;
    // The rows CCalendarRows writes for a calendar and its week, each statement prepared once.
    CSqlQueryPtr calendarRow = m_storage->GetQuery(
        QStringLiteral("INSERT INTO Calendars (Base_Calendar_ID, Name) VALUES (:Base_Calendar_ID, :Name);"));
    CSqlQueryPtr weekRow = m_storage->GetQuery(
        QStringLiteral("INSERT INTO Work_Weeks (Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) VALUES "
                       "(:Calendar_ID, :Name, :Time_Period_Start, :Time_Period_Finish);"));
    CSqlQueryPtr dayRow = m_storage->GetQuery(QStringLiteral(
        "INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (:Work_Week_ID, :Use_Base, :Day_Number);"));
    const QVariant weekStart = week.start.isValid() ? QVariant(week.start) : QVariant();
    const QVariant weekFinish = week.finish.isValid() ? QVariant(week.finish) : QVariant();
    CSqlQueryPtr resourceRow = m_storage->GetQuery(QStringLiteral(
        "INSERT INTO Resources (Resource_Number, Resource_Name, Resource_Initials, Resource_MaterialLabel, "
        "Resource_Email, Resource_Role, Resource_Department, Resource_JobTitle, Resource_Group, Resource_Code, "
        "Resource_Notes, Resource_Hyperlink, Resource_Address, Resource_SubAddress, Resource_Type, "
        "Resource_Accrue_Type, Max_Units, Calendar_ID, External_ID, External_Path) VALUES (:Number, :Name, "
        ":Initials, :MaterialLabel, :Email, :Role, :Department, :JobTitle, :Group, :Code, :Notes, :Hyperlink, "
        ":Address, :SubAddress, :Type, :Accrue, :MaxUnits, :Calendar, :ExternalID, :ExternalPath);"));
    CSqlQueryPtr groupRow = m_storage->GetQuery(QStringLiteral(
        "INSERT INTO Resource_Rate_Groups (Resource_ID, Rate_Group_Name, Default_Flag) VALUES (:Resource, :Name, "
        ":Default);"));
    int number = first;
    for (const ImportedResource &resource : resources) {
        // The order addResource writes them in, so that every row takes the identifier it took there.
        calendarRow->bindValue(QStringLiteral(":Base_Calendar_ID"), baseId.value());
        calendarRow->bindValue(QStringLiteral(":Name"), QString());
        calendarRow->execute();
        const DBOID calendar(int(calendarRow->lastInsertRowId()));
        weekRow->bindValue(QStringLiteral(":Calendar_ID"), calendar.value());
        weekRow->bindValue(QStringLiteral(":Name"), week.name);
        weekRow->bindValue(QStringLiteral(":Time_Period_Start"), weekStart);
        weekRow->bindValue(QStringLiteral(":Time_Period_Finish"), weekFinish);
        weekRow->execute();
        const int weekId = int(weekRow->lastInsertRowId());
        // Every day takes its base's hours: no shifts of its own.
        for (int day = 1; day <= 7; ++day) {
            dayRow->bindValue(QStringLiteral(":Work_Week_ID"), weekId);
            dayRow->bindValue(QStringLiteral(":Use_Base"), true);
            dayRow->bindValue(QStringLiteral(":Day_Number"), day);
            dayRow->execute();
        }
        const CResource::Fields &f = resource.fields;
        resourceRow->bindValue(QStringLiteral(":Number"), number++);
        resourceRow->bindValue(QStringLiteral(":Name"), f.name);
        resourceRow->bindValue(QStringLiteral(":Initials"), f.initials);
        resourceRow->bindValue(QStringLiteral(":MaterialLabel"), f.materialLabel);
        resourceRow->bindValue(QStringLiteral(":Email"), f.email);
        resourceRow->bindValue(QStringLiteral(":Role"), f.role);
        resourceRow->bindValue(QStringLiteral(":Department"), f.department);
        resourceRow->bindValue(QStringLiteral(":JobTitle"), f.jobTitle);
        resourceRow->bindValue(QStringLiteral(":Group"), f.group);
        resourceRow->bindValue(QStringLiteral(":Code"), f.code);
        resourceRow->bindValue(QStringLiteral(":Notes"), f.notes);
        resourceRow->bindValue(QStringLiteral(":Hyperlink"), f.hyperlink);
        resourceRow->bindValue(QStringLiteral(":Address"), f.hyperlinkAddress);
        resourceRow->bindValue(QStringLiteral(":SubAddress"), f.hyperlinkSubAddress);
        resourceRow->bindValue(QStringLiteral(":Type"), toStored(f.type));
        resourceRow->bindValue(QStringLiteral(":Accrue"), toStored(f.accrueAt));
        resourceRow->bindValue(QStringLiteral(":MaxUnits"), f.maxUnits);
        resourceRow->bindValue(QStringLiteral(":Calendar"), calendar.value());
        resourceRow->bindValue(QStringLiteral(":ExternalID"), idOrNull(f.externalId));
        resourceRow->bindValue(QStringLiteral(":ExternalPath"), f.externalPath);
        resourceRow->execute();
        const DBOID resourceId(int(resourceRow->lastInsertRowId()));
        groupRow->bindValue(QStringLiteral(":Resource"), resourceId.value());
        groupRow->bindValue(QStringLiteral(":Name"), freshGroup.GetName());
        groupRow->bindValue(QStringLiteral(":Default"), true);
        groupRow->execute();
        CResourceRate rate = freshRate;
        editedAmount(rate.StandardRate, resource.standardRate);
        editedAmount(rate.OvertimeRate, resource.overtimeRate);
        editedAmount(rate.CostPerUse, resource.costPerUse);
        kvt::commands::insertRateRow(m_storage, DBOID(int(groupRow->lastInsertRowId())), rate);
    }
    // The new rows into the model, as the storage's undo and redo read theirs.
    const ChangedTablesMap written = storage->GetChangedTables(TransactionID(logFrom, storage->BulkWriteRange().second));
    onDatabaseModified(written);
    std::vector<IResource *> added;
    added.reserve(resources.size());
    for (int i = 0; i < int(resources.size()); ++i)
        added.push_back(project.GetResourceByNumber(first + i));
    return added;
}
