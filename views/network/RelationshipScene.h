#pragma once
// CRelationshipScene: one entry per task of the plan, in task-number order (the project summary
// task only while "show_summary_task" is on); it shows one entry at a time: the task's box in the
// middle column (x 350), its predecessors left (x 0) and its successors right (x 700), each joined
// to the middle box by an elbowed line labelled with the link type. The scene is 1080 wide and
// has an odd number of 40-pixel rows, enough for the longest column of any entry.
// A link whose other task has no entry (the summary task while hidden) is left out.
// An entry's box is made the first time the entry or a neighbour of it is shown, so that a plan
// of any size costs the scene only the boxes looked at.

#include "model/DBOID.h"

#include <QGraphicsScene>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class IDocument;
class CRelationshipItem;
class QGraphicsPathItem;
class QGraphicsSimpleTextItem;

// One task of the diagram with its neighbours (entries and link types; not owned).
struct CRelationshipEntry {
    DBOID taskId;
    CRelationshipItem *item = nullptr;  // made when first shown; in the scene, deleted with the entry
    std::vector<std::pair<CRelationshipEntry *, int>> successors;
    std::vector<std::pair<CRelationshipEntry *, int>> predecessors;
};

class CRelationshipScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit CRelationshipScene(QObject *parent = nullptr);
    ~CRelationshipScene() override;

    void setDocument(IDocument *document);
    void rebuild();

    int entryCount() const { return int(m_entries.size()); }
    int currentIndex() const { return m_currentIndex; }
    int rowCount() const { return m_rowCount; }
    int sceneWidth() const { return m_width; }
    int sceneHeight() const { return m_height; }
    const CRelationshipEntry *entry(int index) const;
    // The entry of the task; -1 when it has none.
    int indexOfTask(const DBOID &taskId) const;
    // The entry of the task with the number; -1 when it has none.
    int indexOfTaskNumber(int number) const;
    CRelationshipItem *selectedItem() const { return m_selectedItem; }
    // The labels and paths of the entry shown, in the order they were added.
    const std::vector<std::pair<QGraphicsPathItem *, QGraphicsSimpleTextItem *>> &connectors() const {
        return m_connectors;
    }

    // The label of a link type: "FS" for finish-to-start and any unknown type.
    static QString linkLabel(int linkType);

signals:
    void itemChanged(int index);

public slots:
    void setItem(int index);
    void OnShowSummaryTask(QVariant value);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void layoutEntry(CRelationshipEntry *entry);
    // The entry's box, made (hidden) when it has none yet.
    CRelationshipItem *itemOf(CRelationshipEntry *entry);
    void hideEntry(CRelationshipEntry *entry);
    void addConnector(QPoint from, QPoint to, int linkType);
    void removeConnectors();
    void updateSceneSize();
    void clearEntries();
    // Hides the entry shown and shows the one at the index (valid).
    void switchTo(int index);
    bool showSummaryTask() const;

    IDocument *m_document = nullptr;  // not owned
    int m_width = 1080;
    int m_height = 70;
    int m_rowCount = 1;
    std::vector<std::unique_ptr<CRelationshipEntry>> m_entries;
    std::map<std::int32_t, int> m_indexByTask;
    std::vector<std::pair<QGraphicsPathItem *, QGraphicsSimpleTextItem *>> m_connectors;
    int m_currentIndex = 0;
    CRelationshipItem *m_selectedItem = nullptr;  // not owned
};
