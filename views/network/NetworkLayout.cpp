/*
 * Turns a flat task list into columns, rows and connector pairs for a network diagram. build makes
 * the nodes, hangs them into a tree, takes columns from the tree edges, collapses what the tasks
 * ask for, then takes columns again with successor edges before laying out rows and links. toggle
 * repeats those last three passes on the existing nodes. The passes share m_nodes and address it
 * by index with the root at 0, so indexes hold until the next build. Columns are not reset between
 * passes, so an earlier value is a floor for a later one.
 */
#include "views/network/NetworkLayout.h"

#include <algorithm>
#include <unordered_set>

namespace {
constexpr int kRoot = 0;
}  // namespace

int CNetworkLayout::nodeOf(int taskId) const {
    const auto it = m_nodeByTask.find(taskId);
    return it == m_nodeByTask.end() ? -1 : it->second;
}

std::optional<CNetworkLayout::Place> CNetworkLayout::place(int taskId) const {
    const int node = nodeOf(taskId);
    // One test covers an unknown id (-1) and the root (0), which has no box to place.
    if (node <= kRoot || !m_nodes[size_t(node)].hasBox)
        return std::nullopt;
    const Node &n = m_nodes[size_t(node)];
    return Place{n.column, n.row, n.visible};
}

void CNetworkLayout::detach(int node, int from) {
    // A node that hangs nowhere has parent -1, so callers may pass its parent here unchecked.
    if (from < 0)
        return;
    std::vector<int> &children = m_nodes[size_t(from)].children;
    // remove keeps the order of the remaining siblings, on which the rows depend.
    children.erase(std::remove(children.begin(), children.end(), node), children.end());
    m_nodes[size_t(node)].parent = -1;
}

// The old parent's child list is left alone, so a node that already hangs somewhere has to be
// detached first.
void CNetworkLayout::attach(int node, int to) {
    m_nodes[size_t(to)].children.push_back(node);
    m_nodes[size_t(node)].parent = to;
}

