/*
 * Checks how resource fields, named by integer column codes, are shown as text, offered to an
 * editor and written back. The fixture joins a project with three calendars, one work resource and
 * one material resource to a document, and the tests pass these to the functions under test.
 * Writes are judged by the call log that the fakes share, and refused input by the warnings that
 * the recording services collect.
 */
#include "EditingFakes.h"

#include "fields/EditorData.h"
#include "fields/ResourceFieldAccess.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class ResourceFieldAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Number texts are compared literally, such as "50.5 %", so the default locale is fixed to
        // one with a decimal point. TearDown resets it because the default is process-wide.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        document.project = &project;
        document.config = &config;
        project.calendars = {&standard, &night, &own};
        project.resources = {&worker, &sand};
        // This calendar has night's identifier, 3, as its base, so the worker's calendar field
        // reads Night.
        worker.calendar = &own;
        worker.maxUnits = 50.5;
        sand.materialLabel = QStringLiteral("t");
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString text(e_ColumnType field, IResource *resource) { return resourceFieldText(field, resource, &document); }

    // The log is declared first because the fakes below take its address when they are
    // constructed.
    CallLog log;
    CMapConfig config;
    CEditProject project;
    CEditDocument document;
    CRecordingFieldServices services;
    CEditCalendar standard{&log, 1, QStringLiteral("Standard")};
    CEditCalendar night{&log, 3, QStringLiteral("Night")};
    CEditCalendar own{&log, 5, QStringLiteral("Worker"), 3};
    CEditResource worker{&log, 2, QStringLiteral("Worker"), EResourceType::Work};
    CEditResource sand{&log, 4, QStringLiteral("Sand"), EResourceType::Material};
};

TEST_F(ResourceFieldAccessTest, MaterialResourcesShowNoWorkOnlyFields) {
    // Both resources get the same numbers, so the empty texts of the material come from its type
    // and not from missing data. Its work is in hundredths, 250 giving 2.5, while overtime is in
    // seconds, 7200 giving two hours.
    for (CEditResource *r : {&worker, &sand}) {
        r->work = Duration(250);
        r->overtimeWork = Duration(7200);
    }
    EXPECT_EQ(text(26, &sand), QStringLiteral("2.5"));
    for (e_ColumnType field : {9, 10, 11, 20, 21, 25, 27, 8194, 8195, 8204, 8206, 8208}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(text(field, &sand).isEmpty());
    }
    EXPECT_EQ(text(25, &worker), QStringLiteral("2 Hr(s)"));
    EXPECT_EQ(text(8204, &worker), QStringLiteral("50.5 %"));
    EXPECT_EQ(text(8195, &worker), QStringLiteral("Night"));  // the base of its own calendar
    EXPECT_EQ(text(8193, &sand), QStringLiteral("Material"));
    EXPECT_EQ(text(8197, &sand), QStringLiteral("t"));
    EXPECT_FALSE(text(8205, &worker).isEmpty());
    EXPECT_TRUE(text(4, nullptr).isEmpty());
    EXPECT_TRUE(text(0, &worker).isEmpty());
    EXPECT_TRUE(resourceFieldText(3, &worker, nullptr).isEmpty());
}

TEST_F(ResourceFieldAccessTest, CodesOutsideTheKnownOnesReadAsTheDefault) {
    // The casts put in numbers that no choice covers: type 7 reads as Work and accrual 9 as
    // Prorated.
    CEditResource odd(&log, 9, QStringLiteral("Odd"), EResourceType(7));
    odd.accrual = EAccrueAtType(9);
    EXPECT_EQ(text(8193, &odd), QStringLiteral("Work"));
    EXPECT_EQ(text(19, &odd), QStringLiteral("Prorated"));
    odd.accrual = EAccrueAtType::End;
    EXPECT_EQ(text(19, &odd), QStringLiteral("End"));
}

TEST_F(ResourceFieldAccessTest, WorkCompletedRoundsUp) {
    CEditAssignment a(&log, &worker, 100), b(&log, &worker, 100);
    a.addPhase(ETimePhaseType::ActualWork, 3600);
    a.addPhase(ETimePhaseType::RemainingWork, 3600);
    a.addPhase(ETimePhaseType::ActualWork, 9999, true);  // overtime rows do not count
    b.addPhase(ETimePhaseType::Gap, 3600);               // gap rows do
    worker.assignments = {&a, &b};
    // Actual work is 3600 of 3600 + 3600 + 3600 seconds, or 33.3 %, and comes out as 34. Leaving
    // out the gap row would give 50, and counting the overtime row would give more than 60.
    EXPECT_EQ(text(8194, &worker), QStringLiteral("34"));
    a.phases.clear();
    b.phases.clear();
    EXPECT_TRUE(text(8194, &worker).isEmpty());
}

