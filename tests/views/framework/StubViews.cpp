#include "StubViews.h"

#include "ui/ViewIds.h"

#include <algorithm>

namespace kvt::test {

namespace {
struct GroupEntry {
    QUuid id;      // the group
    QUuid first;   // its left view
    QUuid second;  // its right view
};

const QList<GroupEntry> &groups() {
    static const QList<GroupEntry> list{
        {ViewId::ResourseGraphGroup, ViewId::ResourseGraphViewEx, ViewId::ResourceGraphTableView},
        {ViewId::GanttSheetViewGroup, ViewId::GanttSheetView, ViewId::GanttChartView},
        {ViewId::TaskUsageViewGroup, ViewId::TaskUsageView, ViewId::TaskUsageTimesView},
        {ViewId::ResourceUsageViewGroup, ViewId::ResourceUsageView, ViewId::ResourceUsageTimesView},
        {ViewId::MilestoneRollupGroup, ViewId::RollUpSheetView, ViewId::RollUpChartView},
        {ViewId::MilestoneDateRollupGroup, ViewId::DateRollUpSheetView, ViewId::DateRollUpChartView},
    };
    return list;
}

// The Gantt group pairs with itself, the usage groups and the roll-up groups.
QList<QUuid> partnersOf(const QUuid &id) {
    if (id != ViewId::GanttSheetViewGroup)
        return {id};
    return {ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup, ViewId::ResourceUsageViewGroup,
            ViewId::MilestoneRollupGroup, ViewId::MilestoneDateRollupGroup};
}
}  // namespace

void registerStubViews(CViewClassFactory &factory) {
    for (const ViewId::Entry &entry : ViewId::all) {
        const QUuid id = entry.id;
        const auto group = std::find_if(groups().begin(), groups().end(), [&](const GroupEntry &g) { return g.id == id; });
        if (group == groups().end()) {
            factory.registerView(id, CViewClassFactory::viewCreator<CStubView>(
                                         [id](CStubView &view, CViewClassFactory &) { view.id = id; }));
            continue;
        }
        const GroupEntry pair = *group;
        factory.registerView(id, CViewClassFactory::viewCreator<CStubGroup>([pair](CStubGroup &view, CViewClassFactory &f) {
            view.id = pair.id;
            view.first = pair.first;
            view.second = pair.second;
            view.partners = partnersOf(pair.id);
            view.createSubViews(f.mainFrame(), f.document());
        }));
    }
}

std::shared_ptr<CStubGroup> createStubGroup(const QUuid &id, IMainFrame *frame, IDocument *document) {
    registerStubViews(CViewClassFactory::registry());
    CViewClassFactory factory(frame, document);
    return std::dynamic_pointer_cast<CStubGroup>(factory.createView(id));
}

}  // namespace kvt::test
