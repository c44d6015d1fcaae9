// Resources added whole inside a bulk import (IBulkImport::addImportedResources): the rows that
// adding a resource writes, each with its final values, written table by table many rows to a
// statement (their reference checks run once over all of them), and read into the model once at
// the end as a storage change is read back.

#include "engine/ScheduleEngine.h"

#include "model/ICalendar.h"
#include "model/ModelEnums.h"
#include "model/Project.h"
#include "model/RateGroupRates.h"
#include "model/ResourceRate.h"
#include "model/ResourceRateGroup.h"
#include "storage/SqlBatchInsert.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <optional>
#include <stdexcept>

namespace {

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
    // Each row's reference checks run once over all the rows at the end instead of row by row
    // (those of a table a caller has set aside already stay with that caller).
    QStringList checkedAtEnd;
    for (const char *table : {"Work_Weeks", "Day_Calendars", "Resources", "Resource_Rate_Groups", "Resource_Rates"})
        if (!storage->ReferenceChecksSuspended(QLatin1String(table)))
            checkedAtEnd << QLatin1String(table);
    storage->SuspendReferenceChecks(checkedAtEnd);
    // The rows adding each resource writes (its calendar, week and seven days, the resource, its
    // rate group and default rate), with the values and identifiers adding them one by one gives
    // them, written table by table, many rows to a statement.
    using Value = CSqlBatchInsert::Value;
    const auto text = [](const QString &value) { return value.isNull() ? Value() : Value(value); };
    const auto flag = [](bool value) { return Value(value ? QStringLiteral("true") : QStringLiteral("false")); };
    const auto id = [](qint64 first, std::size_t i) { return Value(first + qint64(i)); };
    const std::size_t count = resources.size();

    CSqlBatchInsert calendarRows(m_storage, QStringLiteral("Calendars"), {QStringLiteral("Base_Calendar_ID"),
                                                                         QStringLiteral("Name")});
    for (std::size_t i = 0; i < count; ++i)
        calendarRows.add({qint64(baseId.value()), Value()});
    const qint64 firstCalendar = calendarRows.flush();

    const Value weekStart = week.start.isValid() ? Value(week.start.toString(QStringLiteral("yyyy-MM-dd"))) : Value();
    const Value weekFinish =
        week.finish.isValid() ? Value(week.finish.toString(QStringLiteral("yyyy-MM-dd"))) : Value();
    CSqlBatchInsert weekRows(m_storage, QStringLiteral("Work_Weeks"),
                             {QStringLiteral("Calendar_ID"), QStringLiteral("Name"), QStringLiteral("Time_Period_Start"),
                              QStringLiteral("Time_Period_Finish")});
    for (std::size_t i = 0; i < count; ++i)
        weekRows.add({id(firstCalendar, i), text(week.name), weekStart, weekFinish});
    const qint64 firstWeek = weekRows.flush();

    // Every day takes its base's hours: no shifts of its own.
    CSqlBatchInsert dayRows(m_storage, QStringLiteral("Day_Calendars"),
                            {QStringLiteral("Work_Week_ID"), QStringLiteral("Use_Base"), QStringLiteral("Day_Number")});
    for (std::size_t i = 0; i < count; ++i)
        for (int day = 1; day <= 7; ++day)
            dayRows.add({id(firstWeek, i), flag(true), qint64(day)});
    dayRows.flush();

    CSqlBatchInsert resourceRows(
        m_storage, QStringLiteral("Resources"),
        {QStringLiteral("Resource_Number"), QStringLiteral("Resource_Name"), QStringLiteral("Resource_Initials"),
         QStringLiteral("Resource_MaterialLabel"), QStringLiteral("Resource_Email"), QStringLiteral("Resource_Role"),
         QStringLiteral("Resource_Department"), QStringLiteral("Resource_JobTitle"), QStringLiteral("Resource_Group"),
         QStringLiteral("Resource_Code"), QStringLiteral("Resource_Notes"), QStringLiteral("Resource_Hyperlink"),
         QStringLiteral("Resource_Address"), QStringLiteral("Resource_SubAddress"), QStringLiteral("Resource_Type"),
         QStringLiteral("Resource_Accrue_Type"), QStringLiteral("Max_Units"), QStringLiteral("Calendar_ID"),
         QStringLiteral("External_ID"), QStringLiteral("External_Path")});
    for (std::size_t i = 0; i < count; ++i) {
        const CResource::Fields &f = resources[i].fields;
        resourceRows.add({qint64(first) + qint64(i), text(f.name), text(f.initials), text(f.materialLabel),
                          text(f.email), text(f.role), text(f.department), text(f.jobTitle), text(f.group),
                          text(f.code), text(f.notes), text(f.hyperlink), text(f.hyperlinkAddress),
                          text(f.hyperlinkSubAddress), qint64(toStored(f.type)), qint64(toStored(f.accrueAt)),
                          f.maxUnits, id(firstCalendar, i),
                          isValid(f.externalId) ? Value(qint64(f.externalId.value())) : Value(), text(f.externalPath)});
    }
    const qint64 firstResource = resourceRows.flush();

    CSqlBatchInsert groupRows(m_storage, QStringLiteral("Resource_Rate_Groups"),
                              {QStringLiteral("Resource_ID"), QStringLiteral("Rate_Group_Name"),
                               QStringLiteral("Default_Flag")});
    for (std::size_t i = 0; i < count; ++i)
        groupRows.add({id(firstResource, i), text(freshGroup.GetName()), flag(true)});
    const qint64 firstGroup = groupRows.flush();

    const auto dateText = [](const QDateTime &date) {
        return date.isValid() ? Value(date.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))) : Value();
    };
    CSqlBatchInsert rateRows(m_storage, QStringLiteral("Resource_Rates"),
                             {QStringLiteral("Group_ID"), QStringLiteral("Currency"), QStringLiteral("Standard_Rate"),
                              QStringLiteral("Overtime_Rate"), QStringLiteral("Cost_Per_Use"),
                              QStringLiteral("Start_Date"), QStringLiteral("Finish_Date"), QStringLiteral("Period")});
    for (std::size_t i = 0; i < count; ++i) {
        CResourceRate rate = freshRate;
        editedAmount(rate.StandardRate, resources[i].standardRate);
        editedAmount(rate.OvertimeRate, resources[i].overtimeRate);
        editedAmount(rate.CostPerUse, resources[i].costPerUse);
        rateRows.add({id(firstGroup, i), qint64(rate.Currency), rate.StandardRate, rate.OvertimeRate, rate.CostPerUse,
                      dateText(rate.StartDate), dateText(rate.FinishDate), qint64(rate.Period)});
    }
    rateRows.flush();
    storage->ResumeReferenceChecks(checkedAtEnd);
    // The new rows into the model, as the storage's undo and redo read theirs.
    const ChangedTablesMap written = storage->GetChangedTables(TransactionID(logFrom, storage->BulkWriteRange().second));
    onDatabaseModified(written);
    std::vector<IResource *> added;
    added.reserve(resources.size());
    for (int i = 0; i < int(resources.size()); ++i)
        added.push_back(project.GetResourceByNumber(first + i));
    return added;
}
