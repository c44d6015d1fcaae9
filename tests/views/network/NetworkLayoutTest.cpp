// The network layout: the documented cases, cycles and missing nodes, a 100,000-task chain, and
// random small plans against a direct transcription of the recursive passes.

#include "views/network/NetworkLayout.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <random>

namespace {

using Task = CNetworkLayout::Task;

// Task id 1 is the project summary task; the others hang under it unless a parent is given.
Task task(int id, std::vector<int> predecessors = {}, int parent = 1, bool summary = false, bool expanded = true) {
    Task t;
    t.id = id;
    t.parentId = id == 1 ? 0 : parent;
    t.summary = summary || id == 1;
    t.expanded = expanded;
    t.predecessors = std::move(predecessors);
    return t;
}

// "id:column,row" for every box, hidden boxes marked with "h".
QString places(const CNetworkLayout &layout) {
    QStringList out;
    for (int id : layout.boxOrder()) {
        const auto place = layout.place(id);
        out << QStringLiteral("%1:%2,%3%4").arg(id).arg(place->column).arg(place->row).arg(place->visible ? "" : "h");
    }
    return out.join(QLatin1Char(' '));
}

QString links(const CNetworkLayout &layout) {
    QStringList out;
    for (const CNetworkLayout::Link &link : layout.links())
        out << QStringLiteral("%1>%2").arg(link.predecessor).arg(link.successor);
    return out.join(QLatin1Char(' '));
}

// The passes as written, recursively, for plans whose edges all run from lower to higher ids.
struct Reference {
    struct Node {
        int id = 0;
        bool box = false, summary = false, expanded = true, visible = true;
        int row = 0, column = 0;
        Node *parent = nullptr;
        std::vector<Node *> children, successors;
    };
    std::map<int, Node> nodes;  // the root under its own key -1
    Node *root = nullptr;
    std::vector<int> order;
    std::vector<std::pair<int, int>> links;

    void assignColumns(Node *n, int c) {
        n->column = std::max(n->column, c);
        if (n->box && n->visible)
            ++c;
        for (Node *child : n->children)
            assignColumns(child, c);
        for (Node *successor : n->successors)
            assignColumns(successor, c);
    }
    int assignRows(Node *n, int r) {
        n->row = r;
        if (n->box && !n->expanded)
            return r;
        int last = r;
        bool first = true;
        for (Node *child : n->children) {
            last = assignRows(child, first ? r : last + 1);
            first = false;
        }
        return last;
    }
    void setVisible(Node *n, bool visible) {
        if (!n->box)
            return;
        n->visible = visible;
        if (n->children.empty() || (visible && !n->expanded))
            return;
        for (Node *child : n->children)
            setVisible(child, visible);
    }
    void toggle(Node *n) {
        if (!n->box)
            return;
        if (n->summary)
            n->expanded = !n->expanded;
        for (Node *child : n->children)
            setVisible(child, n->expanded);
    }
    void createLinks(Node *n) {
        if (n->box)
            for (Node *s : n->successors)
                if (s->box)
                    links.emplace_back(n->id, s->id);
        for (Node *child : n->children)
            createLinks(child);
    }
    static void detach(Node *n, Node *from) {
        from->children.erase(std::remove(from->children.begin(), from->children.end(), n), from->children.end());
        n->parent = nullptr;
    }
    static void attach(Node *n, Node *to) {
        to->children.push_back(n);
        n->parent = to;
    }
    // show_summary_task off: the root stands for the project summary task (id 1).
    void build(const std::vector<Task> &tasks) {
        root = &nodes[1];
        for (const Task &t : tasks)
            if (t.id != 1) {
                Node &n = nodes[t.id];
                n.id = t.id;
                n.box = true;
                n.summary = t.summary;
                order.push_back(t.id);
            }
        for (const Task &t : tasks)
            if (t.id != 1)
                attach(&nodes[t.id], &nodes[t.parentId]);
        std::map<int, const Task *> byId;
        for (const Task &t : tasks)
            byId[t.id] = &t;
        for (const Task &t : tasks)
            if (t.id != 1)
                for (int p : t.predecessors) {
                    if (byId[p]->summary)
                        continue;
                    Node *pn = &nodes[p], *tn = &nodes[t.id];
                    if (pn->parent == tn->parent) {
                        detach(tn, tn->parent);
                        attach(tn, pn);
                    }
                }
        assignColumns(root, 1);
        for (const Task &t : tasks)
            if (t.id != 1)
                for (int p : t.predecessors)
                    nodes[p].successors.push_back(&nodes[t.id]);
        for (const Task &t : tasks)
            if (!t.expanded && t.id != 1)
                toggle(&nodes[t.id]);
        assignColumns(root, 1);
        assignRows(root, 1);
        createLinks(root);
    }
    QString places() const {
        QStringList out;
        for (int id : order) {
            const Node &n = nodes.at(id);
            out << QStringLiteral("%1:%2,%3%4").arg(id).arg(n.column).arg(n.row).arg(n.visible ? "" : "h");
        }
        return out.join(QLatin1Char(' '));
    }
};

}  // namespace

