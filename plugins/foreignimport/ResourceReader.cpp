// The resource table of format-12 files: identity (with the pool's renumbering), type, rates and
// cost-rate tables, availabilities, totals, texts, hyperlink and the resource calendar.

#include "plugins/foreignimport/MppReader.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FieldDescriptors.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/HyperlinkValue.h"
#include "plugins/foreignimport/ResourceCustomFields.h"
#include "plugins/foreignimport/VarMetaMapVista.h"
#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/CustomFieldTables.h"
#include "plugins/foreignimport/IoStream.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MemoryStream.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/RecordsNotRead.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/TableStorage.h"
#include "plugins/foreignimport/ValueBytes.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Calendars.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resources.h"

#include <QtEndian>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr FPM::TTime ReferenceTime = 441676800;

// Where the two formats keep a resource's variable values.
struct Layout {
    int version;
    int name, initials, group, code, code2, email, phonetics, materialLabel, notes, oleObjects, poolLink, hyperlink,
        availability, rateTables, created, bookingType, windowsAccount, budgetWork, budgetCost;
    FPM::TTime ownRateDate; // effective date of the pay rate made from the resource's own rates
};
const Layout Format9 = {9, 1, 3, 4, 5, 9, 6, 7, 8, 124, 101, 102, 123, 142, 135, 143, -1, -1, -1, -1, 0};
const Layout Format12 = {12, 1, 2, 3, 10, -1, 35, 252, 299, 20, 87, 152, 136, 276, 61, -1, 699, 311, 753, 754,
                         ReferenceTime};

void setRate(const Layout &layout, FPM::CRate &rate, double amount, short unit) {
    if (layout.version == 9)
        rate.SetRateMPP9(amount, unit);
    else
        rate.SetRateMPP12(amount, unit);
}

FPM::CDuration work(double stored) {
    return FPM::CDuration(stored / 60000.0, FPM::CTimeUnit(FPM::CTimeUnit::eWorkHours), nullptr);
}

FPM::TTime stamp(qint32 tenths) { return ReferenceTime + FPM::TTime(tenths) * 6; }

int resourceType(int unitCode, quint32 secondMetaWord) {
    if (unitCode < 0)
        return FPM::CResource::eWork;
    if (secondMetaWord & 0x10)
        return 2;
    if ((unitCode >= 1 && unitCode <= 5) || unitCode == 7)
        return FPM::CResource::eWork;
    if (unitCode == 8)
        return FPM::CResource::eMaterial;
    return 4;
}

// Availability periods: n - 1 entries of 20 bytes from the base offset, as far as the value holds.
void readAvailabilities(FPM::CResource &resource, const ValueBytes &v) {
    const int n = v.s16(0);
    if (n == 0)
        return;
    resource.GetAvailabilities()->DeleteAvailabilities();
    const int base = v.s16(4);
    const int fits = base < 0 ? 0 : std::max(0, (v.size() - base) / 20);
    const int count = std::min(n - 1, fits);
    for (int k = 0; k < count; ++k) {
        auto *availability = new FPM::CAvailability;
        availability->SetAvailabilityUnit(v.real(base + 20 * k));
        availability->SetTimeStamp(stamp(v.s32(base + 20 * k + 16)));
        resource.GetAvailabilities()->Add(availability);
    }
}

void readCostRateTable(const Layout &layout, FPM::CCostRateTable &table, const ValueBytes &v) {
    table.DeletePayrates();
    const int count = std::min<int>(v.s16(0), std::max(0, (v.size() - 16) / 44));
    for (int j = 0; j < count; ++j) {
        const int at = 16 + 44 * j;
        auto *rate = new FPM::CPayRate;
        setRate(layout, *rate->GetStandardRate(), v.real(at), v.s16(at + 8));
        setRate(layout, *rate->GetOvertimeRate(), v.real(at + 16), v.s16(at + 24));
        rate->SetCostPerUse(v.real(at + 32) / 100.0);
        rate->SetEffectiveDate(stamp(v.s32(at + 40)));
        table.Add(rate);
    }
}