TEST_F(ResourceFieldAccessTest, EditRules) {
    CEditAssignment a(&log, &worker, 100);
    EXPECT_TRUE(isEditableResourceField(8207));
    EXPECT_FALSE(isEditableResourceField(8208));
    EXPECT_FALSE(isEditableResourceField(4));
    EXPECT_TRUE(canEditResourceField(8193, &worker));
    // The type can be edited until the resource has an assignment: the same call turns from true
    // to false once this one is attached.
    worker.assignments = {&a};
    EXPECT_FALSE(canEditResourceField(8193, &worker));
    EXPECT_TRUE(canEditResourceField(8193, nullptr));
    EXPECT_FALSE(canEditResourceField(8204, &sand));
    EXPECT_TRUE(canEditResourceField(8204, &worker));
    EXPECT_FALSE(canEditResourceField(8197, &worker));
    EXPECT_TRUE(canEditResourceField(8197, &sand));
    EXPECT_FALSE(canEditResourceField(8194, nullptr));
    // The editor data follows the same rule: the worker still has its assignment here, so no type
    // editor is offered.
    EXPECT_FALSE(resourceFieldData(&document, &worker, 8193, nullptr, {}).isValid());
}

TEST_F(ResourceFieldAccessTest, EditorsWithoutAResource) {
    GlobalSettingsGuard settings;
    settings.set(QStringLiteral("@fixed_costs_accrual"), 2, 3);
    const auto accrual = resourceFieldData(&document, nullptr, 19, nullptr, {}).value<CComboBoxEditorData>();
    // With no resource to read, the list opens on the stored setting. Column 1 of the current row
    // holds the code, while column 0, used for the type list below, holds the text.
    EXPECT_EQ(accrual.currentValue(1).toInt(), 2);
    const QVariant units = resourceFieldData(&document, nullptr, 8204, nullptr, {});
    ASSERT_TRUE(holdsEditorData<CSpinBoxEditorData>(units));
    EXPECT_EQ(units.value<CSpinBoxEditorData>().value.toDouble(), 100.0);
    EXPECT_EQ(units.value<CSpinBoxEditorData>().maximum, 1000000);
    EXPECT_EQ(units.value<CSpinBoxEditorData>().suffix, QStringLiteral("%"));
    const auto type = resourceFieldData(&document, nullptr, 8193, nullptr, {}).value<CComboBoxEditorData>();
    EXPECT_EQ(type.currentValue(0).toString(), QStringLiteral("Work"));
}

TEST_F(ResourceFieldAccessTest, EditorsOfAResource) {
    const QVariant name = resourceFieldData(&document, &worker, 3, nullptr, {});
    ASSERT_TRUE(holdsEditorData<CLineEditEditorData>(name));
    EXPECT_TRUE(name.value<CLineEditEditorData>().spellCheck);
    EXPECT_EQ(name.value<CLineEditEditorData>().text, QStringLiteral("Worker"));
    EXPECT_TRUE(holdsEditorData<CHyperLinkEditData>(resourceFieldData(&document, &worker, 8198, nullptr, {})));
    EXPECT_TRUE(holdsEditorData<CLineEditEditorData>(resourceFieldData(&document, &worker, 8207, nullptr, {})));
    // Base calendars by identifier; the worker's current one is the base of its own calendar.
    const auto calendars = resourceFieldData(&document, &worker, 8195, nullptr, {}).value<CComboBoxEditorData>();
    // Of the project's three calendars Standard and Night are offered; the worker's own, which has
    // a base, is not. Night is row 1, hence the current index.
    ASSERT_EQ(calendars.items->getRowCount(), 2);
    EXPECT_EQ(calendars.items->getData(1, 0).toString(), QStringLiteral("Night"));
    EXPECT_EQ(calendars.currentIndex, 1);
    EXPECT_FALSE(resourceFieldData(&document, &sand, 8195, nullptr, {}).isValid());
    EXPECT_FALSE(resourceFieldData(&document, &worker, 8208, nullptr, {}).isValid());
}

