// The resource load profile of the leveller: collection, the period insertion cases, the queries
// and the over-allocation report.

#include "LevelingFixture.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// "hh:mm-hh:mm units T1,T2" for every period of the resource, in list order (same-day periods),
// or "dd hh:mm-dd hh:mm units ..." with day=true.
QStringList describe(const ResourceLoad &load, bool day = false) {
    const QString pattern = day ? QStringLiteral("ddd hh:mm") : QStringLiteral("hh:mm");
    QStringList lines;
    for (const LoadPeriod &p : load.periods) {
        QStringList names;
        for (const LoadedTask &t : p.tasks)
            names << t.name;
        lines << QStringLiteral("%1-%2 %3 %4")
                     .arg(QLocale::c().toString(p.start, pattern), QLocale::c().toString(p.finish, pattern),
                          QString::number(p.units), names.join(QLatin1Char(',')));
    }
    return lines;
}

QDateTime monday(int hour, int minute = 0) { return QDateTime(QDate(2024, 1, 8), QTime(hour, minute), Qt::UTC); }

struct InsertCase {
    const char *name;
    int from, to;             // hours of the interval of task Y (50 units already on X at 10-20)
    const char *task;         // "Y", or "X" for a second allocation of the task already there
    QStringList expected;
    double peak;
};

class LoadPeriodInsertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(LoadPeriodInsertion, SplitsAndSumsLikeTheCaseSays) {
    const InsertCase &c = GetParam();
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *x = f.task(QStringLiteral("X"), -1, {});
    CTask *y = f.task(QStringLiteral("Y"), -1, {});
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.addAllocation(r->GetID().value(), monday(10), monday(20), 50, x->GetID().value());
    const bool second = QByteArray(c.task) == "X";
    leveler.addAllocation(r->GetID().value(), monday(c.from), monday(c.to), second ? 50 : 30,
                          (second ? x : y)->GetID().value());
    const ResourceLoad &load = leveler.resourceTasks(r->GetID().value());
    EXPECT_EQ(describe(load), c.expected);
    EXPECT_DOUBLE_EQ(load.peakUnits, c.peak);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadPeriodInsertion,
    ::testing::Values(
        InsertCase{"Same", 10, 20, "Y", {"10:00-20:00 80 X,Y"}, 80},
        InsertCase{"SameStartLonger", 10, 22, "Y", {"10:00-20:00 80 X,Y", "20:00-22:00 30 Y"}, 80},
        InsertCase{"SameStartShorter", 10, 15, "Y", {"10:00-15:00 80 X,Y", "15:00-20:00 50 X"}, 80},
        InsertCase{"SameFinishEarlier", 8, 20, "Y", {"10:00-20:00 80 X,Y", "08:00-10:00 30 Y"}, 80},
        InsertCase{"SameFinishLater", 15, 20, "Y", {"15:00-20:00 80 X,Y", "10:00-15:00 50 X"}, 80},
        InsertCase{"Inside", 12, 15, "Y", {"12:00-15:00 80 X,Y", "10:00-12:00 50 X", "15:00-20:00 50 X"}, 80},
        InsertCase{"Around", 8, 22, "Y", {"10:00-20:00 80 X,Y", "08:00-10:00 30 Y", "20:00-22:00 30 Y"}, 80},
        InsertCase{"OverTheEnd", 15, 22, "Y", {"15:00-20:00 80 X,Y", "10:00-15:00 50 X", "20:00-22:00 30 Y"}, 80},
        InsertCase{"OverTheStart", 8, 15, "Y", {"10:00-15:00 80 X,Y", "08:00-10:00 30 Y", "15:00-20:00 50 X"}, 80},
        InsertCase{"TouchingAfter", 20, 22, "Y", {"10:00-20:00 50 X", "20:00-22:00 30 Y"}, 50},
        InsertCase{"TouchingBefore", 8, 10, "Y", {"10:00-20:00 50 X", "08:00-10:00 30 Y"}, 50},
        InsertCase{"Empty", 12, 12, "Y", {"10:00-20:00 50 X"}, 50},
        InsertCase{"SameTaskOverlapsItself", 12, 15, "X", {"10:00-20:00 50 X", "12:00-15:00 50 X"}, 50}),
    [](const auto &info) { return std::string(info.param.name); });

