// The link table ("TBkndCons") of both formats: the links between the tasks read before, or, in
// an inserted project, the relations to keep for the master project.

#include "plugins/foreignimport/MppReader.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/RecordsNotRead.h"
#include "plugins/foreignimport/ValueBytes.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/ExternalRelations.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Tasks.h"

namespace {

CVIStream *tableStream(CompoundEntry &table, const QString &name) {
    CompoundEntry *entry = table.Find(name);
    if (!entry || entry->IsStorage())
        return nullptr;
    CVIStream *stream = entry->GetStream();
    return stream && stream->IsOpen() ? stream : nullptr;
}

}  // namespace

bool CMppReader::ReadConstraintsMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                     CExtProjManager &node) {
    return readLinks(project, protection, root, node, QStringLiteral("   19"));
}

bool CMppReader::ReadConstraintsMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                      CExtProjManager &node) {
    return readLinks(project, protection, root, node, QStringLiteral("   112"));
}

bool CMppReader::readLinks(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                           CExtProjManager &node, const QString &storage) {
    if (!node.IsValid())
        return false;
    CExtProjManager *resolved = node.ResolveNode();
    if (!resolved || !resolved->IsValid())
        return false;
    const QString tableName = QStringLiteral("TBkndCons");
    CompoundEntry *outer = root.Find(storage);
    CompoundEntry *table = outer && outer->IsStorage() ? outer->Find(tableName) : nullptr;
    if (!table || !table->IsStorage())
        return false;
    CVIStream *metaStream = tableStream(*table, QStringLiteral("FixedMeta"));
    CVIStream *dataStream = tableStream(*table, QStringLiteral("FixedData"));
    CVFMetaStreams meta;
    CVFDataStreams data;
    if (!metaStream || !meta.Load(metaStream, 10) || !dataStream ||
        !data.Load(&meta, dataStream, protection.GetFixedDataDecrypter()))
        return false;

    const int uidOffset = resolved->GetUniqueIdOffset(CExtProjManager::Null());
    FPM::CTasks &tasks = *project.GetTasks();
    FPM::CTaskDependencies &links = *tasks.GetDependencies();
    int missing = 0;
    RecordTally tally;
    for (int i = 0; i < meta.GetCount(); ++i) {
        CVIStream *item = meta.GetItem(i);
        if (!item->IsOpen())
            continue;
        m_position = {tableName, -1, QStringLiteral("fixed meta")};
        // A link row is marked by a zero first half-word; the 2007 to 2013 writers leave the
        // half-word after it as it was, so it tells nothing.
        const ValueBytes head(*item);
        if (head.u16(0) != 0)
            continue;
        ++tally.declared;
        const int row = data.FindOffset(head.s32(4));
        CVIStream *record = row < 0 ? nullptr : data.GetItem(row);
        // A record the stream does not hold is reported; one cut short refuses the file below.
        if (!record || !record->IsOpen()) {
            ++tally.missing;
            continue;
        }
        ++tally.read;
        m_position.field = QStringLiteral("link record");
        const ValueBytes link(*record);
        const int from = link.s32(4), to = link.s32(8);
        m_position.rowUniqueId = to;
        const qint16 type = link.s16(12), lagUnit = link.s16(14);
        const qint32 lag = link.s32(16);
        if (uidOffset != 0) {
            auto *relation = new FPM::CExternalRelation;
            relation->m_fromTaskUID = from;
            relation->m_toTaskUID = to;
            relation->m_linkedProjectUIDOffset = uidOffset;
            relation->m_linkType = type;
            relation->m_lagFormat = lagUnit;
            relation->m_lag = lag;
            project.GetExternalRelations()->Add(relation);
            continue;
        }
        if (from == to)
            continue;
        FPM::CTask *predecessor = tasks.GetItem(from);
        FPM::CTask *successor = tasks.GetItem(to);
        if (!predecessor || !successor) {
            ++missing;
            continue;
        }
        auto *dependency = new FPM::CTaskDependency;
        dependency->SetType(type);
        dependency->SetUID(int(links.GetCount()));
        dependency->SetFrom(predecessor);
        dependency->SetTo(successor);
        *dependency->GetDuration() = FPM::CDuration(int(lag), FPM::CTimeUnit(lagUnit), &project);
        links.Add(dependency);
        successor->GetRelations()->Add(dependency);
        predecessor->GetSuccessorTasks()->Add(dependency);
        successor->GetPredecessorTasks()->Add(dependency);
    }
    m_position = {};
    ReportRecordsNotRead(project, L"link records", tally);
    if (missing > 0)
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Skip(L"link to a missing task", missing);
    return true;
}