TEST_F(ResourceFieldAccessTest, MaterialLabelAlsoGivesInitials) {
    setResourceFieldValue(8197, &sand, &document, QStringLiteral("kg"));
    setResourceFieldValue(8197, &sand, &document, QStringLiteral("bag"));
    setResourceFieldValue(8197, &worker, &document, QStringLiteral("kg"));
    // The first label also writes its first letter as the initials, k for kg. The second leaves
    // the initials alone, and the worker, not being a material, gets neither call.
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("r4.SetMaterialLabel(kg)"), QStringLiteral("r4.SetInitials(k)"),
                                      QStringLiteral("r4.SetMaterialLabel(bag)")}));
}

TEST_F(ResourceFieldAccessTest, MaxUnitsAndRates) {
    // An empty value is written as 0, here and for the cost per use below, while text that is no
    // number gives a warning and no write.
    setResourceFieldValue(8204, &worker, &document, QVariant());
    setResourceFieldValue(8204, &worker, &document, QStringLiteral("75 %"));
    setResourceFieldValue(8204, &worker, &document, QStringLiteral("lots"));
    setResourceFieldValue(8204, &sand, &document, QStringLiteral("75"));
    setResourceFieldValue(8205, &worker, &document, QStringLiteral("12.5"));
    setResourceFieldValue(8205, &worker, &document, QStringLiteral("abc"));
    // Infinity is a double but not an accepted rate, so it is refused like "abc"; these two
    // account for the two equal rate warnings.
    setResourceFieldValue(8206, &worker, &document, QVariant(std::numeric_limits<double>::infinity()));
    setResourceFieldValue(8207, &worker, &document, QString());
    setResourceFieldValue(8206, &sand, &document, 3.0);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("r2.SetMaxUnits(0)"), QStringLiteral("r2.SetMaxUnits(75)"),
                                      QStringLiteral("r2.SetStandardRate(12.5)"), QStringLiteral("r2.SetCostPerUse(0)")}));
    EXPECT_EQ(services.warnings, QStringList({QStringLiteral("You have entered invalid max units value"),
                                              QStringLiteral("You have entered invalid rate value"),
                                              QStringLiteral("You have entered invalid rate value")}));
}

TEST_F(ResourceFieldAccessTest, TextsListsAndHyperlinks) {
    // Stands in for a user choosing a row: it copies the editor's list data, moves the current
    // index and packs the copy as the value to write.
    const auto pick = [](const QVariant &data, int row) {
        auto combo = data.value<CComboBoxEditorData>();
        combo.setCurrentIndex(row);
        return QVariant::fromValue(combo);
    };
    setResourceFieldValue(3, &worker, &document, QStringLiteral("Fitter"));
    setResourceFieldValue(13, &worker, &document, QStringLiteral("http://a"));
    // Field 13 has just written both the hyperlink and its address. With a hyperlink text present,
    // field 14 writes the address alone.
    worker.hyperlink = QStringLiteral("kept");
    setResourceFieldValue(14, &worker, &document, QStringLiteral("http://b"));
    setResourceFieldValue(19, &worker, &document, pick(resourceFieldData(&document, &worker, 19, nullptr, {}), 0));
    setResourceFieldValue(19, &worker, &document, 2);  // not list data: unchanged
    // The chosen base is written to the worker's own calendar, c5, and not to the resource.
    setResourceFieldValue(8195, &worker, &document, pick(resourceFieldData(&document, &worker, 8195, nullptr, {}), 0));
    // A list's item named by its text, as a paste gives it; a text naming none is refused.
    setResourceFieldValue(8193, &worker, &document, QStringLiteral("material"));
    setResourceFieldValue(19, &worker, &document, QStringLiteral("Later"));
    setResourceFieldValue(8202, &worker, &document, QStringLiteral("Crew"));
    // Code 0, a null resource and a null document are ignored: none of the three adds a call or a
    // warning.
    setResourceFieldValue(0, &worker, &document, QStringLiteral("x"));
    setResourceFieldValue(3, nullptr, &document, QStringLiteral("x"));
    setResourceFieldValue(3, &worker, nullptr, QStringLiteral("x"));
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("r2.SetName(Fitter)"), QStringLiteral("r2.SetHyperlink(http://a)"),
                                      QStringLiteral("r2.SetHyperlinkAddress(http://a)"),
                                      QStringLiteral("r2.SetHyperlinkAddress(http://b)"), QStringLiteral("r2.SetAccrueAt(1)"),
                                      QStringLiteral("c5.setBaseCalendarID(1)"), QStringLiteral("r2.SetType(2)"),
                                      QStringLiteral("r2.SetGroup(Crew)")}));
    EXPECT_EQ(services.warnings,
              QStringList({QStringLiteral("\"Later\" is none of the choices of this field: choose one from its list.")}));
}

}  // namespace
