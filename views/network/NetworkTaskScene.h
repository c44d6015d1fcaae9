#pragma once
// CNetWorkTaskSceneEx: the network diagram's scene: one box per task on the grid CNetworkLayout
// computes, a connector for every dependency between two laid-out boxes, the default box styles
// and templates of the diagram. Boxes are found by task id and number through hashes; a click
// selects the box under the pointer (Ctrl adds to the selection), a click on a summary box's
// outline button collapses or expands it in the diagram.

#include "model/DBOID.h"
#include "views/network/NetworkBoxStyles.h"
#include "views/network/NetworkLayout.h"

#include <QGraphicsScene>
#include <QHash>

#include <memory>
#include <vector>

class IDocument;
class CBaseNetworkGraphTaskItem;
class CNetworkDiagramChartRenderInfo;
class CNetworkTaskItemModelTemplate;
class CSceneNeedleEx;
class ITask;

class CNetWorkTaskSceneEx : public QGraphicsScene {
    Q_OBJECT

public:
    explicit CNetWorkTaskSceneEx(QObject *parent = nullptr);
    ~CNetWorkTaskSceneEx() override;

    void setDocument(IDocument *document);

    static constexpr int kColumnWidth = 364;
    static constexpr int kRowHeight = 186;
    static constexpr int kBoxMargin = 30;

    // Every box in the order of the project's task list.
    const std::vector<CBaseNetworkGraphTaskItem *> &boxes() const { return m_boxes; }
    const std::vector<std::unique_ptr<CSceneNeedleEx>> &connectors() const { return m_connectors; }
    const std::vector<CBaseNetworkGraphTaskItem *> &selection() const { return m_selection; }
    const CNetworkLayout &layout() const { return m_layout; }
    CBaseNetworkGraphTaskItem *findItemById(const DBOID &id) const;
    CBaseNetworkGraphTaskItem *findItemByNumber(int number) const;
    // The visible box whose outline holds the scene point; null when none.
    CBaseNetworkGraphTaskItem *boxAt(const QPointF &point) const;
    int zoom() const { return m_zoom; }
    double sceneWidth() const { return m_width; }
    double sceneHeight() const { return m_height; }

    // Selects only the box (null: clears the selection).
    void selectBox(CBaseNetworkGraphTaskItem *box, bool add = false);

signals:
    void CenterOn(QPointF pos);
    void UpdateSelectedTasks();

public slots:
    // Full rebuild from the project's task list.
    void taskTreeModified();
    // The fields of existing tasks changed: every box reads its task again.
    void taskDataModified();
    // Collapses or expands the task's box in the diagram and lays the rows out again.
    void taskExpanded(DBOID taskId);
    void selectAllItems();
    void deselectAllItems();
    void goToTask(int taskNum);
    bool hasSelection() const { return !m_selection.empty(); }
    // Expand or collapse the first selected box's summary task in the plan.
    void expandSelectedTask();
    void collapseSelectedTask();
    // Expands every summary task of the plan.
    void onShowAllSubTasks();
    // Link the selected tasks in selection order (one undo step), or unlink them.
    void linkTasks();
    void unLinkTasks();
    // Deletes the tasks of the selected boxes with their subtasks as one undo step; the numbers
    // behind them close up as in the task sheet. Tasks already gone are skipped.
    void onDeleteTask();
    // Enlarges (zoomOut) or shrinks (zoomIn) by 20 points, between 40 % and 300 %; nothing
    // while the scene has no view.
    void zoomIn();
    void zoomOut();

private slots:
    void onShowSummaryTask();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clearItems();
    void dropConnectors();
    void placeAndLink();
    void applyZoom();
    void setFirstSelectedExpanded(bool expanded);
    QList<DBOID> selectedTaskIds() const;

    IDocument *m_document = nullptr;  // not owned
    CNetworkBoxStyles m_styles;
    std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> m_templates;
    std::unique_ptr<CNetworkDiagramChartRenderInfo> m_chartStyle;
    CNetworkLayout m_layout;
    std::vector<CBaseNetworkGraphTaskItem *> m_boxes;  // owned, in the scene
    QHash<int, CBaseNetworkGraphTaskItem *> m_boxById;
    QHash<int, CBaseNetworkGraphTaskItem *> m_boxByNumber;
    std::vector<std::unique_ptr<CSceneNeedleEx>> m_connectors;
    std::vector<CBaseNetworkGraphTaskItem *> m_selection;
    int m_zoom = 100;
    double m_width = 0;
    double m_height = 0;
    bool m_showOutlineSymbols = true;
};
