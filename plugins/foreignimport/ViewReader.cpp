// The view definitions of both formats: the sheet tables (columns with widths, titles and
// alignments), the filters (name and flags, no conditions) and the groupings with their criteria.

#include "plugins/foreignimport/MppReader.h"

#include "plugins/foreignimport/FieldDescriptors.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/TableStorage.h"
#include "plugins/foreignimport/ValueBytes.h"
#include "plugins/foreignimport/model/Filters.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/ResourceGroups.h"
#include "plugins/foreignimport/model/TablesCollection.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The shortest fixed record of a definition: its id and name.
constexpr int ViewRecordSize = 110;
constexpr quint16 TaskKind = 0x0B40;
constexpr quint16 ResourceKind = 0x0C40;

QString viewStorage(int version) { return version == 9 ? QStringLiteral("   29") : QStringLiteral("   212"); }

// A text at an offset of the value, which must lie inside it.
std::wstring textAt(const ValueBytes &v, int at) {
    v.u16(at);
    return v.text(at);
}

// The value of a filter or grouping: the last type of the unbroken run from the first type (1 in
// format 9; 6 in format 12, where type 5 stands when 6 is absent).
CVIStream *definitionValue(CTableStorage &table, int id, int version) {
    const int first = version == 9 ? 1 : 6;
    int type = first;
    while (table.MetaMap().GetOffset(id, type) != -1)
        ++type;
    return table.Value(id, type - 1);
}

bool showInMenu(CVIStream *meta, bool always) {
    if (!meta->IsOpen() || (!always && meta->Size() <= 8))
        return false;
    return ValueBytes(*meta).u8(8) & 0x08;
}

}  // namespace

bool CMppReader::ReadTablesMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root) {
    return readTables(project, protection, root, 9);
}
bool CMppReader::ReadTablesMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root) {
    return readTables(project, protection, root, 12);
}
bool CMppReader::ReadFiltersMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root) {
    return readFilters(project, protection, root, 9);
}
bool CMppReader::ReadFiltersMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root) {
    return readFilters(project, protection, root, 12);
}
bool CMppReader::ReadGroupingsMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root) {
    return readGroupings(project, protection, root, 9);
}
bool CMppReader::ReadGroupingsMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root) {
    return readGroupings(project, protection, root, 12);
}

bool CMppReader::readTables(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root, int version) {
    const QString tableName = QStringLiteral("CTable");
    CTableStorage table;
    if (!table.Open(root, viewStorage(version), tableName, version, protection, version == 9 ? 9 : 0))
        return false;
    std::map<int, int> rows;
    BuildUniqueIdIndex(table.Rows(), rows, UniqueIdIndexKind::Rows);
    for (const auto &[key, index] : rows) {
        CVIStream *record = table.Rows().GetItem(index);
        if (!record->IsOpen() || record->Size() < ViewRecordSize || key < 0)
            continue;
        m_position = {tableName, key, QStringLiteral("fixed record")};
        const std::wstring name = ValueBytes(*record).text(4);
        CVIStream *stream = table.Value(key, version == 9 ? 2 : 8);
        if (!stream->IsOpen())
            stream = table.Value(key, version == 9 ? 1 : 6);
        if (!stream->IsOpen())
            continue;
        m_position.field = QStringLiteral("table definition");
        const ValueBytes v(*stream);
        // The kind is the high half of the first column's field; a missing locked first column
        // (0xFFFFFFFF) leaves it to the second.
        const quint16 kind = v.u16(10) == 0xFFFF ? v.u16(22) : v.u16(10);
        if (kind != TaskKind && kind != ResourceKind)
            continue;
        FPM::CTablesCollection &tables = kind == TaskKind ? *project.GetTaskTables() : *project.GetResourceTables();
        FPM::CTableObj *sheet = tables.GetItem(name);
        if (!sheet) {
            sheet = new FPM::CTableObj;
            sheet->SetTableType(kind == TaskKind ? FPM::CTableObj::eTaskTable : FPM::CTableObj::eResourceTable);
            tables.Add(sheet);
        }
        m_position.field = QStringLiteral("fixed meta");
        sheet->SetShowInMenu(showInMenu(table.Meta().GetItem(index), true));
        m_position.field = QStringLiteral("table definition");
        sheet->GetName() = name;
        sheet->ClearTableFields();
        sheet->SetUID(v.s32(0));
        // The stored count is one less than the columns, in 16 bits: 0xFFFF is none.
        const int columns = quint16(v.u16(4) + 1);
        sheet->SetRowHeight(v.u8(6));
        std::vector<int> titles;
        for (int k = 0; k < columns; ++k) {
            const int at = 8 + 12 * k;
            const quint32 field = v.u32(at);
            if (field == 0xFFFFFFFFu) {
                sheet->SetLockFirstColumn(false);
                continue;
            }
            v.u16(at + 10);
            if (!GetFieldDescriptor(field))
                continue;
            auto *column = new FPM::CTableField;
            column->SetField(field);
            column->SetWidth(v.u8(at + 4));
            column->SetAllignTitle(v.u16(at + 8) & 3);
            column->SetAllignData(v.u16(at + 10) & 3);
            titles.push_back(v.u16(at + 6));
            sheet->GetTableFields()->Add(column);
        }
        m_position.field = QStringLiteral("column title");
        for (int k = 0; k < int(titles.size()); ++k)
            if (titles[std::size_t(k)] != 0)
                sheet->GetTableFields()->GetAt(k)->GetTitle() = textAt(v, titles[std::size_t(k)]);
    }
    m_position = {};
    return true;
}

