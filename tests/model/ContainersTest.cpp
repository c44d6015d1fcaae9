/*
 * Checks the object containers from the outside: what they accept, how lookups and sorted or
 * per-key lists follow additions, removals and changed keys, and who frees an object. The tests
 * add fakes to a container, change something and compare the answers. Many of them query once
 * before the change, so that it meets lists that are already built. Objects still held are left to
 * the container, while one taken out by Remove belongs to the test, which deletes it. The last
 * test drives CKeyedLists directly with plain records.
 */
#include "Fakes.h"

#include "model/AssignmentsContainer.h"
#include "model/CalendarsContainer.h"
#include "model/ResourceRateGroupContainer.h"
#include "model/ResourcesContainer.h"

#include <gtest/gtest.h>

namespace {

// Records the hook calls of a plain container over resources.
class CRecordingContainer final : public CNumberedObjectsContainer<IResource> {
public:
    // Clearing has to happen here: once the base destructor runs, virtual calls no longer reach
    // this class, so the hook below would not see the objects that are still held.
    ~CRecordingContainer() override { clear(); }
    int removedCalls = 0;

protected:
    // Counts objects that really left the container. A Remove that finds nothing must leave the
    // count alone.
    void OnObjectRemoved(IResource *) override { ++removedCalls; }
};

}  // namespace

TEST(ObjectsContainer, AddRefusesNullAndDuplicates) {
    CRecordingContainer container;
    auto *resource = new CFakeResource(&container, 5, 1);
    EXPECT_TRUE(container.add(resource));
    // Duplicates are judged by pointer here. Two different objects that share an identifier are
    // both accepted, as EqualIdentifiersLookUpTheLaterOne shows.
    EXPECT_FALSE(container.add(resource));
    EXPECT_FALSE(container.add(nullptr));
    EXPECT_EQ(container.objects().size(), 1);
}

TEST(ObjectsContainer, RemoveOfAnAbsentIdentifierChangesNothing) {
    CRecordingContainer container;
    container.add(new CFakeResource(&container, 5, 1));
    EXPECT_EQ(container.findById(DBOID(5))->GetNumber(), 1);  // caches built
    // No object has identifier 6, so the hook must not run and the object with identifier 5 must
    // stay.
    container.Remove(DBOID(6));
    EXPECT_EQ(container.removedCalls, 0);
    EXPECT_EQ(container.objects().size(), 1);
}

TEST(ObjectsContainer, LookupsFollowAddAndRemove) {
    CRecordingContainer container;
    auto *resource = new CFakeResource(&container, 5, 7);
    // Both lookups run on the empty container first, so the addition below has to show up in
    // lookups that have already answered null.
    EXPECT_EQ(container.findByNumber(7), nullptr);
    EXPECT_EQ(container.findById(DBOID(5)), nullptr);  // a fresh identifier cache takes the addition
    container.add(resource);
    EXPECT_EQ(container.findByNumber(7), resource);
    EXPECT_EQ(container.findById(DBOID(5)), resource);
    container.Remove(DBOID(5));
    EXPECT_EQ(container.removedCalls, 1);
    EXPECT_EQ(container.findByNumber(7), nullptr);
    EXPECT_EQ(container.findById(DBOID(5)), nullptr);
    // The destructor calls Remove(DBOID(5)) once more. The identifier is already gone, so that
    // call finds nothing, but the container must still be alive to receive it.
    delete resource;  // Remove handed it back to us
}

TEST(ObjectsContainer, EqualNumbersLookUpTheLaterOneAndSortBoth) {
    CRecordingContainer container;
    auto *first = new CFakeResource(&container, 1, 4);
    auto *third = new CFakeResource(&container, 2, 9);
    // Added last, but with the same number 4 as the first object. Sorting goes by number and then
    // by insertion, so the order added (4, 9, 4) becomes first, second, third.
    auto *second = new CFakeResource(&container, 3, 4);
    container.add(first);
    container.add(third);
    container.add(second);
    EXPECT_EQ(container.findByNumber(4), second);
    EXPECT_EQ(container.getSortedObjects(), (QList<IResource *>{first, second, third}));
}

