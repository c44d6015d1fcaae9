#pragma once
// CReplaceResourceMdl: the candidate list of the Replace Resource dialog. A row per resource of
// the replaced resource's type: its name (user data: its identifier), its units (editable; user
// data: the units as a number, 100 "%" for work, 1 for material) and its total cost.

#include "model/DBOID.h"
#include "model/ModelEnums.h"

#include <QStandardItemModel>

class IConfig;
class IModelColumnsTextData;
class IResource;

class CReplaceResourceMdl : public QStandardItemModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, UnitsColumn = 1, CostColumn = 2 };
    // The role holding a row's identifier (name column) and units (units column).
    static constexpr int ValueRole = Qt::UserRole + 1;

    // Header titles come from columnTitles (null: none).
    CReplaceResourceMdl(EResourceType replacedType, QObject *parent, const IModelColumnsTextData *columnTitles);
    ~CReplaceResourceMdl() override;

    // Adds a row for the resource when its type is the replaced one and the configuration is
    // given; whether it did.
    bool addResource(const IResource *resource, IConfig *config);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The units as the cell shows them: up to 6 significant digits, "%" for a work resource.
    QString unitsText(double units) const;

    EResourceType m_type;  // of the replaced resource
};
