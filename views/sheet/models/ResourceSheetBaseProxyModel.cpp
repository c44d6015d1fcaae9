#include "views/sheet/models/ResourceSheetBaseProxyModel.h"

#include "commands/ResourceRateNow.h"
#include "commands/ShownRate.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "views/sheet/models/IResourceModel.h"

namespace {

bool isMaterial(const IResource *resource) { return resource->GetType() == EResourceType::Material; }

}  // namespace

CResourceSheetBaseProxyModel::CResourceSheetBaseProxyModel(QObject *parent) : CBaseProxyModel(parent) {}

void CResourceSheetBaseProxyModel::setSourceModel(QAbstractItemModel *model) {
    m_resourceModel = dynamic_cast<IResourceModel *>(model);
    CBaseProxyModel::setSourceModel(model);
}

IResource *CResourceSheetBaseProxyModel::resourceAtProxyRow(int proxyRow) const {
    if (!m_resourceModel || proxyRow < 0 || proxyRow >= rowCount())
        return nullptr;
    return m_resourceModel->resourceAtRow(proxyToSourceRow(proxyRow));
}

bool CResourceSheetBaseProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    if (!m_resourceModel)
        return true;
    const IResource *resource = m_resourceModel->resourceAtRow(sourceRow);
    if (!resource)
        return true;
    switch (m_filter) {
    case 1:
        return !isMaterial(resource) && resource->GetMaxUnits() < resource->GetPeakUnits();
    case 2:
        return resource->GetType() == EResourceType::Work;
    case 3:
        return isMaterial(resource);
    case 4:
        return !resource->GetNotes().isEmpty();
    default:
        return true;
    }
}

double CResourceSheetBaseProxyModel::comparableRate(const IResource *resource, double rate) const {
    if (isMaterial(resource))
        return rate;
    IDocument *doc = document();
    return hourlyRate(doc ? doc->GetConfig() : nullptr, rate, resourceRatePeriodNow(*resource));
}

bool CResourceSheetBaseProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    if (m_grouping == 0 || !m_resourceModel)
        return CBaseProxyModel::lessThan(left, right);
    const IResource *l = m_resourceModel->resourceAtRow(left.row());
    const IResource *r = m_resourceModel->resourceAtRow(right.row());
    if (!l)
        return false;
    if (!r)
        return true;
    switch (m_grouping) {
    case 1:
        return int(l->GetType()) < int(r->GetType());
    case 2:
        return l->GetGroup() < r->GetGroup();
    // Rates kept in different units compare per hour of work (a material's price as it stands).
    case 3:
        return comparableRate(l, l->GetStandardRate()) < comparableRate(r, r->GetStandardRate());
    case 4:
        if (isMaterial(l))
            return false;
        if (isMaterial(r))
            return true;
        return comparableRate(l, l->GetOvertimeRate()) < comparableRate(r, r->GetOvertimeRate());
    case 5:
        return l->GetCostPerUse() < r->GetCostPerUse();
    case 6: {
        IDocument *doc = document();
        IProject *project = doc && doc->GetScheduleEngine() ? doc->GetProject() : nullptr;
        if (!project)
            return CBaseProxyModel::lessThan(left, right);
        const ICalendar *lc = project->GetCalendar(l->GetCalendarID());
        const ICalendar *rc = project->GetCalendar(r->GetCalendarID());
        const qint64 lk = lc ? qint64(lc->baseCalendarID().value()) : 0;
        const qint64 rk = rc ? qint64(rc->baseCalendarID().value()) : 0;
        return lk < rk;
    }
    default:
        return false;
    }
}