// A built sorted list takes additions below its end in place (a task inserted at the top), after
// the objects of equal number, as a rebuild from the insertion order would place them.
TEST(ObjectsContainer, AdditionsBelowTheEndKeepTheSortedListAsARebuildWouldMakeIt) {
    CRecordingContainer container;
    auto *a = new CFakeResource(&container, 1, 2);
    auto *b = new CFakeResource(&container, 2, 5);
    auto *c = new CFakeResource(&container, 3, 9);
    for (IResource *resource : {a, b, c})
        container.add(resource);
    // This call builds the sorted list, so the three additions that follow have to be placed into
    // an existing list.
    ASSERT_EQ(container.getSortedObjects(), (QList<IResource *>{a, b, c}));
    // The list holds 2, 5, 9. Number 1 goes to the front, the second 5 behind b and the second 9
    // behind c, which gives 1, 2, 5, 5, 9, 9.
    auto *top = new CFakeResource(&container, 4, 1);
    auto *equal = new CFakeResource(&container, 5, 5);
    auto *last = new CFakeResource(&container, 6, 9);
    for (IResource *resource : {top, equal, last})
        container.add(resource);
    // Taken as a copy, because it is compared after Invalidate with the list as it is made anew. A
    // reference could end up compared with itself.
    const QList<IResource *> kept = container.getSortedObjects();
    EXPECT_EQ(kept, (QList<IResource *>{top, a, b, equal, c, last}));
    EXPECT_EQ(container.findByNumber(1), top);
    EXPECT_EQ(container.findByNumber(5), equal);
    container.Invalidate();
    EXPECT_EQ(container.getSortedObjects(), kept);
}

// A removal closes the sorted list over the object, also among equal numbers; lookups by number
// go through that list.
TEST(ObjectsContainer, RemovalsKeepTheSortedListAndTheLookupsByNumber) {
    CRecordingContainer container;
    auto *a = new CFakeResource(&container, 1, 2);
    auto *b = new CFakeResource(&container, 2, 5);
    auto *c = new CFakeResource(&container, 3, 5);
    auto *d = new CFakeResource(&container, 4, 9);
    // The insertion order d, a, c, b puts c before b among the objects numbered 5, so the lookup
    // of 5 answers b, the last of the equals.
    for (IResource *resource : {d, a, c, b})
        container.add(resource);
    EXPECT_EQ(container.getSortedObjects(), (QList<IResource *>{a, c, b, d}));
    EXPECT_EQ(container.findByNumber(5), b);
    // Identifier 2 is b. With b gone, the lookup of number 5 must fall back to c instead of
    // answering null or the removed object.
    container.Remove(DBOID(2));
    EXPECT_EQ(container.getSortedObjects(), (QList<IResource *>{a, c, d}));
    EXPECT_EQ(container.findByNumber(5), c);
    container.Remove(DBOID(1));
    EXPECT_EQ(container.getSortedObjects(), (QList<IResource *>{c, d}));
    // The null answers cover each way to miss in the list, which now holds 5 and 9: 2 and 1 lie
    // below its start and 10 lies past its end.
    EXPECT_EQ(container.findByNumber(2), nullptr);
    EXPECT_EQ(container.findByNumber(9), d);
    EXPECT_EQ(container.findByNumber(10), nullptr);
    EXPECT_EQ(container.findByNumber(1), nullptr);
    delete a;
    delete b;
}

TEST(ObjectsContainer, EqualIdentifiersLookUpTheLaterOne) {
    CRecordingContainer container;
    // The container pointer is null because both objects share identifier 3. With a pointer,
    // deleting the earlier one at the end would call Remove(3) and take out the later one.
    auto *earlier = new CFakeResource(nullptr, 3, 1);
    container.add(earlier);
    EXPECT_EQ(container.findById(DBOID(3)), earlier);
    auto *later = new CFakeResource(nullptr, 3, 2);
    container.add(later);  // goes into the fresh identifier cache
    EXPECT_EQ(container.findById(DBOID(3)), later);
    container.Remove(DBOID(3));  // takes out the first one in list order
    EXPECT_EQ(container.objects(), QList<IResource *>{later});
    delete earlier;
}