// The full fixed record is 188 bytes. Writers from 2013 on leave out the baseline work (at 68) and
// the baseline cost (at 148), 172 bytes in all: the fields after each gap move up by 8 bytes.
constexpr int FullRecord = 188;
constexpr int ShortRecord = 172;

bool isShortRecord(int size) { return size >= ShortRecord && size < FullRecord; }

// The same writers number the variable values of a format-9 resource two higher.
int fieldShift(int version, int recordSize) { return version == 9 && isShortRecord(recordSize) ? 2 : 0; }

// A fixed record of either length read at the offsets of the full one; the values the short one
// leaves out read as absent.
class ResourceRecord {
public:
    explicit ResourceRecord(const ValueBytes &bytes) : m_bytes(bytes), m_short(isShortRecord(bytes.size())) {}
    int fieldShift(int version) const { return ::fieldShift(version, m_bytes.size()); }
    qint16 s16(int at) const { return m_bytes.s16(at); }
    double real(int at) const {
        if (!m_short)
            return m_bytes.real(at);
        if (at == 68 || at == 148)
            return 0.0;
        return m_bytes.real(at - (at > 148 ? 16 : at > 68 ? 8 : 0));
    }

private:
    const ValueBytes &m_bytes;
    bool m_short;
};

// The fields of a fixed record longer than 16 bytes and the row's variable values.
void readFields(FPM::CProject &project, const Layout &l, FPM::CResource &r, CTableStorage &table, int key,
                const ResourceRecord &f, CMppReader::Position &at, const std::wstring &unassigned,
                ResourceCustomFieldSources *customFields) {
    const auto value = [&](int field, const wchar_t *name) -> std::unique_ptr<ValueBytes> {
        if (field < 0)
            return nullptr;
        CVIStream *stream = table.Value(key, field + f.fieldShift(l.version));
        if (!stream->IsOpen())
            return nullptr;
        at.field = QString::fromWCharArray(name);
        return std::make_unique<ValueBytes>(*stream);
    };
    const auto text = [&](int field, const wchar_t *name, std::wstring &target) {
        if (auto v = value(field, name))
            target = v->text(0);
    };
    at.field = QStringLiteral("fixed record");
    r.SetAccrueAt(f.s16(12) - 1);
    r.SetActualCost(f.real(132) / 100.0);
    r.SetActualOvertimeCost(f.real(172) / 100.0);
    *r.GetActualWork() = work(f.real(60));
    text(l.code, L"code", r.GetCode());
    r.SetCost(f.real(140) / 100.0);
    text(l.code2, L"code", r.GetCode());
    if (auto v = value(l.created, L"created")) {
        if (v->size() == 30 || v->size() == 40) {
            const int at = v->size() == 30 ? 24 : 32;
            r.SetCreated(FileDateValue(v->s16(at), v->s16(at + 2)));
        }
    }
    r.SetBaselineCost(f.real(148) / 100.0);
    if (auto v = value(l.budgetWork, L"budget work"))
        *r.GetBudgetWork() = work(v->real(0));
    if (auto v = value(l.budgetCost, L"budget cost"))
        r.SetBudgetCost(v->real(0) / 100.0);
    at.field = QStringLiteral("fixed record");
    r.SetCostPerUse(f.real(84) / 100.0);
    if (auto v = value(l.oleObjects, L"OLE objects"))
        r.SetOLEObjectsCount(float(v->size() / 12));
    text(l.email, L"e-mail address", r.GetEMailAddress());
    text(l.group, L"group", r.GetGroup());
    text(l.initials, L"initials", r.GetInitials());
    text(l.materialLabel, L"material label", r.GetMaterialLabel());
    if (auto v = value(l.notes, L"notes"))
        r.GetNotes() = v->narrowText();
    at.field = QStringLiteral("fixed record");
    r.SetMaxUnits(f.real(44) / 100.0);
    if (key == 0)
        r.GetName() = unassigned;
    else
        text(l.name, L"name", r.GetName());
    at.field = QStringLiteral("fixed record");
    r.SetOvertimeCost(f.real(164) / 100.0);
    setRate(l, *r.GetOvertimeRate(), f.real(36), f.s16(10));
    *r.GetOvertimeWork() = work(f.real(76));
    *r.GetActualOvertimeWork() = work(f.real(108));
    *r.GetRemainingOvertimeWork() = work(f.real(116));
    r.SetRemainingOvertimeCost(f.real(180) / 100.0);
    r.SetPeakUnits(f.real(124) / 100.0);
    text(l.phonetics, L"phonetics", r.GetPhonetics());
    if (auto v = value(l.bookingType, L"booking type"))
        r.GetBookingType() = v->s16(0);
    text(l.windowsAccount, L"Windows user account", r.GetWindowsUserAccount());
    at.field = QStringLiteral("fixed record");
    *r.GetRegularWork() = work(f.real(100));
    r.SetRemainingCost(f.real(156) / 100.0);
    *r.GetRemainingWork() = work(f.real(92));
    setRate(l, *r.GetStandardRate(), f.real(28), f.s16(8));

    if (auto v = value(l.availability, L"availabilities"))
        readAvailabilities(r, *v);
    for (int k = 0; k < 5; ++k) {
        FPM::CCostRateTable *rates = r.GetCostRateTables()->GetAt(k);
        if (auto v = value(l.rateTables + k, L"cost rate table")) {
            readCostRateTable(l, *rates, *v);
        } else if (k == 0) {
            // Without a stored table A, the resource's own rates make its only entry.
            rates->DeletePayrates();
            auto *rate = new FPM::CPayRate;
            *rate->GetStandardRate() = *r.GetStandardRate();
            *rate->GetOvertimeRate() = *r.GetOvertimeRate();
            rate->SetCostPerUse(r.GetCostPerUse());
            rate->SetEffectiveDate(l.ownRateDate);
            rates->Add(rate);
        }
    }
    at.field = QStringLiteral("fixed record");
    *r.GetWork() = work(f.real(52));
    *r.GetBaselineWork() = work(f.real(68));
    // Baselines 1 to 10: a cost and a work field each, their kind from the field descriptors.
    for (int n = 0; n < 10; ++n) {
        const int first = l.version == 9 ? 144 + 4 * n : 343 + 10 * n;
        const int second = l.version == 9 ? 145 + 4 * n : 342 + 10 * n;
        const quint32 firstId = l.version == 9 ? 0x0C400156 + 10 * n : 0x0C400000 + first;
        const quint32 secondId = l.version == 9 ? 0x0C400157 + 10 * n : 0x0C400000 + second;
        const std::pair<int, quint32> order[2] = {l.version == 9 ? std::make_pair(second, secondId) : std::make_pair(first, firstId),
                                                  l.version == 9 ? std::make_pair(first, firstId) : std::make_pair(second, secondId)};
        for (const auto &[field, id] : order) {
            const CFieldDescriptor *descriptor = GetFieldDescriptor(id);
            if (!descriptor || (descriptor->code != 1 && descriptor->code != 4))
                continue;
            if (auto v = value(field, L"baseline")) {
                if (descriptor->code == 1)
                    r.SetBaseLineCost(n, v->real(0) / 100.0);
                else
                    *r.GetBaselineWork(n) = work(v->real(0));
            }
        }
    }
    if (auto v = value(l.hyperlink, L"hyperlink"))
        readHyperlinkValue(r, *v);
    if (customFields)
        ReadResourceCustomFields(project, r, key, *customFields, at.field);
}

}  // namespace

