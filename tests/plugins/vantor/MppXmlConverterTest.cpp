// The Vantor converter on hand-built foreign project models: whole documents compared byte for
// byte with the files in golden/ (KVT_UPDATE_GOLDEN=1 rewrites them), the edge cases of the
// writers, and progress and cancel.

#include "VantorModels.h"

#include "TestSupport.h"
#include "pluginhost/IProgressDelegate.h"
#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/Kvt2XmlExportImpl.h"
#include "pluginhost/ProjectXmlTool.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "storage/ComObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace vantor_test;

// The path is just a label here, as convertApplication works on the model in memory. Building the
// string from pointer and length keeps a null character inside the text visible to the comparison
// instead of ending the text there.
std::string convertToText(FPM::CApplication &application, plugin::IProgressDelegate *progress = nullptr) {
    MppXmlConverter converter(L"hand-built.mpp", progress);
    const CPluginString text = converter.convertApplication(application);
    return std::string(text.c_str(), text.length());
}

// In update mode the actual text is written first and then read back, so the comparison below
// still runs but passes for whatever the converter wrote. Check the changed golden file by eye
// after such a run. An ASSERT in here leaves this helper alone; the calling test goes on.
void expectGolden(const std::string &actual, const char *name) {
    const QString path = QStringLiteral(KVT_VANTOR_GOLDEN_DIR "/") + QLatin1String(name);
    if (qEnvironmentVariableIntValue("KVT_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(kvt::test::writeFile(path, QByteArray::fromStdString(actual)));
    }
    const QByteArray expected = kvt::test::readFile(path);
    // An empty golden file is treated like a missing one, so a lost file cannot pass as an empty
    // expectation.
    ASSERT_FALSE(expected.isEmpty()) << "missing " << path.toStdString();
    EXPECT_EQ(actual, expected.toStdString()) << name;
}

// The calendars of the rich model: a base calendar with a day of seven shifts (five are written),
// exceptions of every recurrence type and a work week; a resource calendar; a derived calendar
// that belongs to no resource.
void addCalendars(FPM::CProject &project) {
    // UID 1 is what the rest of the model refers to: the two derived calendars below name it as
    // their base, and the design task as its own calendar. The -1 means that it has no base
    // itself.
    FPM::CCalendar *standard = addCalendar(project, 1, L"Standard", -1);
    // Week days are counted from 1 with Sunday first, so 4 is Wednesday and 7 is Saturday.
    FPM::CWeekDay *wednesday = standard->GetWeekDays()->GetItem(4);
    // The shifts start two hours apart and last 90 minutes: i = 1 gives 8:00 to 9:30, i = 5 gives
    // 16:00 to 17:30. The count set afterwards is two higher than the shifts filled in, which
    // tests the limit of the writer.
    for (int i = 1; i <= 5; ++i)
        wednesday->SetShift(i, clock(6 + 2 * i), clock(7 + 2 * i, 30));
    wednesday->SetShiftCount(7);
    FPM::CWeekDay *saturday = standard->GetWeekDays()->GetItem(7);
    saturday->SetWorking(true);
    // Times of day lie on the second day of the epoch, so the midnight that ends the shift is the
    // start of the third day, two full days in seconds. clock(0) would be the midnight before the
    // shift.
    saturday->SetShift(1, clock(20), 2 * FPM::SecondsPerDay);  // to midnight
    saturday->SetShiftCount(1);

    // The row index is the recurrence type: the loop hands row n to SetPattern together with type
    // n, so rows must not be reordered.
    const unsigned char patterns[7][3] = {{0, 0, 0}, {1, 0, 0}, {2, 14, 0}, {10, 2, 5}, {15, 3, 0}, {1, 4, 2}, {0x2A, 2, 0}};
    for (unsigned char type = 0; type <= 6; ++type) {
        auto *exception = new FPM::CCalendarException;
        // Type 1 has no name, to cover the nameless exception; the other names carry characters
        // that must be escaped.
        exception->GetName() = type == 1 ? std::wstring() : L"Type " + std::to_wstring(type) + L" & <more>";
        // Each exception has its own month, from 3 to 10 January for type 0 up to 3 to 10 July for
        // type 6, so that none overlap.
        exception->SetStart(at(2024, 1 + type, 3, 9));
        exception->SetFinish(at(2024, 1 + type, 10, 9));
        exception->SetOccurrences(type + 1);
        exception->SetStoredFlag(type % 2 == 0);
        exception->SetPattern(type, patterns[type]);
        // Type 4 is the one exception with working time, 9:00 to 12:00 and 13:00 to 15:00; the
        // others are given no shifts.
        if (type == 4) {
            exception->SetShift(1, clock(9), clock(12));
            exception->SetShift(2, clock(13), clock(15));
            exception->SetShiftCount(2);
        }
        standard->GetCalendarExceptions()->Add(exception);
    }
    auto *week = new FPM::CWorkWeek;
    week->GetName() = L"Summer hours";
    week->SetStart(at(2024, 6, 1, 10));
    week->SetFinish(at(2024, 8, 31, 10));
    // Days 2 to 6, Monday to Friday, get one shift from 7:00 to 15:00. Days 1 and 7 are added too,
    // but with nothing set beyond their number.
    for (int d = 1; d <= 7; ++d) {
        auto *day = new FPM::CWorkWeekDay;
        day->SetDay(d);
        if (d >= 2 && d <= 6) {
            day->SetWorking(true);
            day->SetShift(1, clock(7), clock(15));
        }
        week->Add(day);
    }
    standard->GetWorkWeeks()->Add(week);

    // The last argument is the resource's UID and must stay equal to the UID of "Ann & Bob" in
    // buildRichModel, which is 1.
    addCalendar(project, 2, L"Ann", 1, 1);
    addCalendar(project, 3, L"Derived without resource", 1, -1);
}

// The rich model: every part the converter writes.
void buildRichModel(FPM::CApplication &application) {
    // The golden file depends on the values set here, so a change to the model needs the golden
    // file rewritten. The progress and cancel tests also use this model and count on it having
    // exactly one project.
    FPM::CProject &project = *addProject(application);
    project.GetCompanyName() = L"Smith & Sons <Ltd>";
    // The euro sign lies outside ASCII, so it must come out as several UTF-8 bytes.
    project.GetCurrencySymbol() = L"\x20AC";
    project.SetCurrencyDigits(2);
    project.SetCurrencySymbolPosition(3);
    project.SetDefaultStartTime(clock(8));
    project.SetDefaultFinishTime(clock(17, 30));
    project.GetDefaultCalendar() = L"Standard";
    addCalendars(project);

    // The task with UID 0 is the project summary; addTask puts it at outline level 0 and the other
    // tasks at level 1.
    FPM::CTask *summary = addTask(project, 0, L"Plan");
    // The golden test looks for this exact name after reading the document back, so both places
    // must change together. The two spaces in a row check that white space is not collapsed.
    FPM::CTask *design = addTask(project, 1, L"Design & <build>  \"two\" 'spaces'", FPM::CTask::eFixedWork);
    // XML 1.0 does not allow the character 1, so it cannot be written as it is. The space behind
    // the escape is needed: without it the "e" of "end" would be read as a further hex digit.
    design->GetNotes() = L"First line\nA & B < C\x01 end";
    design->GetHyperlink() = L"Drawings & notes";
    design->GetHyperlinkAddress() = L"http://example.com/?a=1&b=2";
    design->GetPriority()->SetPriority(700);
    design->SetFixedCost(1234.5);
    design->SetEffortDriven(true);
    design->SetCalendarUID(1);
    design->SetConstraintType(4);
    design->SetConstraintDate(at(2024, 3, 4, 8));
    // The two percentages differ so that swapping them would show in the golden file.
    design->SetPercentageComplete(50);
    design->SetPercentageWorkComplete(40);
    FPM::CTask *build = addTask(project, 2, L"Build", FPM::CTask::eFixedDuration);
    build->SetIsMilestone(true);
    build->SetDurationEstimated(true);
    build->SetRollUp(true);
    build->SetExpanded(false);
    build->SetTaskFlags(FPM::CTask::IgnoresResourceCalendarsFlag);
    // Start and finish are the same moment, as suits a milestone. They are set before the
    // assignment on this task is made, because addAssignment copies the task's dates.
    build->SetStart(at(2024, 3, 6, 8));
    build->SetFinish(at(2024, 3, 6, 8));
    addTask(project, 3, L"", FPM::CTask::eEmptyRow);
    FPM::CTask *check = addTask(project, 4, L"Check");
    // Design to Build, listed under both tasks: written under its successor only.
    addLink(project, *design, *build, *build, 1, 120.0);
    addLink(project, *design, *build, *design, 1, 120.0);
    // A negative lag is a lead: this link overlaps its tasks by 30 minutes.
    addLink(project, *build, *check, *check, 3, -30.0);

    // This resource has to be added first. addAssignment hangs an assignment without a resource on
    // the resource at index 0, as happens with the last assignment below.
    addResource(project, 0, L"Unassigned");
    FPM::CResource *ann = addResource(project, 1, L"Ann & Bob");
    // addResource gives both UIDs the same value; setting the global one to 101 makes a mix-up of
    // the two visible.
    ann->SetGlobalUID(101);
    ann->SetMaxUnits(100);
    ann->SetAccrueAt(2);
    ann->GetNotes() = L"Works <mornings>";
    ann->GetGroup() = L"R&D";
    ann->GetInitials() = L"A";
    ann->GetCode() = L"X'1";
    // Table A gets three rates, and the one effective from time 0 is added last, so the list is
    // not in order of date. Table B starts a second table with fractions of a unit.
    addPayRate(*ann, L"A", at(2024, 1, 1, 0), 10, 15, 5);
    addPayRate(*ann, L"A", at(2024, 7, 1, 0), 12, 18, 0);
    addPayRate(*ann, L"A", 0, 10, 20, 0, 3);  // entered per day (80): written as 10 an hour, shown per day
    addPayRate(*ann, L"B", 0, 0.5, 0, 0.25);
    ann->GetCostRateTables()->Add(new FPM::CCostRateTable(L"C"));  // no pay rates: left out
    FPM::CResource *cement = addResource(project, 2, L"Cement", FPM::CResource::eMaterial);
    cement->GetMaterialLabel() = L"t";
    addResource(project, 3, L"", FPM::CResource::eEmptyRow);

    // On the summary at position 0: neither counted nor written.
    addAssignment(project, 9, *summary, ann, 100, 60);
    // 450 minutes of work is 7 hours 30 minutes. The next line moves the start to 9:00, an hour
    // after the task's own start that addAssignment copied.
    FPM::CAssignment *work = addAssignment(project, 1, *design, ann, 100, 450);
    work->SetStart(at(2024, 3, 4, 9));
    work->SetCost(81.6);
    FPM::CAssignSplit &split = *work->GetAssignSplits();
    // The first argument of interval rises through both lists, 3600, 7200 and 14400, so the
    // remaining work follows the completed work. The second interval has work but a value of 0.
    split.GetCompletedIntervals()->push_back(interval(3600, 60, 10000));
    split.GetCompletedIntervals()->push_back(interval(7200, 60, 0));
    split.GetRemainingIntervals()->push_back(interval(14400, 240, 5000));
    FPM::CAssignment *material = addAssignment(project, 2, *design, cement, 50, 0);
    material->SetStart(at(2024, 3, 4, 8));
    FPM::CAssignment *totals = addAssignment(project, 3, *build, nullptr, 100, 90);
    // This assignment has totals but no intervals. The remaining 5400 is its 90 minutes of work in
    // seconds, 90 * 60.
    totals->GetAssignSplits()->SetWorkCompleted2(0);
    totals->GetAssignSplits()->SetWorkRemaining2(5400);
}

TEST(MppXmlConverter, RichModelIsWrittenAsTheGoldenDocument) {
    FPM::CApplication application;
    buildRichModel(application);
    const std::string xml = convertToText(application);
    expectGolden(xml, "rich-model.xml");

    // The host's reader takes the escaped texts back as they were typed.
    auto document = CHeapComObject<CBaseDocument>::Create();
    // The document is initialized and opened before its schedule engine is used as the target of
    // the import.
    document->Initialize();
    document->Open(QString());
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject)
        .importFromText(QString::fromStdString(xml));
    QStringList names;
    for (ITask *task : document->GetProject()->GetTasksList())
        names << task->GetName();
    // The byte comparison would also accept a wrong escape once it is in the golden file; reading
    // the names back shows that the markup characters and double space survive. On failure the
    // message lists the names that were found.
    EXPECT_TRUE(names.contains(QStringLiteral("Design & <build>  \"two\" 'spaces'"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Build"))) << names.join(u'|').toStdString();
}

TEST(MppXmlConverter, EmptyPartsAndUnknownNames) {
    // The documents name the format as the host's own writer does.
    EXPECT_STREQ(MppXmlConverter::kNamespaceUri, IETool::Kvt2XmlExportImpl::namespaceUri());
    FPM::CApplication application;
    FPM::CProject &project = *addProject(application);
    // No calendar has this name, and the expected document has no element for a default calendar.
    project.GetDefaultCalendar() = L"Nowhere";
    // Only blank rows: counted, not written.
    addTask(project, 0, L"", FPM::CTask::eEmptyRow);
    addTask(project, 1, L"", FPM::CTask::eEmptyRow);
    // A resource with UID 0 is counted, not written.
    addResource(project, 0, L"Unassigned");
    // The whole text is compared, so the order of the elements, the indent of one space a level
    // and the last line break count as well. Empty texts become empty elements, while unset
    // numbers and times are written as zero.
    EXPECT_EQ(convertToText(application),
              "<xml encoding=\"UTF-8\" version=\"1.0\">\n"
              " <Project xmlns=\"http://schemas.quorvel.com/kavetra/project\">\n"
              "  <Assignments/>\n"
              "  <Calendars/>\n"
              "  <Company/>\n"
              "  <CurrencyDigits>0</CurrencyDigits>\n"
              "  <CurrencySymbol/>\n"
              "  <CurrencySymbolPosition>0</CurrencySymbolPosition>\n"
              "  <DefaultFinishTime>00:00:00</DefaultFinishTime>\n"
              "  <DefaultStartTime>00:00:00</DefaultStartTime>\n"
              "  <Resources>\n"
              "   <Amount>1</Amount>\n"
              "  </Resources>\n"
              "  <SaveVersion>12</SaveVersion>\n"
              "  <Tasks>\n"
              "   <Amount>2</Amount>\n"
              "  </Tasks>\n"
              " </Project>\n"
              "</xml>\n");
}

TEST(MppXmlConverter, CalendarWithoutNameAndDayWithoutShifts) {
    FPM::CApplication application;
    FPM::CProject &project = *addProject(application);
    // The base UID 0 together with no resource must still be written as a base calendar, as the
    // check of IsBaseCalendar shows.
    FPM::CCalendar *calendar = addCalendar(project, 7, L"", 0);
    // A negative shift count is no shift at all.
    calendar->GetWeekDays()->GetItem(2)->SetShiftCount(-3);
    const std::string text = convertToText(application);
    const auto begin = text.find("   <Calendar>\n");
    const auto end = text.find("   </Calendar>\n");
    ASSERT_NE(begin, std::string::npos);
    const std::string element = text.substr(begin, end - begin);
    EXPECT_EQ(element.find("<Name"), std::string::npos) << element;
    EXPECT_NE(element.find("<IsBaseCalendar>1</IsBaseCalendar>"), std::string::npos) << element;
    // The closing tag directly after DayWorking proves that no shift was written in between. The
    // day itself stays a working day: losing its shifts does not turn it into a day off.
    EXPECT_NE(element.find("<DayType>2</DayType>\n      <DayWorking>1</DayWorking>\n     </WeekDay>"), std::string::npos)
        << element;
}

// A task's duration goes out in its own unit: elapsed units in calendar hours, estimated ones with
// the estimate flag; a duration without a time unit is left out. A resource names its own
// calendar when that calendar has a base; one made without a base is left out.
TEST(MppXmlConverter, DurationsInTheirUnitAndResourceCalendars) {
    FPM::CApplication application;
    FPM::CProject &project = *addProject(application);
    addCalendar(project, 1, L"Standard", -1);
    addCalendar(project, 2, L"Night Shift", -1);
    // The last two arguments are base and resource: the first calendar derives from "Night Shift"
    // and belongs to resource 1, the second has no base and belongs to resource 2. The resources
    // added below use the same UIDs.
    FPM::CCalendar *own = addCalendar(project, 3, L"", 2, 1);
    FPM::CCalendar *unbased = addCalendar(project, 4, L"", -1, 2);
    // Elapsed units count round the clock, so a day is 24 hours and a week 7 * 24 = 168. Ordinary
    // days count 8 hours, so 2 days are 16 hours. A percentage is not a length of time and gets no
    // element.
    const struct {
        int uid;
        FPM::CDuration duration;
        const char *written;  // empty: no Duration element
    } tasks[] = {
        {1, FPM::CDuration(1.0, FPM::CTimeUnit(FPM::CTimeUnit::eElapsedDays), &project), "<Duration>PT24H0M0S</Duration>\n    <DurationFormat>8</DurationFormat>"},
        {2, FPM::CDuration(1.0, FPM::CTimeUnit(FPM::CTimeUnit::eElapsedWeeks), &project), "<Duration>PT168H0M0S</Duration>\n    <DurationFormat>10</DurationFormat>"},
        {3, FPM::CDuration(2.0, FPM::CTimeUnit(FPM::CTimeUnit::eDays | FPM::CTimeUnit::EstimateFlag), &project), "<Duration>PT16H0M0S</Duration>\n    <DurationFormat>39</DurationFormat>"},
        {4, FPM::CDuration(1.0, FPM::CTimeUnit(FPM::CTimeUnit::ePercent), &project), ""},
    };
    for (const auto &t : tasks)
        *addTask(project, t.uid, L"Task " + std::to_wstring(t.uid))->GetDuration() = t.duration;
    addResource(project, 1, L"Night worker")->SetCalendar(own);
    addResource(project, 2, L"Unbased")->SetCalendar(unbased);
    const std::string text = convertToText(application);
    for (const auto &t : tasks) {
        // The name lies inside its task's element, so the search runs from the name back to the
        // nearest opening tag and then on to the closing one. The closing tag of Name in the
        // search text keeps "Task 1" from matching a longer number.
        const auto begin = text.rfind("<Task>", text.find("<Name>Task " + std::to_string(t.uid) + "</Name>"));
        const auto end = text.find("</Task>", begin);
        ASSERT_NE(begin, std::string::npos);
        const std::string element = text.substr(begin, end - begin);
        if (*t.written)
            EXPECT_NE(element.find(t.written), std::string::npos) << element;
        else
            EXPECT_EQ(element.find("<Duration"), std::string::npos) << element;
    }
    // This searches for the bare name, so a name passed in must not occur earlier in the document,
    // for example as the name of a calendar.
    const auto resource = [&](const char *name) {
        const auto begin = text.rfind("<Resource>", text.find(name));
        return text.substr(begin, text.find("</Resource>", begin) - begin);
    };
    EXPECT_NE(resource("Night worker").find("<CalendarUID>3</CalendarUID>"), std::string::npos) << resource("Night worker");
    EXPECT_EQ(resource("Unbased").find("<CalendarUID>"), std::string::npos) << resource("Unbased");
}

TEST(MppXmlConverter, EveryProjectOfTheApplicationInListOrder) {
    FPM::CApplication application;
    addProject(application)->GetCompanyName() = L"First";
    addProject(application)->GetCompanyName() = L"Second";
    const std::string text = convertToText(application);
    const auto first = text.find("<Company>First</Company>");
    const auto second = text.find("<Company>Second</Company>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

// A delegate that records the values and answers "cancelled" from a given call on.
class RecordingDelegate : public plugin::IProgressDelegate {
public:
    // The default of -1 turns cancelling off, so the same class also serves for plain recording.
    explicit RecordingDelegate(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void setValue(int percent) override { values.push_back(percent); }
    void setText(const CPluginString &) override {}
    // The answer depends on how many values have arrived, not on how often it is asked, so the
    // tests do not rely on the number of queries.
    bool wasCanceled() override { return m_cancelAfter >= 0 && int(values.size()) >= m_cancelAfter; }
    std::vector<int> values;

private:
    int m_cancelAfter;
};

// A project is converted in five parts, and each part reports one value. One project therefore
// moves in steps of 100 / 5 = 20, and three projects share the 100 over 15 parts.
TEST(MppXmlConverter, ProgressAfterEachPartAndCancelBetweenParts) {
    {
        FPM::CApplication application;
        buildRichModel(application);
        RecordingDelegate delegate;
        convertToText(application, &delegate);
        EXPECT_EQ(delegate.values, std::vector<int>({20, 40, 60, 80, 100}));
    }
    {
        FPM::CApplication application;
        addProject(application);
        addProject(application);
        addProject(application);
        RecordingDelegate delegate;
        convertToText(application, &delegate);
        // 100 / 15 a part; the last value reaches 99.99.. or 100 depending on rounding.
        ASSERT_EQ(delegate.values.size(), 15u);
        // Values are cut to whole percents: the first step of 6.66 is reported as 6, and the
        // fifth, 33.33, as 33.
        EXPECT_EQ(delegate.values.front(), 6);
        EXPECT_EQ(delegate.values[4], 33);
        EXPECT_GE(delegate.values.back(), 99);
    }
    // The first, a middle and the last part. A cancel after the fifth still throws, although all
    // parts are done by then.
    for (int cancelAfter : {1, 3, 5}) {
        FPM::CApplication application;
        buildRichModel(application);
        RecordingDelegate delegate(cancelAfter);
        try {
            convertToText(application, &delegate);
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // with the next case.
            ADD_FAILURE() << "no cancel after " << cancelAfter;
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Process is canceled.");
        }
        // No value may follow the cancel, so the count of values equals the part after which it
        // came.
        EXPECT_EQ(int(delegate.values.size()), cancelAfter);
    }
    // Without a delegate the step is 0; with one, four parts give 100 / 4 = 25. The progress of
    // 37.9 is reported as 37, so it is cut and not rounded.
    MppXmlConverter withDelegate(L"x.mpp", nullptr);
    EXPECT_EQ(withDelegate.progressStep(4), 0.0);
    RecordingDelegate delegate;
    MppXmlConverter converter(L"x.mpp", &delegate);
    EXPECT_EQ(converter.progressStep(4), 25.0);
    converter.setProgress(37.9);
    EXPECT_EQ(delegate.values, std::vector<int>({37}));
    EXPECT_STREQ(converter.filePath(), L"x.mpp");
}

TEST(MppXmlConverter, AFileThatCannotBeOpenedSaysWhy) {
    kvt::test::TempDir dir;
    const QString notAProject = dir.file(QStringLiteral("plain.mpp"));
    ASSERT_TRUE(kvt::test::writeFile(notAProject, "just some text, not a compound document"));
    // One file exists but has the wrong content, the other does not exist; both must fail with the
    // same first line.
    for (const QString &path : {notAProject, dir.file(QStringLiteral("missing.mpp"))}) {
        MppXmlConverter converter(path.toStdWString(), nullptr);
        try {
            converter.convert();
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const std::runtime_error &error) {
            const std::string text = error.what();
            // rfind with position 0 can match at the start alone, so this tests the beginning of
            // the message. The reason after the line break must be there, but its wording is left
            // open.
            EXPECT_EQ(text.rfind("Mpp file failed to open.\n", 0), 0u) << text;
            EXPECT_GT(text.size(), std::string("Mpp file failed to open.\n").size()) << "no reason given";
        }
    }
}

}  // namespace
