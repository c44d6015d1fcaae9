#pragma once
// CBaseTaskModelImpl: renders, edits and decorates task cells for any model with task rows: the
// field texts, the editor data, the indicator strip (completed, notes, calendar conflict,
// hyperlink, inserted project) with its HTML tool tip, and the outline data of a row.

#include "fields/ColumnTypes.h"
#include "fields/EditorData.h"
#include "storage/Singleton.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QPixmap>

#include <memory>

class CHtmlTableGenerator;
class IModelColumnsTextData;
class ITask;
class QAbstractItemModel;

class CBaseTaskModelImpl : public virtual CBaseTableModelImpl {
public:
    // The five indicator pixmaps and the last composite built, shared by all task models alive.
    class CIndicatorsHolder : public CKvtRefsSingleton<CIndicatorsHolder> {
    public:
        enum Flag { Completed = 1, Notes = 2, Calendar = 4, Hyperlink = 8, InsertedProject = 16 };
        static constexpr int Count = 5;
        CIndicatorsHolder();
        static QString path(int index);
        QPixmap pixmaps[Count];
        int maxHeight = 0;
        int lastFlags = 0;
        QPixmap lastComposite;
    };

    CBaseTaskModelImpl();
    ~CBaseTaskModelImpl() override;
    CBaseTaskModelImpl(const CBaseTaskModelImpl &) = delete;
    CBaseTaskModelImpl &operator=(const CBaseTaskModelImpl &) = delete;

    QString getTaskFieldText(e_ColumnType type, ITask *task, const QVariant &format) const;
    QVariant getTaskFieldEditorData(const QModelIndex &index, e_ColumnType type, ITask *task,
                                    QAbstractItemModel *model) const;
    void setTaskFieldData(e_ColumnType type, ITask *task, const QVariant &value);
    QPixmap getIndicatorsPixmap(ITask *task) const;
    QString getTaskToolTip(e_ColumnType type, ITask *task, const IModelColumnsTextData *texts) const;
    static COutliningData getOutliningData(ITask *task);
    static void setOutliningData(ITask *task, const QVariant &value);

    // The indicator flags of a task (Flag bits).
    static int indicatorFlags(ITask *task);

private:
    std::shared_ptr<CIndicatorsHolder> m_indicators;
    std::unique_ptr<CHtmlTableGenerator> m_toolTip;
};
