/*
 * Checks the two indexes behind the task structure: links listed by predecessor and successor, and
 * tasks listed by parent. Many tests read a list, change the container and read the list again, so
 * that a list kept from the first read would show up as stale. The order of results is checked
 * too, since child lists go by task number while the plain object list goes by order of addition.
 */
#include "Fakes.h"

#include "model/AssignmentsContainer.h"
#include "model/TasksContainer.h"
#include "model/TasksLinksCache.h"

#include <gtest/gtest.h>

namespace {

TaskLink link(int id, int predecessor, int successor) {
    // The predecessor comes first: link(1, 2, 3) is in the successor list of task 2 and the
    // predecessor list of task 3.
    TaskLink result{DBOID(predecessor), DBOID(successor)};
    result.ID = DBOID(id);
    return result;
}

QList<int> ids(const QList<TaskLink *> &links) {
    QList<int> result;
    for (const TaskLink *l : links)
        result.append(l->ID.value());
    return result;
}

}  // namespace

TEST(TasksLinksCache, ListsOfATaskWithoutLinksAreEmpty) {
    CTasksLinksCache cache;
    cache.AddLinks({link(1, 2, 3)});
    EXPECT_TRUE(cache.GetPredecessorLinks(DBOID(9)).isEmpty());
    EXPECT_TRUE(cache.GetSuccessorLinks(DBOID(3)).isEmpty());
    EXPECT_EQ(ids(cache.GetPredecessorLinks(DBOID(3))), QList<int>{1});
    EXPECT_EQ(ids(cache.GetSuccessorLinks(DBOID(2))), QList<int>{1});
}

// Identifier 1 is already held, so the second version with its lag of 600 is dropped. Identifier 0
// does not count as held, so both links that carry it go in: one old and two new make three.
TEST(TasksLinksCache, AddLinksSkipsHeldIdentifiersAndCopiesNewLinks) {
    CTasksLinksCache cache;
    cache.AddLinks({link(1, 2, 3)});
    TaskLink changed = link(1, 2, 3);
    changed.Lag = 600;
    cache.AddLinks({changed, link(0, 4, 3), link(0, 5, 3)});
    EXPECT_EQ(cache.objects().size(), 3);
    EXPECT_EQ(cache.findById(DBOID(1))->Lag, 0);  // the held link is unchanged
    EXPECT_EQ(cache.GetPredecessorLinks(DBOID(3)).size(), 3);
    EXPECT_EQ(cache.FindLink(DBOID(3), DBOID(5))->PredecessorID, DBOID(5));
    EXPECT_EQ(cache.FindLink(DBOID(5), DBOID(3)), nullptr);  // successor comes first
}

TEST(TasksLinksCache, UpdateLinkMovesALinkBetweenPredecessorLists) {
    CTasksLinksCache cache;
    cache.AddLinks({link(1, 2, 3), link(2, 2, 4)});
    // Both lists are read before the update, so it has to correct lists that are already in use.
    EXPECT_EQ(ids(cache.GetPredecessorLinks(DBOID(3))), QList<int>{1});
    EXPECT_EQ(ids(cache.GetPredecessorLinks(DBOID(4))), QList<int>{2});

    EXPECT_TRUE(cache.UpdateLink(link(1, 2, 4)));
    EXPECT_TRUE(cache.GetPredecessorLinks(DBOID(3)).isEmpty());
    // The order is that of the held links, not of arrival in this list, which would give 2, 1.
    EXPECT_EQ(ids(cache.GetPredecessorLinks(DBOID(4))), (QList<int>{1, 2}));
    EXPECT_FALSE(cache.UpdateLink(link(8, 2, 4)));
    EXPECT_FALSE(cache.UpdateLink(link(0, 2, 4)));
}

TEST(TasksLinksCache, RemoveAndAssign) {
    CTasksLinksCache cache;
    cache.AddLinks({link(1, 2, 3), link(2, 3, 4), link(3, 2, 4)});
    // Removal goes by identifier: link 1 is found although its tasks are given as 0. The link with
    // identifier 0 removes nothing, even though held link 2 joins the same tasks 3 and 4, and 9 is
    // unknown.
    cache.RemoveLinks({link(1, 0, 0), link(0, 3, 4), link(9, 0, 0)});
    EXPECT_EQ(ids(cache.objects()), (QList<int>{2, 3}));
    cache.RemoveLink(link(2, 0, 0));
    EXPECT_EQ(ids(cache.GetSuccessorLinks(DBOID(2))), QList<int>{3});

    CTasksLinksCache copy;
    copy.AddLinks({link(7, 1, 2)});
    // Assign replaces the content, so link 7 is gone afterwards.
    copy.Assign(cache);
    EXPECT_EQ(ids(copy.objects()), QList<int>{3});
    EXPECT_NE(copy.objects().first(), cache.objects().first());  // copies, not shared records
}

