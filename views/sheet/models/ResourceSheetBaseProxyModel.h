#pragma once
// CResourceSheetBaseProxyModel: the proxy over a table of resource rows (the resource sheet, the
// assign-resources dialog): five filters and seven groupings. Rows without a resource (the empty
// entry rows) always show and always sort below the resources.
//
//   filter   0 all, 1 over-allocated (work resources whose maximum units are below their peak
//            units), 2 work, 3 material, 4 with notes
//   grouping 0 none (source order), 1 type, 2 group text, 3 standard rate, 4 overtime rate
//            (per hour of work, whatever unit they are kept in; material resources last), 5 cost per use, 6 base calendar of the resource's calendar

#include "views/sheet/models/BaseProxyModel.h"

class IResource;
class IResourceModel;

class CResourceSheetBaseProxyModel : public CBaseProxyModel {
public:
    static constexpr int FilterCount = 5, GroupingCount = 7;

    explicit CResourceSheetBaseProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    bool isFilterApplied() const override { return m_filter != 0; }
    bool isGroupApplied() const override { return m_grouping != 0; }

    int filter() const { return m_filter; }
    int grouping() const { return m_grouping; }
    IResourceModel *resourceModel() const { return m_resourceModel; }
    // The resource of a proxy row; null for an empty row or a row the proxy does not show.
    IResource *resourceAtProxyRow(int proxyRow) const;

protected:
    // Store the value only; the caller re-filters or re-sorts.
    void setFilterValue(int filter) { m_filter = filter; }
    void setGroupingValue(int grouping) { m_grouping = grouping; }

    bool filterAcceptsRow(int sourceRow, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // A rate of the resource's rate in force now, per hour of work (a material's price as it is).
    double comparableRate(const IResource *resource, double rate) const;

    int m_filter = 0;                            // 0-4
    int m_grouping = 0;                          // 0-6
    IResourceModel *m_resourceModel = nullptr;  // the source model's resource rows; null without
};