bool CMppReader::readFilters(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root, int version) {
    const QString tableName = QStringLiteral("CFilter");
    CTableStorage table;
    if (!table.Open(root, viewStorage(version), tableName, version, protection, 9))
        return false;
    std::map<int, int> rows;
    BuildUniqueIdIndex(table.Rows(), rows, UniqueIdIndexKind::FiltersAndGroupings);
    CVVMetaMap &ids = table.MetaMap();
    for (int d = 0; d < ids.GetUniqueIdCount(); ++d) {
        const int key = ids.GetUniqueId(d);
        const auto row = rows.find(key);
        if (row == rows.end() || key < 0)
            continue;
        CVIStream *record = table.Rows().GetItem(row->second);
        if (!record->IsOpen() || record->Size() < ViewRecordSize)
            continue;
        m_position = {tableName, key, QStringLiteral("fixed record")};
        std::wstring name = ValueBytes(*record).text(4);
        // The menu accelerator marks of a filter name are not part of it.
        name.erase(std::remove(name.begin(), name.end(), L'&'), name.end());
        auto filter = std::make_unique<FPM::CFilter>();
        filter->GetName() = name;
        m_position.field = QStringLiteral("fixed meta");
        filter->SetShowInMenu(showInMenu(table.Meta().GetItem(row->second), false));
        CVIStream *stream = definitionValue(table, key, version);
        if (stream->IsOpen()) {
            m_position.field = QStringLiteral("filter definition");
            const ValueBytes v(*stream);
            filter->SetShowRelatedSummaryRows(v.u32(0) & 1);
            const std::wstring kind = textAt(v, v.s32(16));
            filter->SetIsTaskFilter(QString::fromStdWString(kind).compare(QLatin1String("tasks"), Qt::CaseInsensitive) == 0);
        }
        project.GetFilters()->Add(filter.release());
    }
    m_position = {};
    return true;
}

bool CMppReader::readGroupings(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root, int version) {
    const QString tableName = QStringLiteral("CGrouping");
    CTableStorage table;
    if (!table.Open(root, viewStorage(version), tableName, version, protection, version == 9 ? 9 : 0))
        return false;
    std::map<int, int> rows;
    BuildUniqueIdIndex(table.Rows(), rows, UniqueIdIndexKind::FiltersAndGroupings);
    CVVMetaMap &ids = table.MetaMap();
    for (int d = 0; d < ids.GetUniqueIdCount(); ++d) {
        const int key = ids.GetUniqueId(d);
        const auto row = rows.find(key);
        if (row == rows.end() || key < 0)
            continue;
        CVIStream *record = table.Rows().GetItem(row->second);
        if (!record->IsOpen() || record->Size() < ViewRecordSize)
            continue;
        m_position = {tableName, key, QStringLiteral("fixed record")};
        const ValueBytes fixed(*record);
        auto group = std::make_unique<FPM::CGroup>();
        group->SetGroupUID(key);
        group->GetName() = fixed.text(4);
        group->SetTaskGroup(fixed.s16(108) == 0);
        m_position.field = QStringLiteral("fixed meta");
        group->SetShowInMenu(showInMenu(table.Meta().GetItem(row->second), false));
        CVIStream *stream = definitionValue(table, key, version);
        if (stream->IsOpen()) {
            m_position.field = QStringLiteral("grouping definition");
            const ValueBytes v(*stream);
            group->SetShowSummaryTasks(v.u8(4) & 1);
            const int stored = qint8(v.u8(6));
            group->SetGroupAssignments(v.u8(7) & 1);
            const int criteria = std::min(stored, std::max(0, (v.size() - 8) / 48));
            for (int k = 0; k < criteria; ++k) {
                const int at = 8 + 48 * k;
                const CFieldDescriptor *descriptor = GetFieldDescriptor(v.u32(at));
                if (!descriptor)
                    continue;
                auto *criterion = new FPM::CGroupCriterion;
                criterion->SetGroup(group.get());
                criterion->SetPattern(v.u8(at + 13) & 0x7F);
                criterion->SetCellColor(qint8(v.u8(at + 12)));
                criterion->SetGroupOn(FPM::CGroupCriterion::Index2GroupOn(v.s16(at + 14), descriptor->code));
                criterion->SetIsAscending(v.u8(at + 4) == 1);
                criterion->SetAssignment(v.u8(at + 5) == 1);
                group->GetGroupCriteria()->Add(criterion);
            }
        }
        project.GetResourceGroups()->Add(group.release());
    }
    m_position = {};
    return true;
}