bool CMppReader::ReadResourcesMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                   CExtProjManager &node) {
    return readResources(project, protection, root, node, false, 9);
}

bool CMppReader::ReadResourcesMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                    CExtProjManager &node) {
    return readResources(project, protection, root, node, false, 12);
}

bool CMppReader::readResources(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                               CExtProjManager &node, bool pool, int version) {
    if (!node.IsValid())
        return false;
    CExtProjManager *resolved = node.ResolveNode();
    if (!resolved || !resolved->IsValid())
        return false;
    const Layout &layout = version == 9 ? Format9 : Format12;
    const QString tableName = QStringLiteral("TBkndRsc");
    CTableStorage table;
    if (!table.Open(root, version == 9 ? QStringLiteral("   19") : QStringLiteral("   112"), tableName, version,
                    protection, 37)) {
        m_position = {tableName, -1, table.Error()};
        return false;
    }
    if (version == 12) {
        if (!table.OpenSecondMeta(49))
            return false;
        CVIStream *props = table.Stream(QStringLiteral("Props"));
        if (!props)
            return false;
        CVMStream window(props, 0, props->Size(), protection.GetPropsDecrypter());
        CVPropsMap names(&window, nullptr);
        if (names.Load(true))
            ReadCustomFieldNames(project, names);
    }
    // The custom-field definitions (criteria) of the project's property map and, in format 12, the
    // outline-code table that holds the value lists.
    CCustomFieldTables tables;
    m_position = {QStringLiteral("Props"), -1, QString()};
    tables.Load(root, version, protection, project, m_position.field);
    std::optional<ResourceCustomFieldSources> customFields;
    customFields.emplace(ResourceCustomFieldSources{version, table.Values(), tables.OutlineCodes(),
                                                    tables.Definitions(), tables.DefinitionsStream()});

    std::map<int, int> rows;
    BuildUniqueIdIndex(table.Rows(), rows, UniqueIdIndexKind::Rows);
    // Records the index names that the record stream does not hold, or holds cut short of the
    // length the table's other records have (blank rows of 8 or 16 bytes aside), are reported; so
    // are values cut at the next one.
    RecordTally tally;
    tally.declared = table.Meta().GetCount();
    tally.missing = std::max(0, tally.declared - int(rows.size()));
    tally.read = int(rows.size());
    {
        std::map<int, int> sizes;
        for (const auto &entry : rows)
            if (CVIStream *record = table.Rows().GetItem(entry.second); record->IsOpen() && record->Size() > 16)
                ++sizes[record->Size()];
        if (sizes.size() > 1) {
            const auto most = std::max_element(sizes.begin(), sizes.end(),
                                               [](const auto &a, const auto &b) { return a.second < b.second; });
            for (const auto &[size, count] : sizes)
                if (size < most->first && most->second > 1)
                    tally.missing += count;
        }
    }
    if (const int contradicting = table.Values().ContradictingLengths(); contradicting > 0)
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Skip(
                L"the part of a resource value whose length ran into the next value or past its stream", contradicting);

    // The calendar of each resource: the first calendar naming it, looked up once; and the
    // unique ids taken, for the calendars made for resources without one.
    FPM::CCalendars &calendars = *project.GetCalendars();
    std::map<int, FPM::CCalendar *> calendarOf;
    int nextCalendarUid = 0;
    for (FPM::CCalendar *calendar : calendars.GetVector()) {
        calendarOf.emplace(calendar->GetUIDResource(), calendar);
        nextCalendarUid = std::max(nextCalendarUid, calendar->GetUID() + 1);
    }

    const std::wstring unassigned = version == 9 && !node.IsRoot()
                                        ? L"Unassigned (" + project.GetProjectName() + L")"
                                        : std::wstring(L"Unassigned");
    FPM::CResources &resources = *project.GetResources();
    CExtProjManager &parent = node.GetParent();
    const bool poolLoaded = !pool && node.HasPool() && !node.GetPoolNode().IsPending();
    for (const auto &[key, index] : rows) {
        if (key < 0)
            continue;
        CVIStream *record = table.Rows().GetItem(index);
        if (!record->IsOpen())
            continue;
        m_position = {tableName, key, QStringLiteral("fixed record")};
        quint32 secondWord = 0;
        CVIStream *second = table.SecondMeta().GetItem(index);
        if (version == 12 && second->IsOpen() && second->Size() >= 12) {
            second->Seek(CVIStream::FromBegin, 8);
            *second >> secondWord;
        }
        long globalUid = -1;
        if (!pool) {
            CVIStream *link = table.Value(key, layout.poolLink + fieldShift(version, record->Size()));
            if (link->IsOpen()) {
                m_position.field = QStringLiteral("pool link");
                const ValueBytes linked(*link);
                const int stored = linked.s32(0);
                const int high = int(quint32(stored) & 0xFFFF0000u);
                CExtProjManager &target = node.GetChildByIndex(high);
                if (target.IsValid() && node.HasPool() && &target == &node.GetPoolNode() &&
                    target.GetUniqueIdOffset(CExtProjManager::Null()) == high && !target.IsPending()) {
                    CExtProjManager *r = target.ResolveNode();
                    const int mapped = r && r->IsValid()
                                           ? (stored & 0xFFFF) | r->GetUniqueIdOffset(target.GetParent())
                                           : -1;
                    node.SetResourceUidMapping(key, mapped);
                    globalUid = mapped;
                }
            }
        }
        if (globalUid < 0) {
            if (pool) {
                const bool fromParent = parent.IsValid() && &parent.GetPoolNode() == &node;
                globalUid = key + resolved->GetUniqueIdOffset(fromParent ? parent : CExtProjManager::Null());
            } else {
                globalUid = node.MapResourceUid(key);
            }
        }
        if (resources.GetItem(globalUid) || poolLoaded)
            continue;
        auto resource = std::make_unique<FPM::CResource>();
        resource->SetGlobalUID(globalUid);
        resource->SetType(FPM::CResource::eEmptyRow);
        const ValueBytes fixed(*record);
        if (fixed.size() <= 8)
            continue;  // a blank line of the table
        resource->SetUID(fixed.s32(4));
        CVIStream *meta = table.Meta().GetItem(index);
        if (meta->IsOpen() && meta->Size() >= 9) {
            const ValueBytes flags(*meta);
            if (flags.u8(0) & 0x02)
                continue;
            resource->SetOverallocated(flags.u8(8) & 0x20);
            if (flags.u8(8) & 0x10)
                resource->SetHasLinkedFields(true);
        }
        resource->SetType(resourceType(fixed.s16(8), secondWord));
        if (customFields)
            customFields->fieldShift = fieldShift(version, fixed.size());
        if (version == 9 || fixed.size() > 16)
            readFields(project, layout, *resource, table, key, ResourceRecord(fixed), m_position, unassigned,
                       customFields ? &*customFields : nullptr);
        // The resource's calendar, named after it. A format-9 resource without one gets a new
        // calendar under a unique id of its own.
        FPM::CCalendar *calendar = nullptr;
        if (const auto found = calendarOf.find(int(globalUid)); found != calendarOf.end())
            calendar = found->second;
        if (calendar && version == 12)
            calendar->GetName() = resource->GetName();
        if (!calendar && version == 9) {
            calendar = new FPM::CCalendar;
            calendar->SetUIDResource(int(globalUid));
            calendar->SetUID(nextCalendarUid++);
            calendars.Add(calendar);
            calendarOf.emplace(int(globalUid), calendar);
        }
        resource->SetCalendar(calendar);
        if (!resources.GetItem(globalUid))
            resources.Add(resource.release());
    }
    m_position = {};
    ReportRecordsNotRead(project, L"resource records", tally);
    return true;
}
