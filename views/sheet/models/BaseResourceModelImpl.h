#pragma once
// CBaseResourceModelImpl: renders, edits and decorates resource cells for any model with resource
// rows: the field texts, the editor data, the column tool tips (the indicator cell's shows the
// notes) and the indicator strip (notes, hyperlink, pool resource). The resource may be null
// everywhere: an empty row gives empty texts and no indicator.

#include "fields/ColumnTypes.h"
#include "storage/Singleton.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QPixmap>

#include <memory>

class IModelColumnsTextData;
class IResource;
class QAbstractItemModel;

class CBaseResourceModelImpl : public virtual CBaseTableModelImpl {
public:
    // The three indicator pixmaps and the last composite built, shared by all resource models.
    class CIndicatorsHolder : public CKvtRefsSingleton<CIndicatorsHolder> {
    public:
        enum Flag { Notes = 2, Hyperlink = 4, PoolResource = 8 };
        static constexpr int Count = 3;
        CIndicatorsHolder();
        static QString path(int index);
        QPixmap pixmaps[Count];  // notes, hyperlink, pool resource
        int maxHeight = 0;
        int lastFlags = 0;
        QPixmap lastComposite;
    };

    CBaseResourceModelImpl();
    ~CBaseResourceModelImpl() override;
    CBaseResourceModelImpl(const CBaseResourceModelImpl &) = delete;
    CBaseResourceModelImpl &operator=(const CBaseResourceModelImpl &) = delete;

    QString getResourceFieldText(IResource *resource, e_ColumnType type) const;
    QVariant getResourceFieldEditorData(const QModelIndex &index, IResource *resource, e_ColumnType type,
                                        QAbstractItemModel *model) const;
    QString getResourceToolTip(e_ColumnType type, const IModelColumnsTextData *texts, IResource *resource) const;
    void setResourceFieldData(const QVariant &value, e_ColumnType type, IResource *resource);
    QPixmap getIndicatorsPixmap(IResource *resource) const;

    // The indicator flags of a resource (Flag bits).
    static int indicatorFlags(const IResource *resource);
    // Whether the resource mirrors a pool resource: an external path and an external ID.
    static bool isPoolResource(const IResource *resource);

private:
    std::shared_ptr<CIndicatorsHolder> m_indicators;
};