TEST(TasksContainer, ChildrenInTaskOrderWhateverTheOrderOfAddition) {
    CTasksLinksCache links;
    CAssignmentsContainer assignments;
    CTasksContainer tasks(&links, &assignments);
    auto *c = new CFakeTask(&tasks, 4, 30, 1);
    auto *a = new CFakeTask(&tasks, 2, 10, 1);
    auto *b = new CFakeTask(&tasks, 3, 20, 2);
    tasks.add(c);
    tasks.add(a);
    tasks.add(b);
    EXPECT_EQ(tasks.GetChildTasks(DBOID(1)), (QList<ITask *>{a, c}));
    EXPECT_TRUE(tasks.hasChangeFlags(DBOID(4)));

    // A parent edit changes the parent in place and refreshes the lists.
    const quint64 before = tasks.changeCount();
    // The setter alone is not enough here; the container learns of the new parent through
    // Invalidate.
    c->setParent(2);
    tasks.Invalidate();
    EXPECT_GT(tasks.changeCount(), before);
    EXPECT_EQ(tasks.GetChildTasks(DBOID(2)), (QList<ITask *>{b, c}));
    EXPECT_EQ(tasks.GetChildTasks(DBOID(1)), QList<ITask *>{a});
    EXPECT_EQ(tasks.getSortedObjects(), (QList<ITask *>{a, b, c}));
    // Tasks 3 and 4 are the first and second child of task 2, and the expected text has no part
    // for the parent.
    EXPECT_EQ(tasks.GetOutlineNumber(DBOID(3)), QStringLiteral("1"));
    EXPECT_EQ(tasks.GetOutlineNumber(DBOID(4)), QStringLiteral("2"));
}

TEST(TasksContainer, RemovingATaskDropsItsLinkListsWhichRebuildFromHeldLinks) {
    CTasksLinksCache links;
    CAssignmentsContainer assignments;
    CTasksContainer tasks(&links, &assignments);
    auto *task = new CFakeTask(&tasks, 3, 1);
    tasks.add(task);
    links.AddLinks({link(1, 2, 3), link(2, 3, 4)});
    EXPECT_EQ(ids(links.GetPredecessorLinks(DBOID(3))), QList<int>{1});
    tasks.Remove(DBOID(3));
    EXPECT_EQ(ids(links.GetPredecessorLinks(DBOID(3))), QList<int>{1});  // the links stay held
    // This list was not read before the removal, so it covers a first build, while the predecessor
    // list covers a rebuild.
    EXPECT_EQ(ids(links.GetSuccessorLinks(DBOID(3))), QList<int>{2});
    delete task;
}

// Task t[i] has identifier 10 + i and number i + 1, so t[3] is task 13 with number 4.
TEST(TasksContainer, BuiltListsFollowEachMoveInTaskOrder) {
    CTasksLinksCache links;
    CAssignmentsContainer assignments;
    CTasksContainer tasks(&links, &assignments);
    QList<CFakeTask *> t;
    for (int i = 0; i < 6; ++i) {
        t.append(new CFakeTask(&tasks, 10 + i, i + 1, 1));
        tasks.add(t.last());
    }
    EXPECT_EQ(tasks.GetChildTasks(DBOID(1)).size(), 6);
    EXPECT_TRUE(tasks.GetChildTasks(DBOID(10)).isEmpty());
    EXPECT_TRUE(tasks.HasChildTasks(DBOID(1)));
    EXPECT_FALSE(tasks.HasChildTasks(DBOID(11)));
    EXPECT_FALSE(tasks.HasChildTasks(DBOID(99)));
    // Parent edits one by one, the lists read after each: 13 and then 11 move under 10.
    for (int moved : {3, 1}) {
        // The parent is changed while the task is out of the container, so no Invalidate is
        // needed.
        tasks.Remove(DBOID(10 + moved));
        t[moved]->setParent(10);
        tasks.add(t[moved]);
        EXPECT_TRUE(tasks.GetChildTasks(DBOID(10)).contains(t[moved]));
        EXPECT_TRUE(tasks.HasChildTasks(DBOID(10)));
        EXPECT_EQ(tasks.findById(DBOID(10 + moved)), t[moved]);
    }
    EXPECT_EQ(tasks.GetChildTasks(DBOID(10)), (QList<ITask *>{t[1], t[3]}));  // by number
    EXPECT_EQ(tasks.GetChildTasks(DBOID(1)), (QList<ITask *>{t[0], t[2], t[4], t[5]}));
    // Each move puts the task at the end, so 13 and then 11 come last here.
    EXPECT_EQ(tasks.objects(), (QList<ITask *>{t[0], t[2], t[4], t[5], t[3], t[1]}));
    EXPECT_EQ(tasks.findByNumber(4), t[3]);

    // Taken from the middle and from the end; the identifier is free for a new task.
    tasks.Remove(DBOID(14));
    // Last means last added, which is t[1], not the highest number. The test now owns it and
    // deletes it at the end.
    ITask *last = tasks.TakeLast();
    EXPECT_EQ(last, t[1]);
    EXPECT_EQ(tasks.objects(), (QList<ITask *>{t[0], t[2], t[5], t[3]}));
    EXPECT_EQ(tasks.GetChildTasks(DBOID(1)), (QList<ITask *>{t[0], t[2], t[5]}));
    EXPECT_EQ(tasks.GetChildTasks(DBOID(10)), QList<ITask *>{t[3]});
    EXPECT_EQ(tasks.findById(DBOID(14)), nullptr);
    delete t[4];  // handed back by Remove; its destructor's own Remove finds nothing now
    auto *again = new CFakeTask(&tasks, 14, 9, 10);
    EXPECT_TRUE(tasks.add(again));
    EXPECT_EQ(tasks.GetChildTasks(DBOID(10)), (QList<ITask *>{t[3], again}));

    // A parent changed while the task is held shows once the container is told.
    t[0]->setParent(13);
    // Number 6 places t[5] between t[3] with 4 and the new task with 9.
    t[5]->setParent(10);
    tasks.Invalidate();
    EXPECT_TRUE(tasks.HasChildTasks(DBOID(13)));
    t[0]->setParent(1);
    tasks.Invalidate();
    EXPECT_FALSE(tasks.HasChildTasks(DBOID(13)));
    EXPECT_EQ(tasks.GetChildTasks(DBOID(10)), (QList<ITask *>{t[3], t[5], again}));
    delete last;
}