template <class Visit>
void CNetworkLayout::walkChildren(int start, Visit visit) const {
    // Depth first in child order; a node met twice (a damaged tree) is visited once.
    std::vector<int> stack{start};
    std::vector<char> seen(m_nodes.size(), 0);
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (seen[size_t(node)])
            continue;
        seen[size_t(node)] = 1;
        visit(node);
        const std::vector<int> &children = m_nodes[size_t(node)].children;
        // Pushed in reverse, so that the first child is popped and visited first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

void CNetworkLayout::build(const std::vector<Task> &tasks, bool showSummaryTask) {
    m_nodes.clear();
    m_nodeByTask.clear();
    m_boxOrder.clear();
    m_links.clear();
    m_nodes.emplace_back();  // the root
    // With the summary task shown the root answers to id 0, and the summary task, whose parent is
    // 0, hangs under it as a box. Hidden, the root takes over id 1, so the tasks outlined under
    // the summary task hang directly under the root.
    m_nodeByTask[showSummaryTask ? kNoObject : kProjectSummaryTask] = kRoot;
    auto skipped = [&](const Task &task) { return !showSummaryTask && task.id == kProjectSummaryTask; };
    for (const Task &task : tasks) {
        // Of entries that share an id, the first makes the node.
        if (skipped(task) || m_nodeByTask.count(task.id))
            continue;
        Node node;
        node.taskId = task.id;
        node.hasBox = true;
        node.summary = task.summary;
        m_nodeByTask[task.id] = int(m_nodes.size());
        m_nodes.push_back(node);
        m_boxOrder.push_back(task.id);
    }
    // Outline.
    for (const Task &task : tasks) {
        if (skipped(task))
            continue;
        // A parent may come later in the list than its child, which is why the nodes were made in
        // a pass of their own.
        const int node = nodeOf(task.id), parent = nodeOf(task.parentId);
        if (node <= kRoot || parent < 0 || parent == node)
            continue;
        attach(node, parent);
    }
    // Dependency chains.
    std::unordered_map<int, const Task *> byId;
    for (const Task &task : tasks)
        byId[task.id] = &task;
    for (const Task &task : tasks) {
        if (skipped(task))
            continue;
        const int node = nodeOf(task.id);
        if (node <= kRoot)
            continue;
        for (int predecessorId : task.predecessors) {
            const auto found = byId.find(predecessorId);
            const int predecessor = nodeOf(predecessorId);
            // Nothing is folded under a summary task, whose children are its outline; its links
            // still count as successor edges further down.
            if (found == byId.end() || predecessor < 0 || predecessor == node || found->second->summary)
                continue;
            if (task.parentId == kNoObject && nodeOf(kNoObject) >= 0) {
                detach(node, nodeOf(kNoObject));
                attach(node, predecessor);
            }
            // The parents compared are the current ones, so list order matters. Take A, B and C
            // under S, where B depends on A and C on B: B moves under A first, then C stays under
            // S because B's parent is now A. Listed as C, B, A, they become the chain A, B, C.
            if (m_nodes[size_t(predecessor)].parent == m_nodes[size_t(node)].parent) {
                detach(node, m_nodes[size_t(node)].parent);
                attach(node, predecessor);
            }
        }
    }
    // Runs while the boxes are all still visible, so boxes hidden by the collapsing below keep
    // columns as if they were shown.
    assignColumns(false);
    // Successor edges, links from summary tasks included.
    for (const Task &task : tasks) {
        if (skipped(task))
            continue;
        const int node = nodeOf(task.id);
        if (node <= kRoot)
            continue;
        for (int predecessorId : task.predecessors) {
            const int predecessor = nodeOf(predecessorId);
            if (predecessor >= 0 && predecessor != node)
                m_nodes[size_t(predecessor)].successors.push_back(node);
        }
    }
    for (const Task &task : tasks)
        if (!task.expanded) {
            // Nodes start expanded, so one toggle collapses a summary box.
            const int node = nodeOf(task.id);
            if (node > kRoot)
                toggleCollapse(node);
        }
    assignColumns(true);
    assignRows();
    createLinks();
}

void CNetworkLayout::assignColumns(bool withSuccessors) {
    // Longest path from the root, counting visible boxes, over child (and successor) edges; an
    // edge into a node still on the depth-first path would close a cycle and is left out.
    const size_t count = m_nodes.size();
    auto edgesOf = [&](int node) {
        std::vector<int> edges = m_nodes[size_t(node)].children;
        if (withSuccessors)
            edges.insert(edges.end(), m_nodes[size_t(node)].successors.begin(), m_nodes[size_t(node)].successors.end());
        return edges;
    };
    std::vector<char> state(count, 0);  // 0 new, 1 on the path, 2 done
    std::vector<int> postorder;
    std::vector<std::pair<int, size_t>> stack;
    std::vector<std::vector<int>> kept(count);  // the edges taken, per node
    std::vector<std::vector<int>> edges(count);
    stack.emplace_back(kRoot, 0);
    state[kRoot] = 1;
    edges[kRoot] = edgesOf(kRoot);
    while (!stack.empty()) {
        // These references point into stack, which the emplace_back below may reallocate; nothing
        // may use them after that push.
        auto &[node, next] = stack.back();
        if (next < edges[size_t(node)].size()) {
            const int target = edges[size_t(node)][next++];
            if (state[size_t(target)] == 1)
                continue;  // closes a cycle
            // An edge into a finished node is kept too, since it may be the longer way there.
            kept[size_t(node)].push_back(target);
            if (state[size_t(target)] == 0) {
                state[size_t(target)] = 1;
                edges[size_t(target)] = edgesOf(target);
                stack.emplace_back(target, 0);
            }
            continue;
        }
        state[size_t(node)] = 2;
        postorder.push_back(node);
        stack.pop_back();
    }
    std::vector<int> arriving(count, 0);  // the largest column handed to the node
    // The root has no box and hands on 1 unchanged: a top box gets column 1, a box below it column
    // 2. A hidden box likewise adds nothing to the path.
    arriving[kRoot] = 1;
    // Reversed, the postorder puts a node before the targets of its kept edges, so its arriving
    // value is final when it is handed on.
    for (auto it = postorder.rbegin(); it != postorder.rend(); ++it) {
        Node &n = m_nodes[size_t(*it)];
        n.column = std::max(n.column, arriving[size_t(*it)]);
        // Counted from the fresh path, not from n.column: a box that keeps column 4 but is now
        // reached at 2 hands on 3.
        const int handed = arriving[size_t(*it)] + (n.hasBox && n.visible ? 1 : 0);
        for (int target : kept[size_t(*it)])
            arriving[size_t(target)] = std::max(arriving[size_t(target)], handed);
    }
}

void CNetworkLayout::assignRows() {
    // The first child keeps its parent's row; each later child starts below the last row used
    // by the one before it; a collapsed box keeps its children where they were.
    struct Frame {
        int node;
        size_t next;
        int last;  // last row used below this node so far
    };
    std::vector<char> seen(m_nodes.size(), 0);
    std::vector<Frame> stack;
    m_nodes[kRoot].row = 1;
    seen[kRoot] = 1;
    stack.push_back({kRoot, 0, 1});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const Node &n = m_nodes[size_t(frame.node)];
        const bool descends = !(n.hasBox && !n.expanded);
        if (!descends || frame.next >= n.children.size()) {
            const int last = frame.last;
            stack.pop_back();
            if (!stack.empty())
                stack.back().last = last;
            continue;
        }
        const bool first = frame.next == 0;
        const int child = n.children[frame.next++];
        if (seen[size_t(child)])
            continue;
        seen[size_t(child)] = 1;
        // For a root with children A and B, where A has A1 and A2, the rows are A 1, A1 1, A2 2
        // and B 3. The row is worked out before the push below, which may invalidate frame.
        const int row = first ? n.row : frame.last + 1;
        m_nodes[size_t(child)].row = row;
        stack.push_back({child, 0, row});
    }
}

