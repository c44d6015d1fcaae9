/*
 * Compares two projects built in memory and checks which difference is reported first. Each test
 * builds the same small plan twice, changes one or both copies and runs CompareProjects, whose
 * result or exception is turned into one string. The fakes expose their relation lists as public
 * members, so a test can make a list disagree with the project's containers. That is how the
 * checks of the relations are told apart from those of the containers.
 */
#include "Fakes.h"

#include "model/Project.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A task whose relations the comparison reads.
class CRelatedTask : public CFakeTask {
public:
    using CFakeTask::CFakeTask;
    const QList<TaskLink *> &GetPredecessors() const override { return predecessors; }
    const QList<TaskLink *> &GetSuccessors() const override { return successors; }
    const QList<ITask *> &GetChildren() const override { return children; }
    const QList<IAssignment *> &GetAssignments() const override { return assignments; }
    // The getters return these lists by reference, so a change made by a test is seen by the
    // comparison at once.
    QList<TaskLink *> predecessors, successors;
    QList<ITask *> children;
    QList<IAssignment *> assignments;
};

class CRelatedResource : public CFakeResource {
public:
    using CFakeResource::CFakeResource;
    const QList<IRateGroup *> &GetRateGroups() const override { return rateGroups; }
    const QList<IAssignment *> &GetAssignments() const override { return assignments; }
    QList<IRateGroup *> rateGroups;
    QList<IAssignment *> assignments;
};

class CRelatedRateGroup : public CFakeRateGroup {
public:
    using CFakeRateGroup::CFakeRateGroup;
    const QList<IAssignment *> &GetAssignments() const override { return assignments; }
    QList<IAssignment *> assignments;
};

// The same small plan built into a project: tasks 1 (summary), 2 -> 3 (link 10), resource 1 with
// rate group 1 and assignment 5 of task 2.
struct Plan {
    CProject project{nullptr};
    // Indexed by task ID, so element 0 stays null.
    CRelatedTask *tasks[4] = {};
    TaskLink *link = nullptr;
    CRelatedResource *resource = nullptr;
    CRelatedRateGroup *group = nullptr;
    CFakeAssignment *assignment = nullptr;
    CFakeAssignment stray{nullptr, 6, 2, 1, 1};  // an assignment in no container
    TaskLink strayLink{DBOID(2), DBOID(3)};        // a link in no cache, ID 0

    Plan() {
        for (int id = 1; id <= 3; ++id) {
            tasks[id] = new CRelatedTask(&project.tasks(), id, id - 1, id == 1 ? 0 : 1);
            project.tasks().add(tasks[id]);
        }
        link = addLink(10, 2, 3);
        // Relations are filled in by hand, since adding an object to a container does not touch
        // the lists of these fakes.
        tasks[1]->children = {tasks[2], tasks[3]};
        resource = new CRelatedResource(&project.resources(), 1, 0);
        project.resources().add(resource);
        group = new CRelatedRateGroup(&project.rateGroups(), 1, 1);
        project.rateGroups().add(group);
        resource->rateGroups = {group};
        assignment = new CFakeAssignment(&project.assignments(), 5, 2, 1, 1);
        project.assignments().add(assignment);
        // The one assignment is listed by its task, its resource and its rate group, and each of
        // these lists can be broken separately.
        tasks[2]->assignments = resource->assignments = group->assignments = {assignment};
    }
    // Registers the link in the project's cache and in the lists of both its tasks, so the plan
    // stays consistent. Cases that need a disagreement add to the cache directly instead.
    TaskLink *addLink(int id, int predecessor, int successor) {
        auto *created = new TaskLink(DBOID(predecessor), DBOID(successor));
        created->ID = DBOID(id);
        project.taskLinks().add(created);
        tasks[predecessor]->successors.append(created);
        tasks[successor]->predecessors.append(created);
        return created;
    }
};

// The exception type goes into the string, so a case checks both type and message. Any other
// exception passes through and fails the test.
std::string outcome(const std::function<bool()> &compare) {
    try {
        return compare() ? "same" : "false";
    } catch (const std::runtime_error &error) {
        return std::string("runtime_error: ") + error.what();
    } catch (const std::logic_error &error) {
        return std::string("logic_error: ") + error.what();
    }
}

}  // namespace

TEST(CompareProjectsTest, IdenticalAndEmptyModelsAreTheSame) {
    // The two plans share no objects, so equality has to be found by ID and value, not by pointer.
    Plan memory, reloaded;
    EXPECT_EQ(outcome([&] { return memory.project.CompareProjects(&reloaded.project); }), "same");
    CProject a(nullptr), b(nullptr);
    EXPECT_EQ(outcome([&] { return a.CompareProjects(&b); }), "same");
}

TEST(CompareProjectsTest, TheFirstDifferenceIsNamed) {
    struct Case {
        const char *expected;
        std::function<void(Plan &memory, Plan &reloaded)> change;
    };
    // The order of checks shows in the expected texts: link 11 changes the link cache as well, yet
    // the predecessors are reported, so tasks are compared before the cache. The stray link and
    // assignment replace a list of one with another of one, which gets them past the count check
    // to the search.
    const Case cases[] = {
        {"runtime_error: Tasks count is not the same",
         [](Plan &, Plan &r) { r.project.tasks().add(new CRelatedTask(&r.project.tasks(), 4, 3)); }},
        {"logic_error: Invalid task ID!",
         [](Plan &m, Plan &r) {
             // Both sides get a fourth task, so the counts agree, but ID 4 has no partner where
             // the other side has 9.
             m.project.tasks().add(new CRelatedTask(&m.project.tasks(), 4, 3));
             r.project.tasks().add(new CRelatedTask(&r.project.tasks(), 9, 3));
         }},
        {"runtime_error: Predecessors count is not the same",
         [](Plan &, Plan &r) { r.addLink(11, 3, 2); }},
        {"runtime_error: Can't find the same predecessor",
         [](Plan &m, Plan &) { m.tasks[3]->predecessors = {&m.strayLink}; }},
        {"runtime_error: Tasks links count is not the same",
         [](Plan &, Plan &r) {
             auto *extra = new TaskLink(DBOID(1), DBOID(2));
             extra->ID = DBOID(13);
             r.project.taskLinks().add(extra);  // in the cache only, so every task agrees
         }},
        {"runtime_error: Children count is not the same",
         [](Plan &m, Plan &) { m.tasks[1]->children.removeLast(); }},
        {"runtime_error: Can't find the same task's assignment",
         [](Plan &m, Plan &) { m.tasks[2]->assignments = {&m.stray}; }},
        {"runtime_error: Resource's rate groups count is not the same",
         [](Plan &, Plan &r) { r.resource->rateGroups.clear(); }},
        {"runtime_error: Rate group's assignments count is not the same",
         [](Plan &m, Plan &) { m.group->assignments.clear(); }},
        {"runtime_error: Assignments count is not the same",
         [](Plan &, Plan &r) { r.project.assignments().add(new CFakeAssignment(&r.project.assignments(), 7, 3, 1, 1)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Built anew for each case, because the change alters the plans and must not carry over
        // into the next one.
        Plan memory, reloaded;
        c.change(memory, reloaded);
        EXPECT_EQ(outcome([&] { return memory.project.CompareProjects(&reloaded.project); }), c.expected);
    }
}
