#pragma once
// CNetworkLayout: where the boxes of a network diagram go. The layout tree hangs every task under
// its outline parent and folds dependency chains (a task that depends on a sibling hangs under
// that sibling); a box's column is its longest path from the root over outline and dependency
// edges, counting visible boxes, and its row comes from a depth-first walk in which the first
// child stays in its parent's row. Collapsed summary tasks hide what hangs under them.
//
// Every pass is iterative. The column pass is a memoised longest path: an edge that would close a
// cycle of outline and dependency edges, or that reaches a task without a node, is skipped; on
// plans without such cycles the result equals following every path. Columns only grow between
// full layouts: expanding or collapsing keeps them and lays rows out again.
//
// Plain data in, plain data out: the scene feeds it the task list and places its boxes and
// connectors by the result.

#include <optional>
#include <unordered_map>
#include <vector>

class CNetworkLayout {
public:
    // One task of the project, in the project's list order.
    struct Task {
        int id = 0;
        int parentId = 0;               // 0: no parent (the project summary task itself)
        bool summary = false;
        bool expanded = true;
        std::vector<int> predecessors;  // in link order
    };
    // Where a task's box goes; column and row are 1-based, 0 until laid out.
    struct Place {
        int column = 0;
        int row = 0;
        bool visible = true;
    };
    // A connector from the predecessor's box to the successor's box.
    struct Link {
        int predecessor = 0;
        int successor = 0;
    };

    static constexpr int kNoObject = 0;            // the id of no object
    static constexpr int kProjectSummaryTask = 1;  // the project summary task's id

    // Lays out the tasks from scratch; the project summary task takes part only when shown.
    void build(const std::vector<Task> &tasks, bool showSummaryTask);
    // Collapses or expands the task's box and lays the rows out again (columns never shrink);
    // false for a task without a node.
    bool toggle(int taskId);

    // The place of the task's box; none for a task without a box.
    std::optional<Place> place(int taskId) const;
    // The connectors in creation order (only between laid-out boxes).
    const std::vector<Link> &links() const { return m_links; }
    // The largest column and row under the root (through outline and fold edges only).
    int maximumColumn() const;
    int maximumRow() const;
    // The tasks with boxes in list order.
    const std::vector<int> &boxOrder() const { return m_boxOrder; }

private:
    struct Node {
        int taskId = kNoObject;  // kNoObject for the root
        bool hasBox = false;
        bool summary = false;
        bool expanded = true;    // the box's own flag, inverted by each toggle
        bool visible = true;
        int row = 0;
        int column = 0;
        int parent = -1;                // node index; -1: none
        std::vector<int> children;      // node indexes, in the order they were hung
        std::vector<int> successors;    // node indexes
    };

    int nodeOf(int taskId) const;
    void detach(int node, int from);
    void attach(int node, int to);
    void assignColumns(bool withSuccessors);
    void assignRows();
    void setVisible(int node, bool visible);
    void toggleCollapse(int node);
    void createLinks();
    template <class Visit>
    void walkChildren(int start, Visit visit) const;

    std::vector<Node> m_nodes;                  // 0 is the root
    std::unordered_map<int, int> m_nodeByTask;  // task id -> node index (the root under its id)
    std::vector<int> m_boxOrder;
    std::vector<Link> m_links;
};
