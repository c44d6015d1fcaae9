#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/foreignimport/model/Project.h"

using namespace FPM;

namespace {

CTask *task(CProject &project, int uid, const std::wstring &name, int parentUid = 0) {
    auto *t = new CTask;
    t->SetUID(uid);
    t->GetName() = name;
    t->SetParentTaskUID(parentUid);
    project.GetTasks()->Add(t);
    return t;
}

// A placeholder of an inserted project's task, known in the master by original unique id.
CTask *placeholder(CProject &project, int uid, const std::wstring &name, int originalUid, int parentUid = 0) {
    CTask *t = task(project, uid, name, parentUid);
    t->SetTaskFlags(CTask::ExternalFlag);
    t->SetOriginalUID(originalUid);
    return t;
}

std::vector<std::wstring> names(CProject &project) {
    std::vector<std::wstring> out;
    for (CTask *t : project.GetTasks()->GetVector())
        out.push_back(t->GetName());
    return out;
}

CTaskDependency *link(CProject &project, CTask *from, CTask *to) {
    auto *l = new CTaskDependency;
    l->SetFrom(from);
    l->SetTo(to);
    project.GetTasks()->GetDependencies()->Add(l);
    from->GetSuccessorTasks()->GetVector().push_back(l);
    to->GetPredecessorTasks()->GetVector().push_back(l);
    return l;
}

}  // namespace

TEST(ForeignProjectStructure, PlaceholdersGiveWayToTheTasksTheyStandFor) {
    CProject project;
    // Inserted project 1: ids 0x00010000.. in the master stand for 0x800000.. in the model.
    project.GetInsertedProjectUIDOffsets()[0x00010000] = 0x800000 - 0x00010000;
    CTask *root = task(project, 0, L"Master");
    CTask *design = task(project, 1, L"Design");
    CTask *p = placeholder(project, 2, L"Build", 0x00010005);
    CTask *test = task(project, 3, L"Test");
    CTask *lost = placeholder(project, 4, L"Missing", 0x00010009);      // no task 0x800009
    CTask *foreign = placeholder(project, 5, L"Unknown", 0x00070001);   // no offset for it
    task(project, 0x800004, L"Build (sub)", 0);
    CTask *build = task(project, 0x800005, L"Design", 0x800004);  // same name as an earlier task
    CTask *inner = task(project, 0x800006, L"Inner", 0x800005);

    CTaskDependency *in = link(project, design, p);
    CTaskDependency *out = link(project, p, test);
    auto *resource = new CResource;
    project.GetResources()->Add(resource);
    auto *assignment = new CAssignment;
    assignment->SetTask(p);
    assignment->SetResource(resource);
    p->GetAssignments()->Add(assignment);
    resource->GetAssignments()->Add(assignment);

    project.UpdateStructure();

    EXPECT_EQ(names(project), (std::vector<std::wstring>{L"Master", L"Design", L"Design", L"Test", L"Missing",
                                                         L"Unknown", L"Build (sub)", L"Inner"}));
    EXPECT_EQ(project.GetTasks()->GetAt(1), design);  // the earlier task of that name stays
    EXPECT_EQ(project.GetTasks()->GetAt(2), build);
    EXPECT_EQ(project.GetTasks()->GetAt(4), lost);
    EXPECT_EQ(project.GetTasks()->GetAt(5), foreign);
    EXPECT_EQ(project.GetTasks()->GetItem(2), nullptr);
    EXPECT_EQ(project.GetTasks()->GetItem(0x800005), build);
    EXPECT_EQ(project.GetTasks()->GetOriginalUIDs(), (std::map<int, int>{{2, 0x00010005}}));

    EXPECT_EQ(in->GetTo(), build);
    EXPECT_EQ(out->GetFrom(), build);
    EXPECT_EQ(build->GetPredecessorTasks()->GetVector(), std::vector<CTaskDependency *>{in});
    EXPECT_EQ(build->GetSuccessorTasks()->GetVector(), std::vector<CTaskDependency *>{out});
    EXPECT_EQ(assignment->GetTask(), build);
    EXPECT_EQ(build->GetAssignments()->GetVector(), std::vector<CAssignment *>{assignment});
    EXPECT_EQ(assignment->GetParent(), resource->GetAssignments());

    // The outline.
    EXPECT_EQ(root->GetParentTask(), nullptr);
    EXPECT_EQ(design->GetParentTask(), root);
    EXPECT_EQ(design->GetOutlineNumber(), L"1");
    EXPECT_EQ(test->GetOutlineNumber(), L"2");
    EXPECT_EQ(inner->GetParentTask(), build);
    EXPECT_EQ(build->GetParentTask(), project.GetTasks()->GetItem(0x800004));
    EXPECT_EQ(inner->GetOutlineNumber(), build->GetOutlineNumber() + L".1");
}

TEST(ForeignProjectStructure, ChainsAreFollowedOnceAndCirclesEnd) {
    CProject project;
    project.GetInsertedProjectUIDOffsets()[0x00010000] = 0x800000 - 0x00010000;
    project.GetInsertedProjectUIDOffsets()[0x00020000] = 0xC00000 - 0x00020000;
    project.GetInsertedProjectUIDOffsets()[0x00030000] = -0x00030000;
    task(project, 0, L"Master");
    placeholder(project, 1, L"Outer", 0x00010001);
    // The inserted project's task is itself a placeholder of a project inserted in it.
    placeholder(project, 0x800001, L"Middle", 0x00020001);
    CTask *real = task(project, 0xC00001, L"Real");
    // Two placeholders that name each other.
    placeholder(project, 7, L"Ping", 0x00010008);
    CTask *pong = placeholder(project, 0x800008, L"Pong", 0x00030007);

    project.UpdateStructure();
    EXPECT_EQ(names(project), (std::vector<std::wstring>{L"Master", L"Real", L"Pong"}));
    EXPECT_EQ(project.GetTasks()->GetAt(1), real);
    EXPECT_EQ(project.GetTasks()->GetAt(2), pong);
    EXPECT_EQ(project.GetTasks()->GetOriginalUIDs().size(), 3u);
}

TEST(ForeignProjectStructure, TheOutlineRefusesCircles) {
    CProject project;
    CTask *first = task(project, 10, L"First", 12);
    CTask *a = task(project, 11, L"A", 12);
    CTask *b = task(project, 12, L"B", 11);
    CTask *self = task(project, 13, L"Self", 13);
    CTask *orphan = task(project, 14, L"Orphan", 99);
    project.UpdateStructure();
    EXPECT_EQ(first->GetParentTask(), nullptr);  // the first task never gets a parent
    EXPECT_EQ(a->GetParentTask(), b);
    EXPECT_EQ(b->GetParentTask(), nullptr);
    EXPECT_EQ(self->GetParentTask(), nullptr);
    EXPECT_EQ(orphan->GetParentTask(), nullptr);
    EXPECT_EQ(*b->GetChildTasks(), std::vector<CTask *>{a});
}