// Chained insertions: a third allocation across two existing periods splits both and keeps every
// part's load.
TEST(ResourceLoadTest, ThirdAllocationAcrossTwoPeriodsKeepsEachPartsLoad) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *a = f.task(QStringLiteral("A"), -1, {});
    CTask *b = f.task(QStringLiteral("B"), -1, {});
    CTask *c = f.task(QStringLiteral("C"), -1, {});
    CResourceLeveler leveler(&f.project(), f.engine.get());
    const int id = r->GetID().value();
    leveler.addAllocation(id, monday(8), monday(12), 100, a->GetID().value());
    leveler.addAllocation(id, monday(12), monday(16), 50, b->GetID().value());
    leveler.addAllocation(id, monday(10), monday(14), 25, c->GetID().value());
    EXPECT_EQ(describe(leveler.resourceTasks(id)),
              (QStringList{"10:00-12:00 125 A,C", "12:00-14:00 75 B,C", "08:00-10:00 100 A", "14:00-16:00 50 B"}));
    EXPECT_DOUBLE_EQ(leveler.resourceTasks(id).peakUnits, 125);
}

// Two resources over a Monday-Friday week, laid out by the scheduling pass.
TEST(ResourceLoadTest, CollectsTwoResourcesOverAWeek) {
    LevelingFixture f;
    CResource *r1 = f.resource(QStringLiteral("Ann"), 100);
    CResource *r2 = f.resource(QString(), 50);
    f.task(QStringLiteral("A"), 40, {{r1, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("B"), 16, {{r1, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("C"), 8, {{r2, 50}, {r1, 25}}, "2024-01-10 09:00");
    f.schedule();

    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    ASSERT_EQ(leveler.resources().size(), 2u);
    const ResourceLoad &ann = leveler.resourceTasks(r1->GetID().value());
    EXPECT_EQ(ann.name, QStringLiteral("Ann"));
    EXPECT_EQ(describe(ann, true), (QStringList{"Mon 09:00-Tue 18:00 200 A,B", "Wed 09:00-Wed 18:00 125 A,C",
                                                "Tue 18:00-Wed 09:00 100 A", "Wed 18:00-Fri 18:00 100 A"}));
    EXPECT_DOUBLE_EQ(ann.peakUnits, 200);
    const ResourceLoad &other = leveler.resourceTasks(r2->GetID().value());
    EXPECT_EQ(other.name, QStringLiteral("ResourceID:%1").arg(r2->GetNumber()));
    EXPECT_EQ(describe(other, true), QStringList{"Wed 09:00-Wed 18:00 50 C"});
    EXPECT_DOUBLE_EQ(leveler.resourceMaxUnits(r2->GetID().value()), 50);

    EXPECT_TRUE(leveler.hasOverallocation());
    EXPECT_EQ(leveler.overallocatedResources(), (QList<QPair<int, QString>>{{r1->GetID().value(), "Ann"}}));

    // The loaded task carries the task's own dates, not the allocation's.
    const LoadedTask &a = ann.periods[0].tasks[0];
    EXPECT_EQ(a.start, at("2024-01-08 09:00"));
    EXPECT_EQ(a.finish, at("2024-01-12 18:00"));
    EXPECT_DOUBLE_EQ(a.units, 100);
    EXPECT_TRUE(a.movable);

    leveler.clear();
    EXPECT_TRUE(leveler.resources().empty());
    EXPECT_FALSE(leveler.hasOverallocation());
}

TEST(ResourceLoadTest, LeavesOutPlaceholderMaterialMilestonesAndGaps) {
    LevelingFixture f;
    CResource *placeholder = static_cast<CResource *>(f.project().GetResource(DBOID(1)));
    CResource *material = f.resource(QStringLiteral("Sand"), 100, EResourceType::Material);
    CResource *worker = f.resource(QStringLiteral("Bob"), 100);
    f.task(QStringLiteral("P"), 8, {{placeholder, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("M"), 8, {{material, 300}}, "2024-01-08 09:00");
    CTask *milestone = f.task(QStringLiteral("MS"), 8, {{worker, 300}}, "2024-01-08 09:00");
    milestone->setMilestone(true);
    CTask *gapped = f.task(QStringLiteral("G"), 4, {{worker, 100}}, "2024-01-09 09:00");
    f.schedule();
    // A gap chunk of the worker's assignment never loads the resource.
    IAssignment *assignment = gapped->GetAssignments().first();
    auto gap = std::make_shared<TimePhase>(*assignment->GetTimePhases().front());
    gap->timeType = ETimePhaseType::Gap;
    gap->start = at("2024-01-09 09:00");
    gap->finish = at("2024-01-09 18:00");
    assignment->GetTimePhases().push_back(gap);

    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_EQ(leveler.resources().size(), 1u);
    EXPECT_EQ(describe(leveler.resourceTasks(worker->GetID().value()), true),
              QStringList{"Tue 09:00-Tue 13:00 100 G"});
    EXPECT_FALSE(leveler.hasOverallocation());  // peak 100 equals max 100
    EXPECT_DOUBLE_EQ(leveler.resourceMaxUnits(material->GetID().value()), -1.0);
    EXPECT_TRUE(leveler.resourceTasks(material->GetID().value()).periods.empty());
    EXPECT_DOUBLE_EQ(leveler.resourceTasks(material->GetID().value()).peakUnits, 0.0);
    EXPECT_TRUE(leveler.overallocationReport().isEmpty());
}

TEST(ResourceLoadTest, MovableFlagFollowsProgressSummaryAndLinks) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *free = f.task(QStringLiteral("Free"), 8, {{r, 100}}, "2024-01-08 09:00");
    CTask *started = f.task(QStringLiteral("Started"), 8, {{r, 100}}, "2024-01-08 09:00");
    CTask *predecessor = f.task(QStringLiteral("Before"), 8, {{r, 100}}, "2024-01-08 09:00");
    CTask *successor = f.task(QStringLiteral("After"), 8, {{r, 100}});
    CTask *ssDriver = f.task(QStringLiteral("Driver"), 8, {{r, 100}}, "2024-01-08 09:00");
    CTask *ssFollower = f.task(QStringLiteral("Follower"), 8, {});
    f.link(predecessor, successor);
    f.link(ssDriver, ssFollower, TaskLink::StartToStart);
    f.schedule();
    started->setPercentComplete(10);

    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    QMap<QString, bool> movable;
    for (const LoadPeriod &p : leveler.resourceTasks(r->GetID().value()).periods)
        for (const LoadedTask &t : p.tasks)
            movable[t.name] = t.movable;
    EXPECT_TRUE(movable.value("Free"));
    EXPECT_FALSE(movable.value("Started", true));
    EXPECT_TRUE(movable.value("Before"));  // a finish-to-start successor does not pin it
    EXPECT_FALSE(movable.value("After", true));
    EXPECT_FALSE(movable.value("Driver", true));
    EXPECT_EQ(movable.size(), 5);
    (void)free;
}

TEST(ResourceLoadTest, ReportListsOverallocatedPeriodsAndTheirTasks) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("Ann"), 150);
    CResource *calm = f.resource(QStringLiteral("Calm"), 100);
    CTask *a = f.task(QStringLiteral("Alpha"), 16, {{r, 100}, {calm, 50}}, "2024-01-08 09:00");
    CTask *b = f.task(QString(), 4, {{r, 100}}, "2024-01-08 09:00");
    f.schedule();
    a->setStartSlack(Duration(10 * H + 1800));
    a->setFinishSlack(Duration(-(5 * H + 1800)));
    b->setStartSlack(Duration(3 * H));
    b->setFinishSlack(Duration(0));

    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_EQ(leveler.overallocationReport(),
              QStringLiteral("Ann (max unit - 150)\n"
                             "\t08.01.2024 09:00 - 08.01.2024 13:00 allocated at 200 units. Assigned tasks:\n"
                             "Alpha (moveable:1, start slack 10h, finish slack -5h)\n"
                             "TaskID: %1 (moveable:1, start slack 3h, finish slack 0h)\n")
                  .arg(b->GetNumber()));
}

TEST(ResourceLoadTest, UnknownTaskOfAnAllocationAbortsCollection) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CResourceLeveler leveler(&f.project(), f.engine.get());
    EXPECT_THROW(leveler.addAllocation(r->GetID().value(), monday(9), monday(10), 100, 999), std::logic_error);
}

}  // namespace