TEST(ObjectsContainer, DestroyingAnObjectRemovesItAndClearDestroysEveryObject) {
    // The counter runs on across tests, so only the difference from this starting value means
    // anything.
    const int before = CFakeResource::destroyed;
    CRecordingContainer container;
    auto *a = new CFakeResource(&container, 1, 1);
    container.add(a);
    container.add(new CFakeResource(&container, 2, 2));
    container.add(new CFakeResource(&container, 3, 3));
    delete a;  // its destructor takes it out
    EXPECT_EQ(container.objects().size(), 2);
    EXPECT_EQ(container.findById(DBOID(1)), nullptr);
    container.clear();  // each destructor calls Remove while the container clears
    EXPECT_TRUE(container.objects().isEmpty());
    EXPECT_EQ(CFakeResource::destroyed - before, 3);
    EXPECT_EQ(container.removedCalls, 3);  // one for the deleted object, two from clear
    // Clearing must leave the container in a working state, not merely empty. This object is freed
    // when the container itself goes away.
    EXPECT_TRUE(container.add(new CFakeResource(&container, 4, 4)));  // usable again
}

TEST(AssignmentsContainer, PerResourceListsFollowAChangedResource) {
    CAssignmentsContainer assignments;
    auto *a = new CFakeAssignment(&assignments, 1, 10, 100, 1000);
    auto *b = new CFakeAssignment(&assignments, 2, 11, 100, 1000);
    assignments.add(a);
    assignments.add(b);
    // Both results are kept as references across the change below. Even the key 200, which has no
    // assignments yet, gets a list of its own whose address has to stay valid.
    const QList<IAssignment *> &ofOld = assignments.GetResourceAssignments(DBOID(100));
    const QList<IAssignment *> &ofNew = assignments.GetResourceAssignments(DBOID(200));
    EXPECT_EQ(ofOld.size(), 2);
    EXPECT_TRUE(ofNew.isEmpty());

    // The setter changes only the object. The container learns nothing of it, so Invalidate has to
    // follow before the lists are read again.
    b->setResource(200);
    assignments.Invalidate();
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(100)), QList<IAssignment *>{a});
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(200)), QList<IAssignment *>{b});
    EXPECT_EQ(&ofNew, &assignments.GetResourceAssignments(DBOID(200)));  // the list kept its address
    // The task and rate group keys did not change, so those lists must come out as before: b alone
    // under task 11 and both objects under group 1000.
    EXPECT_EQ(assignments.GetTaskAssignments(DBOID(11)), QList<IAssignment *>{b});
    EXPECT_EQ(assignments.GetRateGroupAssignments(DBOID(1000)).size(), 2);
}

TEST(AssignmentsContainer, ARekeyedAssignmentMovesBetweenListsInContainerOrder) {
    CAssignmentsContainer assignments;
    auto *a = new CFakeAssignment(&assignments, 1, 10, 100, 1000);
    auto *b = new CFakeAssignment(&assignments, 2, 11, 100, 1000);
    auto *c = new CFakeAssignment(&assignments, 3, 12, 200, 2000);
    for (CFakeAssignment *assignment : {a, b, c})
        assignments.add(assignment);
    ASSERT_EQ(assignments.GetResourceAssignments(DBOID(200)), QList<IAssignment *>{c});  // lists built

    // a joins c's resource and rate group: it comes first there, as it does in the container.
    a->setResource(200);
    a->setRateGroup(2000);
    // Rekeyed is called after the setters and gets the old task, resource and rate group keys. The
    // object itself already shows the new ones, so the old lists could not be found from it.
    assignments.Rekeyed(a, DBOID(10), DBOID(100), DBOID(1000));
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(100)), QList<IAssignment *>{b});
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(200)), (QList<IAssignment *>{a, c}));
    EXPECT_EQ(assignments.GetRateGroupAssignments(DBOID(2000)), (QList<IAssignment *>{a, c}));
    EXPECT_EQ(assignments.GetRateGroupAssignments(DBOID(1000)), QList<IAssignment *>{b});
    // The task key is the same before and after, so the assignment must still be in that list
    // exactly once.
    EXPECT_EQ(assignments.GetTaskAssignments(DBOID(10)), QList<IAssignment *>{a});
    EXPECT_EQ(assignments.FindAssignment(DBOID(10), DBOID(200)), a);
    // Wrong old keys (the lists did not hold it there) make every list rebuild from what is held.
    b->setResource(300);
    // b was listed under resource 100, but 999 is passed as the old key.
    assignments.Rekeyed(b, DBOID(11), DBOID(999), DBOID(1000));
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(300)), QList<IAssignment *>{b});
    // a moved to resource 200 earlier and b has now moved to 300, so nothing is left under 100.
    EXPECT_TRUE(assignments.GetResourceAssignments(DBOID(100)).isEmpty());
}