void CNetworkLayout::setVisible(int start, bool visible) {
    std::vector<int> stack{start};
    std::unordered_set<int> seen;
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        Node &n = m_nodes[size_t(node)];
        if (!n.hasBox || !seen.insert(node).second)
            continue;
        n.visible = visible;
        // Showing stops at a collapsed box, so what it hides stays hidden; hiding goes on through
        // collapsed boxes as well.
        if (n.children.empty() || (visible && !n.expanded))
            continue;
        for (int child : n.children)
            stack.push_back(child);
    }
}

void CNetworkLayout::toggleCollapse(int node) {
    Node &n = m_nodes[size_t(node)];
    if (!n.hasBox)
        return;
    // The flag of a box that is not a summary stays true, so toggling it just makes its children
    // visible.
    if (n.summary)
        n.expanded = !n.expanded;
    const bool expanded = n.expanded;
    const std::vector<int> children = n.children;
    for (int child : children)
        setVisible(child, expanded);
}

void CNetworkLayout::createLinks() {
    m_links.clear();
    walkChildren(kRoot, [&](int node) {
        const Node &n = m_nodes[size_t(node)];
        if (!n.hasBox)
            return;
        // Visibility is not asked, so links of hidden boxes are listed too.
        for (int successor : n.successors)
            if (m_nodes[size_t(successor)].hasBox)
                m_links.push_back({n.taskId, m_nodes[size_t(successor)].taskId});
    });
}

bool CNetworkLayout::toggle(int taskId) {
    const int node = nodeOf(taskId);
    if (node <= kRoot)
        return false;
    toggleCollapse(node);
    // Boxes that come back into view can push others to the right.
    assignColumns(true);
    assignRows();
    createLinks();
    return true;
}

// Hidden boxes count as well. build must have run, since the walk starts at node 0.
int CNetworkLayout::maximumColumn() const {
    int largest = 0;
    walkChildren(kRoot, [&](int node) { largest = std::max(largest, m_nodes[size_t(node)].column); });
    return largest;
}

int CNetworkLayout::maximumRow() const {
    int largest = 0;
    walkChildren(kRoot, [&](int node) { largest = std::max(largest, m_nodes[size_t(node)].row); });
    return largest;
}
