// Resources and rate groups: material rules, pinned values, the rate in force on a date and the
// rate-table edits.

#include "ResourceTestSupport.h"

#include "model/RateGroupRates.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Returns the text of a thrown std::exception, or a fixed text when nothing is thrown, so that a
// missing refusal shows up as a failed comparison.
template <class F>
std::string messageOf(F &&f) {
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(Resource, NewResourceDefaults) {
    CTestEngine engine;
    // The identifier passed here is that of the calendar, not of the resource: GetID stays
    // invalid, while GetCalendar looks up 1 in the project.
    CResource resource(nullptr, &engine, DBOID(1), 7);
    EXPECT_FALSE(isValid(resource.GetID()));
    EXPECT_EQ(resource.GetType(), EResourceType::Work);
    EXPECT_EQ(resource.GetAccrueAt(), EAccrueAtType::Prorated);
    EXPECT_EQ(resource.GetMaxUnits(), 100.0);
    EXPECT_EQ(resource.GetNumber(), 7);
    EXPECT_TRUE(resource.GetName().isEmpty());
    EXPECT_EQ(resource.GetCalendar(), engine.project.GetCalendar(DBOID(1)));
}

TEST(Resource, MaterialRules) {
    CTestEngine engine;
    CResource &work = engine.addResource(2);
    // A label on a work resource is refused with an exception, unlike the setters on a material
    // resource below, which ignore the value quietly.
    EXPECT_EQ(messageOf([&] { work.SetMaterialLabel(QStringLiteral("kg")); }),
              "You can not add material label to non-material resource");
    EXPECT_TRUE(work.SetMaterialLabel(QString()));  // a null label is accepted silently
    work.SetMaxUnits(50);
    EXPECT_EQ(work.GetOvertimeRate(), 7.0);

    // A work resource turned material: the stored values stay, the getters answer 0.
    work.fields().maxUnits = 150.0;
    work.fields().materialLabel = QStringLiteral("t");
    work.fields().type = EResourceType::Material;
    EXPECT_EQ(work.GetMaxUnits(), 0.0);
    EXPECT_EQ(work.GetOvertimeRate(), 0.0);
    EXPECT_EQ(work.GetOvertimeCost(), 0.0);
    EXPECT_EQ(work.GetMaterialLabel(), QStringLiteral("t"));
    // Neither this call nor the next one throws or reaches the engine, and the stored 150 stays.
    work.SetMaxUnits(10);
    work.SetOvertimeRate(10);
    EXPECT_TRUE(work.SetMaterialLabel(QStringLiteral("kg")));
    // Two entries in all: the units set while it was a work resource and the label set once it was
    // material. The accepted null label left no entry.
    EXPECT_EQ(engine.calls, QStringList({"maxunits 50", "label kg"}));
    EXPECT_EQ(work.fields().maxUnits, 150.0);
}

TEST(Resource, MaterialWorkIsTheQuantitySharedByProgress) {
    CTestEngine engine;
    engine.addTask(10);
    CResource &material = engine.addResource(2, EResourceType::Material);
    // For a material resource the 300 is a quantity, not a percentage. It is split by the length
    // of the phases: 4 of 8 hours are done, so 300 * 4 / 8 = 150 is actual and 150 remains.
    CAssignment &a = engine.addAssignment(1, 10, 2, 300.0);
    addPhase(a, ETimePhaseType::ActualWork, at(2024, 1, 8, 9), at(2024, 1, 8, 13), 4 * Hour);
    addPhase(a, ETimePhaseType::RemainingWork, at(2024, 1, 8, 14), at(2024, 1, 8, 18), 4 * Hour);
    EXPECT_EQ(material.GetActualWork(), Duration(150));
    EXPECT_EQ(material.GetRemainingRegularWork(), Duration(150));
    // The total has to agree with its parts for material as well.
    EXPECT_EQ(material.GetWork(), material.GetRegularWork() + material.GetOvertimeWork());

    // No duration at all: nothing, and no division by zero anywhere.
    a.GetTimePhases().clear();
    EXPECT_EQ(material.GetActualWork(), Duration(0));
    EXPECT_EQ(material.GetRemainingRegularWork(), Duration(0));
    EXPECT_EQ(a.GetWork(), Duration(0));
    EXPECT_EQ(a.GetRemainingOvertimeWork(), Duration(0));
    EXPECT_EQ(a.GetWorkInRange(at(2024, 1, 8), at(2024, 1, 9)), 0.0);
}

TEST(Resource, WorkSumsAssignmentsAndPinnedValuesStay) {
    CTestEngine engine;
    engine.addTask(10);
    engine.addTask(11);
    CResource &pool = engine.addResource(2);
    CAssignment &a = engine.addAssignment(1, 10, 2, 50.0);
    // The phase lasts 8 working hours, although it spans 9 on the clock. At 50 percent units it
    // counts as 4 hours of actual work.
    addPhase(a, ETimePhaseType::ActualWork, at(2024, 1, 8, 9), at(2024, 1, 8, 18), 8 * Hour);
    CAssignment &b = engine.addAssignment(2, 11, 2, 100.0);
    addPhase(b, ETimePhaseType::RemainingWork, at(2024, 1, 9, 9), at(2024, 1, 9, 13), 4 * Hour);
    // The last argument marks the phase as overtime, so its 2 hours go to the remaining overtime
    // work and not to the regular work.
    addPhase(b, ETimePhaseType::RemainingWork, at(2024, 1, 9, 14), at(2024, 1, 9, 16), 2 * Hour, true);
    // This field feeds GetAssignedOvertimeWork alone: that gives 1 hour, while the phases give 2
    // hours of overtime.
    b.setOvertimeWorkField(Duration(Hour));
    EXPECT_EQ(pool.GetActualWork(), Duration(4 * Hour));
    EXPECT_EQ(pool.GetRemainingRegularWork(), Duration(4 * Hour));
    EXPECT_EQ(pool.GetRemainingOvertimeWork(), Duration(2 * Hour));
    // 4 hours actual, 4 hours remaining regular and 2 hours remaining overtime make 10.
    EXPECT_EQ(pool.GetWork(), Duration(10 * Hour));
    EXPECT_EQ(pool.GetAssignedOvertimeWork(), Duration(Hour));

    CResource &mirror = engine.addResource(3);
    // Each getter returns a different number, so a value copied into the wrong place would be
    // noticed.
    struct Source : CNotBuiltIResource {
        double GetPeakUnits() const override { return 2.5; }
        Duration GetActualWork() const override { return Duration(11); }
        Duration GetRemainingRegularWork() const override { return Duration(22); }
        Duration GetAssignedOvertimeWork() const override { return Duration(33); }
        double GetActualCost() const override { return 44; }
        double GetRemainingCost() const override { return 55; }
        double GetActualOvertimeCost() const override { return 66; }
        double GetRemainingOvertimeCost() const override { return 77; }
    } source;
    // From here on the copied values answer in place of sums over assignments. The 8 hours added
    // below must not change them.
    mirror.CopyComputedValues(&source);
    engine.addTask(12);
    CAssignment &own = engine.addAssignment(3, 12, 3);
    addPhase(own, ETimePhaseType::ActualWork, at(2024, 1, 8, 9), at(2024, 1, 8, 18), 8 * Hour);
    EXPECT_EQ(mirror.GetPeakUnits(), 2.5);
    EXPECT_EQ(mirror.GetActualWork(), Duration(11));
    // Not copied itself: it is the sum of the pinned actual work, 11, and the pinned remaining
    // regular work, 22.
    EXPECT_EQ(mirror.GetRegularWork(), Duration(33));
    EXPECT_EQ(mirror.GetAssignedOvertimeWork(), Duration(33));
    EXPECT_EQ(mirror.GetActualCost(), 44);
    EXPECT_EQ(mirror.GetRemainingCost(), 55);
    EXPECT_EQ(mirror.GetActualOvertimeCost(), 66);
    EXPECT_EQ(mirror.GetRemainingOvertimeCost(), 77);
    // Its only assignment has no overtime phase, hence 0.
    EXPECT_EQ(mirror.GetOvertimeWork(), Duration(0));  // not pinned: follows its own assignments
}

TEST(Resource, CompareAndCopyFields) {
    CTestEngine engine;
    CResource::Fields fields;
    fields.name = QStringLiteral("Ann");
    fields.email = QStringLiteral("ann@example.org");
    CResource a(nullptr, &engine, DBOID(5), DBOID(1), 1, fields);
    CResource b(nullptr, &engine, DBOID(5), DBOID(1), 1, fields);
    b.fields().email = QStringLiteral("other");  // not compared
    EXPECT_NO_THROW(a.Compare(b));
    // Units are compared without a tolerance, so even this small difference makes Compare throw.
    b.fields().maxUnits = 100.0000001;
    EXPECT_EQ(messageOf([&] { a.Compare(b); }), "Two resources are not the same");
    b.fields().name = QStringLiteral("Bob");
    b.setNumber(9);
    // Copies the name, the number and the units, as the last Compare needs, but leaves the email
    // alone. Since Compare does not look at the email, the two still count as the same.
    a.CopyFields(b);
    EXPECT_EQ(a.GetName(), QStringLiteral("Bob"));
    EXPECT_EQ(a.GetNumber(), 9);
    EXPECT_EQ(a.GetEmail(), QStringLiteral("ann@example.org"));
    EXPECT_NO_THROW(a.Compare(b));
}

TEST(RateGroup, RateInForceOnADate) {
    CTestEngine engine;
    CResourceRateGroup group(nullptr, &engine, DBOID(7), DBOID(2), QStringLiteral("A"));
    CRateGroupRates rates(group);
    // A rate without a start and an end becomes the default, which answers for any date that no
    // dated rate covers.
    rates.AddRate(rate(1, 10.0));
    EXPECT_EQ(group.GetRateAt(QDate(1700, 1, 1)).ID, DBOID(1));  // no dated rates: the default

    rates.AddRate(rate(2, 20.0, CResourceRate::PerHour, {}, at(2024, 1, 31)));           // open start
    // Rates 2 and 3 both cover January 15 to 31. Such an overlap is accepted and settled at
    // lookup.
    rates.AddRate(rate(3, 30.0, CResourceRate::PerHour, at(2024, 1, 15), at(2024, 3, 1)));  // overlaps 2
    rates.AddRate(rate(4, 40.0, CResourceRate::PerHour, at(2024, 6, 1), {}));             // open end
    // Open ends have limits: an open start reaches back to 1800-01-01 and an open end runs to
    // 2800-01-01, and one day beyond either the default applies. It also fills the gap from
    // 2024-03-02 to the start of rate 4.
    const struct {
        QDate date;
        int expected;
    } cases[] = {
        {QDate(1800, 1, 1), 2},  {QDate(1799, 12, 31), 1}, {QDate(2024, 1, 20), 2},  // first added wins
        {QDate(2024, 1, 31), 2}, {QDate(2024, 2, 1), 3},   {QDate(2024, 3, 1), 3},   // end date included
        {QDate(2024, 3, 2), 1},  {QDate(2024, 6, 1), 4},   {QDate(2800, 1, 1), 4},
        {QDate(2800, 1, 2), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(group.GetRateAt(c.date).ID, DBOID(c.expected)) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(RateGroup, RateTableEditsAndRefusals) {
    CTestEngine engine;
    CResourceRateGroup group(nullptr, &engine, DBOID(7), DBOID(2), QStringLiteral("A"));
    CRateGroupRates rates(group);
    rates.AddRate(rate(0, 5.0));  // the unloaded default (identifier 0) is replaced
    EXPECT_EQ(group.GetRates().DefaultRate.StandardRate, 5.0);
    // The default still has identifier 0, so it may be replaced again. After this it has
    // identifier 1, and a further default is refused.
    rates.AddRate(rate(1, 10.0));
    EXPECT_EQ(group.GetRates().DefaultRate.ID, DBOID(1));
    EXPECT_EQ(messageOf([&] { rates.AddRate(rate(9, 1.0)); }),
              "You are attempting to add default rate to rate group that already has one!");

    rates.AddRate(rate(2, 20.0, CResourceRate::PerHour, at(2024, 1, 1)));
    // The identifier alone decides: the start date differs from that of the stored rate 2, yet the
    // addition is refused.
    EXPECT_EQ(messageOf([&] { rates.AddRate(rate(2, 21.0, CResourceRate::PerHour, at(2025, 1, 1))); }),
              "Rate with this ID is already present");
    // GetRate on the editor hands out a reference into the group's own table, so the assignment
    // takes effect at once, without a step to save it.
    rates.GetRate(DBOID(2)).StandardRate = 25.0;
    EXPECT_EQ(group.GetRate(DBOID(2)).StandardRate, 25.0);
    // A lookup by identifier also finds the default rate, not just the dated ones.
    EXPECT_EQ(group.GetRate(DBOID(1)).StandardRate, 10.0);
    EXPECT_EQ(messageOf([&] { rates.GetRate(DBOID(8)); }), "Invalid rate ID!");
    EXPECT_EQ(messageOf([&] { group.GetRate(DBOID(8)); }), "Can`t find appropriate resource rate");

    // A copy of the whole table, so that the comparison after the two refusals is not made with
    // the table itself.
    const RateGroupRates before = group.GetRates();
    EXPECT_EQ(messageOf([&] { rates.DeleteRate(DBOID(1)); }), "Can`t delete default rate");
    EXPECT_EQ(messageOf([&] { rates.DeleteRate(DBOID(8)); }), "Can`t find appropriate rate to delete");
    EXPECT_EQ(group.GetRates(), before);  // refusals change nothing
    rates.DeleteRate(DBOID(2));
    EXPECT_TRUE(group.GetRates().DatedRates.empty());
}

TEST(RateGroup, DefaultGroupAndCompare) {
    CTestEngine engine;
    CResource &resource = engine.addResource(2);
    CResourceRateGroup &byDefault = engine.group(2);
    // A second group of the same resource. Being added does not make it the default.
    auto *other = new CResourceRateGroup(&engine.project.rateGroups(), &engine, DBOID(50), DBOID(2), "B");
    engine.project.rateGroups().add(other);
    EXPECT_TRUE(byDefault.IsDefault());
    EXPECT_FALSE(other->IsDefault());
    // Whether a group is the default is read from the resource on each call, so clearing the
    // identifier there changes the answer without touching the group.
    resource.setDefaultRateGroupID(INVALID_DBOID);
    EXPECT_FALSE(byDefault.IsDefault());

    // Has the same identifiers and name but belongs to no container, and Compare accepts it as
    // equal.
    CResourceRateGroup copy(nullptr, &engine, DBOID(50), DBOID(2), QStringLiteral("B"));
    EXPECT_NO_THROW(other->Compare(copy));
    // One extra dated rate in the copy is enough to make the groups differ, so the rate table is
    // part of the comparison.
    CRateGroupRates(copy).AddRate(rate(3, 1.0, CResourceRate::PerHour, at(2024, 1, 1)));
    EXPECT_EQ(messageOf([&] { other->Compare(copy); }), "Two rate groups are not the same");
}