TEST(NetworkLayoutTest, DocumentedCases) {
    struct Case {
        const char *name;
        std::vector<Task> tasks;
        bool showSummary;
        const char *places;
        const char *links;
    };
    const Case cases[] = {
        {"empty", {task(1)}, false, "", ""},
        {"summary hidden: top boxes in column 1", {task(1), task(2), task(3)}, false, "2:1,1 3:1,2", ""},
        {"summary shown: subtasks from column 2", {task(1), task(2), task(3)}, true, "1:1,1 2:2,1 3:2,2", ""},
        {"A -> B", {task(1), task(2), task(3, {2})}, false, "2:1,1 3:2,1", "2>3"},
        {"A -> B -> C", {task(1), task(2), task(3, {2}), task(4, {3})}, false, "2:1,1 3:2,1 4:3,2", "2>3 3>4"},
        {"two predecessors: hangs under the first", {task(1), task(2), task(3), task(4, {3, 2})}, false,
         "2:1,1 3:1,2 4:2,2", "2>4 3>4"},
        {"summary predecessor: no fold, a connector and a column",
         {task(1), task(2, {}, 1, true), task(3, {}, 2), task(4, {2})}, false, "2:1,1 3:2,1 4:2,2", "2>4"},
        // Hidden boxes keep the columns of the first pass and row 0.
        {"collapsed summary keeps its column; boxes below move up",
         {task(1), task(2, {}, 1, true, false), task(3, {}, 2), task(4, {}, 2), task(5)}, false,
         "2:1,1 3:2,0h 4:2,0h 5:1,2", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CNetworkLayout layout;
        layout.build(c.tasks, c.showSummary);
        EXPECT_EQ(places(layout), QString::fromLatin1(c.places));
        EXPECT_EQ(links(layout), QString::fromLatin1(c.links));
    }
    CNetworkLayout empty;
    empty.build({task(1)}, false);
    EXPECT_EQ(empty.maximumColumn(), 1);  // one cell: the scene is 394 x 216
    EXPECT_EQ(empty.maximumRow(), 1);
}

TEST(NetworkLayoutTest, ExpandingNeverMovesABoxLeft) {
    // Summary 2 with children 3 and 4; 5 follows 4 and sits right of it.
    CNetworkLayout layout;
    layout.build({task(1), task(2, {}, 1, true), task(3, {}, 2), task(4, {3}, 2), task(5, {4})}, false);
    EXPECT_EQ(places(layout), QStringLiteral("2:1,1 3:2,1 4:3,1 5:4,2"));
    ASSERT_TRUE(layout.toggle(2));  // collapse
    EXPECT_EQ(places(layout), QStringLiteral("2:1,1 3:2,1h 4:3,1h 5:4,2"));
    EXPECT_EQ(links(layout), QStringLiteral("3>4 4>5"));
    ASSERT_TRUE(layout.toggle(2));  // expand again
    EXPECT_EQ(places(layout), QStringLiteral("2:1,1 3:2,1 4:3,1 5:4,2"));
    EXPECT_FALSE(layout.toggle(99));   // a task laid out since: ignored
    EXPECT_TRUE(layout.toggle(3));     // not a summary: nothing changes
    EXPECT_EQ(places(layout), QStringLiteral("2:1,1 3:2,1 4:3,1 5:4,2"));
}

TEST(NetworkLayoutTest, CyclesAndMissingNodesAreSkipped) {
    // A sub-task linked to its own summary task (a cycle of outline and link), links to unknown
    // tasks, an unknown parent, and two siblings linked both ways.
    CNetworkLayout layout;
    layout.build({task(1), task(2, {3}, 1, true), task(3, {}, 2), task(4, {77}), task(5, {}, 88), task(6, {7}),
                  task(7, {6})},
                 false);
    const auto two = layout.place(2), three = layout.place(3);
    ASSERT_TRUE(two && three);
    EXPECT_EQ(two->column, 1);
    EXPECT_EQ(three->column, 2);
    EXPECT_EQ(layout.place(5)->column, 0);  // hangs nowhere: not laid out
    // 6 hangs under 7 (the first link folded); the link back would close a cycle.
    EXPECT_EQ(layout.place(6)->column, layout.place(7)->column + 1);
    EXPECT_FALSE(layout.place(77));
    // With the summary shown, a link from a sub-task into the project summary task.
    CNetworkLayout shown;
    shown.build({task(1, {2}), task(2)}, true);
    EXPECT_TRUE(shown.place(1).has_value());
}

TEST(NetworkLayoutTest, LongChainRunsWithoutRecursion) {
    std::vector<Task> tasks{task(1)};
    const int count = 100000;
    for (int id = 2; id <= count + 1; ++id)
        tasks.push_back(task(id, id == 2 ? std::vector<int>{} : std::vector<int>{id - 1}));
    CNetworkLayout layout;
    layout.build(tasks, false);
    EXPECT_EQ(layout.place(count + 1)->column, count);
    // Every second task folds under the one before it: two boxes a row.
    EXPECT_EQ(layout.place(count + 1)->row, count / 2);
    EXPECT_EQ(layout.maximumColumn(), count);
    EXPECT_EQ(layout.links().size(), size_t(count - 1));
}

TEST(NetworkLayoutTest, RandomPlansMatchTheRecursivePasses) {
    std::mt19937 random(79);
    for (int round = 0; round < 400; ++round) {
        const int count = 2 + int(random() % 14);
        std::vector<Task> tasks{task(1)};
        std::vector<int> summaries{1};
        for (int id = 2; id <= count; ++id) {
            const int parent = summaries[random() % summaries.size()];
            const bool summary = random() % 4 == 0;
            std::vector<int> predecessors;
            for (int p = 2; p < id; ++p)
                if (random() % 5 == 0)
                    predecessors.push_back(p);
            std::shuffle(predecessors.begin(), predecessors.end(), random);
            tasks.push_back(task(id, predecessors, parent, summary, !(summary && random() % 3 == 0)));
            if (summary)
                summaries.push_back(id);
        }
        Reference reference;
        reference.build(tasks);
        CNetworkLayout layout;
        layout.build(tasks, false);
        ASSERT_EQ(places(layout), reference.places()) << "round " << round;
        QStringList expectedLinks;
        for (const auto &[from, to] : reference.links)
            expectedLinks << QStringLiteral("%1>%2").arg(from).arg(to);
        ASSERT_EQ(links(layout), expectedLinks.join(QLatin1Char(' '))) << "round " << round;
    }
}
