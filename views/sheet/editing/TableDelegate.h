#pragma once
// CTableDelegate: the delegate of the task tables with an outline. The task-name cell (the one
// whose OutlineDataRole holds a COutliningData) gets the expand/collapse symbol 1 pixel from the
// left and 4 from the top, indented by twice the symbol width per outline level; a left press on
// the symbol toggles the row. Texts sit in the top 24 pixels of the cell. A cell write that
// throws a std::exception is reported as "Message: %1" and the editor opens again.

#include "fields/EditorData.h"
#include "views/sheet/editing/BaseDelegate.h"

#include <memory>

class CExpandCollapseBitmaps;
class IConfig;

class CTableDelegate : public CBaseDelegate {
    Q_OBJECT

public:
    // showOutlineSymbols points into the view and is read at every paint.
    CTableDelegate(IConfig *config, const bool *showOutlineSymbols, QObject *parent = nullptr);
    ~CTableDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    int textAreaHeight() const override { return 25; }

    // Where the row's symbol goes in the cell; a null rectangle without the pictures.
    QRect outlineSymbolRect(const QRect &cell, const COutliningData &outline) const;
    // The cell from where the task name starts.
    QRect outlineTextRect(const QRect &cell, const COutliningData &outline) const;
    // Whether the point hits the symbol of a row with children; outline gets the row's record.
    bool hitOutlineSymbol(const QModelIndex &index, const QStyleOptionViewItem &option, const QPoint &point,
                          COutliningData &outline) const;

    bool showSummaryTask() const { return m_showSummaryTask; }

private slots:
    void OnProjectConfigChanged(const QVariant &value, const QString &name);

private:
    void paintOutlineCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                          const COutliningData &outline) const;
    bool symbolsShown(const COutliningData &outline) const;

    const bool *m_showOutlineSymbols;                  // the view's setting
    bool m_showSummaryTask = false;                    // "show_summary_task"
    std::shared_ptr<CExpandCollapseBitmaps> m_bitmaps;  // shared by every task-table delegate
};