TEST(AssignmentsContainer, FindAssignment) {
    CAssignmentsContainer assignments;
    auto *a = new CFakeAssignment(&assignments, 1, 10, 100, 1000);
    assignments.add(a);
    assignments.add(new CFakeAssignment(&assignments, 2, 10, 100, 1001));
    // Both assignments match task 10 and resource 100 and differ only in their rate group, which
    // is not part of the search.
    EXPECT_EQ(assignments.FindAssignment(DBOID(10), DBOID(100)), a);  // the first in list order
    EXPECT_EQ(assignments.FindAssignment(DBOID(10), DBOID(101)), nullptr);
    // A default-constructed identifier on either side gives null, not an exception.
    EXPECT_EQ(assignments.FindAssignment(DBOID(), DBOID(100)), nullptr);
    EXPECT_EQ(assignments.FindAssignment(DBOID(10), DBOID()), nullptr);
}

TEST(ResourcesContainer, RemovingAResourceRebuildsItsAssignmentList) {
    CAssignmentsContainer assignments;
    // Declared after the assignments container and so destroyed before it, which keeps the pointer
    // passed here valid for its whole life.
    CResourcesContainer resources(&assignments);
    auto *resource = new CFakeResource(&resources, 100, 1);
    resources.add(resource);
    assignments.add(new CFakeAssignment(&assignments, 1, 10, 100, 1000));
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(100)).size(), 1);
    // Taking out the resource does not take out its assignments: the assignment still names
    // resource 100, so the new list has one entry again.
    resources.Remove(DBOID(100));
    EXPECT_EQ(assignments.GetResourceAssignments(DBOID(100)).size(), 1);  // rebuilt from what is held
    delete resource;
}

TEST(RateGroupContainer, ResourceListsShowAddedAndRemovedGroups) {
    CAssignmentsContainer assignments;
    CResourceRateGroupContainer groups(&assignments);
    auto *g1 = new CFakeRateGroup(&groups, 1, 100);
    auto *g2 = new CFakeRateGroup(&groups, 2, 200);
    groups.add(g1);
    groups.add(g2);
    EXPECT_EQ(groups.GetResourceRateGroups(DBOID(100)), QList<IRateGroup *>{g1});
    auto *g3 = new CFakeRateGroup(&groups, 3, 100);
    // The list for resource 100 was already read above, so the new group has to be added to it,
    // behind g1.
    groups.add(g3);
    EXPECT_EQ(groups.GetResourceRateGroups(DBOID(100)), (QList<IRateGroup *>{g1, g3}));
    EXPECT_EQ(groups.FindRateGroup(DBOID(100), DBOID(3)), g3);
    // Group 3 exists but belongs to resource 100. Both identifiers have to match, so asking with
    // 200 gives null.
    EXPECT_EQ(groups.FindRateGroup(DBOID(200), DBOID(3)), nullptr);

    groups.RemoveResourceRateGroups(DBOID(100));
    EXPECT_TRUE(groups.GetResourceRateGroups(DBOID(100)).isEmpty());
    EXPECT_EQ(groups.objects(), QList<IRateGroup *>{g2});
    // Each destructor calls Remove on the container again, which finds nothing, since both groups
    // have already left it.
    delete g1;  // taken out, not destroyed: the caller owns them now
    delete g3;
}

TEST(CalendarsContainer, HoldsAndDestroysOnlyStoredCalendars) {
    const int before = CFakeCalendar::destroyed;
    // Lives on the stack and is not stored. If the container accepted it, the container would
    // later delete an object that was not made with new.
    CFakeCalendar merged(7, false);
    {
        CCalendarsContainer calendars;
        EXPECT_FALSE(calendars.add(&merged));
        EXPECT_FALSE(calendars.add(nullptr));
        EXPECT_TRUE(calendars.add(new CFakeCalendar(1, true)));
        EXPECT_EQ(calendars.findById(DBOID(1))->getID(), DBOID(1));
    }
    // The inner scope has ended the container, while the merged calendar is still alive. The
    // single destruction is therefore that of calendar 1.
    EXPECT_EQ(CFakeCalendar::destroyed - before, 1);
}

