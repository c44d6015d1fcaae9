#pragma once
// CBaseViewVerticalHeader: the row header of the sheets. Rows that hold an object are resizable
// by the user (an undo step "Row Height"), empty rows keep a fixed height; rows grow to fit their
// cell texts up to a maximum height that no row may exceed. It numbers rows among the visible
// ones (CRowPositionMap) and shows a row context menu that each row header class builds.
// CObjectsViewVerticalHeader is the row header of the task-oriented sheets.

#include "views/sheet/table/RowPositionMap.h"
#include "views/sheet/table/SizeRollbackHeader.h"

#include <QFont>
#include <QHash>

#include <memory>
#include <vector>

class IBaseTableView;
class IDocument;
class IMainFrame;
class QMenu;

class CBaseViewVerticalHeader : public CSizeRollbackHeader {
    Q_OBJECT

public:
    // view: the owning view's rows (not owned); parent: the view widget.
    CBaseViewVerticalHeader(IBaseTableView *view, QWidget *parent);
    ~CBaseViewVerticalHeader() override;

    // Takes the document's undo stack, then builds the row menu from the frame.
    virtual void attachToDocument(IMainFrame *frame, IDocument *document);
    virtual void buildRowMenu(IMainFrame *frame) = 0;

    void setMaxRowHeight(int height);
    int maxRowHeight() const { return m_maxRowHeight; }
    // Resize modes of every row, then the content heights (only while visible). Rows are measured
    // when they come into view: a large sheet measures a screenful, not every row.
    void fitRows();

    CRowPositionMap &rowPositions() { return *m_positions; }
    QMenu *rowMenu() const { return m_rowMenu.get(); }
    IDocument *document() const { return m_document; }

    QSize sizeHint() const override;
    void setVisible(bool visible) override;
    void setModel(QAbstractItemModel *model) override;

signals:
    void beginOfSectionResizing(int row, int position);
    void endOfSectionResizing(int row, int position);

public slots:
    void hdrDataChanged(Qt::Orientation orientation, int first, int last);
    void onModelChanged();
    // Rows of the range in view are measured now, the others when they come into view.
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    // Measures the rows in view that were not measured since their content changed.
    void measureRowsInView();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A header shown with its view (not through setVisible) fits its rows too.
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

    void setRowMenu(QMenu *menu);

private:
    void applyResizeMode(int row);
    // The section height the style gives a text in the font.
    int textHeight(const QString &text, const QFont &font) const;
    // Grows the rows from first to last (logical) to their texts; the largest height made, or -1.
    int measureRows(int first, int last, const QList<int> &columns);
    // The columns whose texts size rows (the shown ones).
    QList<int> measuredColumns() const;
    // The logical rows from the first to the last visual row in view; false when none.
    bool rowsInView(int &first, int &last) const;

    IBaseTableView *m_view;                       // the owning view; not owned
    std::unique_ptr<CRowPositionMap> m_positions;
    int m_maxRowHeight = -1;                      // -1: none
    IDocument *m_document = nullptr;              // not owned
    std::shared_ptr<QMenu> m_rowMenu;
    mutable QSize m_sizeHintCache;                // invalid: not computed
    int m_resizingRow = -1;                       // row whose edge the user drags
    mutable QHash<QFont, int> m_lineHeights;      // single-line height by font
    std::vector<bool> m_measured;                 // by logical row: measured since its content changed
};

class CObjectsViewVerticalHeader : public CBaseViewVerticalHeader {
    Q_OBJECT

public:
    using CBaseViewVerticalHeader::CBaseViewVerticalHeader;
    // Cut, Copy, Paste | Insert, Delete | Go To, Find, Replace | Task Information, Task Notes |
    // Outdent, Indent.
    void buildRowMenu(IMainFrame *frame) override;
};