TEST(KeyedLists, ListsKeepSequenceOrderThroughGrowthTakesAndShifts) {
    // Plain records keyed by the first field, ordered by the second (as numbers of tasks are).
    struct Item {
        int key;
        quint64 order;
    };
    // The lists hold pointers into this vector, so it must not grow after the first get. Key 1 has
    // the orders 10, 30, 5, 40, 25 and key 2 has 20 and 1.
    std::vector<Item> items{{1, 10}, {2, 20}, {1, 30}, {1, 5}, {1, 40}, {1, 25}, {2, 1}};
    // The source for a rebuild. It returns all seven records every time, including those the lists
    // were told were taken, so a rebuild brings taken records back. The checks below rely on that
    // to tell edits from rebuilds.
    const auto everything = [&] {
        QList<Item *> all;
        for (Item &item : items)
            all.append(&item);
        return all;
    };
    const auto orderOf = [](const Item *item) { return item->order; };
    const auto keyOf = [](const Item *item) { return item->key; };
    const auto orders = [](const QList<Item *> &list) {
        std::vector<quint64> seen;
        for (const Item *item : list)
            seen.push_back(item->order);
        return seen;
    };

    CKeyedLists<Item> lists;
    const QList<Item *> &one = lists.get(1, everything, orderOf, keyOf);
    // Built out of order: each list is placed by number, past one inline number into a block.
    EXPECT_EQ(orders(one), (std::vector<quint64>{5, 10, 25, 30, 40}));
    EXPECT_EQ(orders(lists.get(2, everything, orderOf, keyOf)), (std::vector<quint64>{1, 20}));
    EXPECT_FALSE(lists.any(3, everything, orderOf, keyOf));

    lists.taken(&items[0], 1, 10);
    lists.taken(&items[4], 1, 40);
    lists.taken(&items[0], 1, 10);  // a second take of the same place fails: rebuild
    EXPECT_FALSE(lists.fresh());
    // This rebuild puts 10 and 40 back under key 1, so the same two takes can be made again, this
    // time without the failing third one.
    lists.get(1, everything, orderOf, keyOf);
    lists.taken(&items[0], 1, 10);
    lists.taken(&items[4], 1, 40);
    // Staying fresh shows that the next result comes from the edits: 5, 25, 30. A rebuild would
    // show 10 and 40 as well.
    EXPECT_TRUE(lists.fresh());
    EXPECT_EQ(orders(lists.get(1, everything, orderOf, keyOf)), (std::vector<quint64>{5, 25, 30}));
    EXPECT_EQ(&lists.get(1, everything, orderOf, keyOf), &one);  // the list keeps its address

    // Not part of the vector, so a rebuild would lose it. It can appear in the results only
    // through the added call.
    Item late{1, 28};
    lists.added(&late, 1, 28);
    lists.shiftSequences(26, 100);  // 28 and 30 move on, so 29 goes between 25 and them
    // The lists keep their own copy of the numbers, which the shift has moved, and the records
    // must be moved to match. Otherwise the objects and the lists would disagree on the order.
    for (Item *item : {&late, &items[2]})
        item->order += 100;
    Item between{1, 29};
    lists.added(&between, 1, 29);
    EXPECT_EQ(orders(one), (std::vector<quint64>{5, 25, 29, 128, 130}));
    // Each object is taken out by the number it is held under now. That is still 5 and 29, since
    // the shift did not touch the first and came before the second was added.
    lists.taken(&items[3], 1, 5);
    lists.taken(&between, 1, 29);
    EXPECT_EQ(orders(lists.get(1, everything, orderOf, keyOf)), (std::vector<quint64>{25, 128, 130}));

    // A single object and an emptied key.
    lists.taken(&items[6], 2, 1);
    lists.taken(&items[1], 2, 20);
    lists.drop(2);
    // The vector still has two records with key 2, so false together with fresh shows that the
    // answer did not come from a rebuild.
    EXPECT_FALSE(lists.any(2, everything, orderOf, keyOf));
    EXPECT_TRUE(lists.fresh());
}
