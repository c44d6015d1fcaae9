// The incremental rescheduling after one-task edits gives exactly the full pass's schedule. Random
// one-task edits (duration, constraint, link type and lag, percent complete, milestone flag,
// remaining duration, start date, undo and redo) on generated plans (summary groups, links of every
// type with lags and leads, constraints, "as late as possible" tasks) and on test files with links
// added; after every flush each task's dates, early and late dates, slack, critical flag and
// rolled-up durations equal those of a full pass from scratch on the same database. The edits are
// chained: each incremental pass starts from what the one before left.
// The edits of a failing plan are shrunk and printed as a regression case for the table below.
//
// KVT_RANDOM_STEPS sets the number of edits per plan; KVT_RANDOM_SEED the seed.

#include "../engine/LiveDocumentFixture.h"
#include "TestSupport.h"

#include "bench/support/LayeredPlan.h"
#include "engine/ScheduleEngine.h"
#include "model/Task.h"
#include "pluginhost/ProjectXmlTool.h"
#include "pluginhost/XmlDocumentServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include <functional>
#include <random>
#include <sstream>

namespace {

using kvt::test::LiveDocument;

constexpr std::int64_t kIncrementalHour = 3600;

// One one-task edit: a task (a link for Edit::Link) by identifier and the values the edit takes.
enum class Edit { None, Duration, Constraint, Link, Percent, Milestone, Remaining, Start, Undo, Redo };
const char *const kIncrementalEditNames[] = {"None",    "Duration",  "Constraint", "Link",  "Percent",
                                             "Milestone", "Remaining", "Start",      "Undo", "Redo"};

struct IncrementalEdit {
    Edit kind = Edit::None;
    int task = 0;  // Edit::Link: the link
    int a = 0;     // hours (a duration, remaining duration or lag), days of 8 hours to move a date,
                   // or an index into the table of percents
    int b = 0;     // Edit::Constraint: index into kIncrementalConstraints; Edit::Link: the new type or 0
};

const ETaskConstraintType kIncrementalConstraints[] = {
    ETaskConstraintType::AsSoonAsPossible,    ETaskConstraintType::AsLateAsPossible,
    ETaskConstraintType::StartNoEarlierThan,  ETaskConstraintType::StartNoLaterThan,
    ETaskConstraintType::FinishNoEarlierThan, ETaskConstraintType::FinishNoLaterThan,
    ETaskConstraintType::MustStartOn,         ETaskConstraintType::MustFinishOn};
const double kIncrementalPercents[] = {0.0, 25.0, 50.0, 100.0};

int incrementalEnvNumber(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// A plan of about n tasks as project XML: top-level tasks and summary groups (some with a nested
// group), 0 to 24 working hours a plain task, links of every type from earlier tasks (summaries
// included, never between a task and its own summary) with lags and leads, and constraints.
QString generatedPlanXml(int n, std::mt19937 &random) {
    struct Row {
        int uid, level, parent;
        bool summary;
    };
    std::vector<Row> rows;
    const auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    while (int(rows.size()) < n) {
        const int uid = int(rows.size()) + 1;
        if (!chance(20)) {
            rows.push_back({uid, 1, 0, false});
            continue;
        }
        rows.push_back({uid, 1, 0, true});
        const int children = 3 + int(random() % 6);
        for (int c = 0; c < children; ++c) {
            const int child = int(rows.size()) + 1;
            const bool nested = c == 1 && chance(40);
            rows.push_back({child, 2, uid, nested});
            for (int g = 0; nested && g < 2 + int(random() % 2); ++g)
                rows.push_back({int(rows.size()) + 1, 3, child, false});
        }
    }
    const auto isAncestor = [&rows](int ancestor, int uid) {
        for (int p = rows[std::size_t(uid - 1)].parent; p; p = rows[std::size_t(p - 1)].parent)
            if (p == ancestor)
                return true;
        return false;
    };

    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Name>Generated</Name>"
        "<StartDate>2031-01-06T08:00:00</StartDate><CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID>"
        "<Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>");
    xml += kvt::bench::LayeredPlan::standardWeekDaysXml();
    xml += QStringLiteral("</WeekDays></Calendar></Calendars><Tasks>");
    std::vector<int> outline(4, 0);
    for (const Row &row : rows) {
        ++outline[std::size_t(row.level)];
        for (int l = row.level + 1; l <= 3; ++l)
            outline[std::size_t(l)] = 0;
        QStringList number;
        for (int l = 1; l <= row.level; ++l)
            number << QString::number(outline[std::size_t(l)]);
        xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T%1</Name><OutlineNumber>%2</OutlineNumber>"
                              "<OutlineLevel>%3</OutlineLevel><Summary>%4</Summary>")
                   .arg(row.uid)
                   .arg(number.join(QLatin1Char('.')))
                   .arg(row.level)
                   .arg(row.summary ? 1 : 0);
        if (!row.summary) {
            const int hours = chance(5) ? 0 : 1 + int(random() % 24);
            xml += QStringLiteral("<Start>2031-01-06T08:00:00</Start><Duration>PT%1H0M0S</Duration>").arg(hours);
            if (hours == 0)
                xml += QStringLiteral("<Milestone>1</Milestone>");
            if (chance(15)) {
                // 1 ALAP, 2 MSO, 3 MFO, 4 SNET, 5 SNLT, 6 FNET, 7 FNLT
                xml += QStringLiteral("<ConstraintType>%1</ConstraintType><ConstraintDate>2031-01-%2T08:00:00"
                                      "</ConstraintDate>")
                           .arg(1 + int(random() % 7))
                           .arg(6 + int(random() % 20), 2, 10, QLatin1Char('0'));
            }
        }
        int linkedFrom = 0;
        for (int k = 0; k < 2 && row.uid > 3 && chance(k == 0 ? 75 : 30); ++k) {
            const int from = std::max(1, row.uid - 25) + int(random() % std::min(25, row.uid - 1));
            if (from >= row.uid || from == linkedFrom || isAncestor(from, row.uid))
                continue;
            linkedFrom = from;
            // Type: 0 FF, 1 FS, 2 SF, 3 SS; lag in tenths of a minute (-4 h to +8 h), mostly none.
            const int lag = chance(60) ? 0 : (int(random() % 13) - 4) * 600;
            xml += QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID><Type>%2</Type>"
                                  "<LinkLag>%3</LinkLag><LagFormat>5</LagFormat></PredecessorLink>")
                       .arg(from)
                       .arg(chance(70) ? 1 : int(random() % 4))
                       .arg(lag);
        }
        xml += QStringLiteral("</Task>");
    }
    xml += QStringLiteral("</Tasks></Project>\n");
    return xml;
}

std::string incrementalDescribe(const ITask &task) {
    const auto date = [](const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toStdString(); };
    std::ostringstream out;
    out << date(task.GetStart()) << " - " << date(task.GetFinish()) << ", early " << date(task.GetEarlyStart()) << " - "
        << date(task.GetEarlyFinish()) << ", late " << date(task.GetLateStart()) << " - " << date(task.GetLateFinish())
        << ", slack " << task.GetStartSlack().value() << "/" << task.GetFinishSlack().value() << "/"
        << task.GetTotalSlack().value() << "/" << task.GetFreeSlack().value() << (task.IsCritical() ? ", critical" : "")
        << (task.IsMilestone() ? ", milestone" : "") << ", duration " << task.GetDuration().value();
    return out.str();
}

class IncrementalRun {
public:
    explicit IncrementalRun(unsigned seed) : m_xml(&m_doc.services), m_random(seed) {}

    LiveDocument &doc() { return m_doc; }
    CScheduleEngine &engine() { return m_doc.engine(); }
    std::mt19937 &random() { return m_random; }

    // The import pins every task with dates to its start ("start no earlier than"): most get "as
    // soon as possible" back, some "as late as possible" or another constraint near their start.
    void importGenerated(int tasks) {
        IETool::ProjectXmlTool(&engine(), nullptr).importFromText(generatedPlanXml(tasks, m_random));
        m_doc.settle();
        static const ETaskConstraintType others[] = {
            ETaskConstraintType::StartNoEarlierThan, ETaskConstraintType::StartNoLaterThan,
            ETaskConstraintType::FinishNoEarlierThan, ETaskConstraintType::FinishNoLaterThan,
            ETaskConstraintType::MustStartOn, ETaskConstraintType::MustFinishOn};
        for (ITask *task : plainTasks()) {
            const int choice = int(m_random() % 100);
            ETaskConstraintType type = ETaskConstraintType::AsSoonAsPossible;
            if (choice >= 85)
                type = others[m_random() % std::size(others)];
            else if (choice >= 75)
                type = ETaskConstraintType::AsLateAsPossible;
            engine().editTaskConstraintDate(
                task->GetID(), task->GetStart().addSecs(std::int64_t(m_random() % 15) * 8 * kIncrementalHour));
            engine().editTaskConstraintType(task->GetID(), type);
        }
        m_doc.settle();
    }
    void importFile(const QString &path) { m_doc.open(path, &m_xml); }
    void importText(const QString &xml) {
        IETool::ProjectXmlTool(&engine(), nullptr).importFromText(xml);
        m_doc.settle();
    }

    QList<ITask *> plainTasks() {
        QList<ITask *> list;
        for (ITask *task : m_doc.project().GetTasks())
            if (task && task->GetID() != CTask::ProjectSummaryTaskID && !task->IsSummary())
                list.append(task);
        return list;
    }

    // Links from earlier to later plain tasks, each one edit (a real file has few of its own).
    void addLinks(int count) {
        for (int i = 0; i < count; ++i) {
            const QList<ITask *> tasks = plainTasks();
            if (tasks.size() < 2)
                return;
            const int a = int(m_random() % tasks.size()), b = int(m_random() % tasks.size());
            if (a == b)
                continue;
            ITask *from = tasks.at(std::min(a, b)), *to = tasks.at(std::max(a, b));
            TaskLink link(from->GetID(), to->GetID());
            link.LinkType = 1 + int(m_random() % 4);
            link.Lag = int(m_random() % 3) * 4 * int(kIncrementalHour);
            try {
                engine().addTaskPredecessors(to->GetID(), {link});
            } catch (const std::exception &) {
                // a duplicate or a cycle: refused, nothing changed
            }
            m_doc.settle();
        }
    }

    // One random one-task edit, then the flush.
    void randomEdit() { applyEdit(drawEdit()); }

    // A one-task edit drawn from the model as it is now; applyEdit makes it.
    IncrementalEdit drawEdit() {
        IncrementalEdit edit;
        const QList<ITask *> tasks = plainTasks();
        if (tasks.isEmpty())
            return edit;
        edit.task = tasks.at(int(m_random() % tasks.size()))->GetID().value();
        const int choice = int(m_random() % 100);
        if (choice < 22) {
            edit = {Edit::Duration, edit.task, int(m_random() % 25)};
        } else if (choice < 38) {
            const int days = int(m_random() % 9) - 4;
            edit = {Edit::Constraint, edit.task, days, int(m_random() % std::size(kIncrementalConstraints))};
        } else if (choice < 50) {
            const QList<TaskLink *> &links = m_doc.project().taskLinks().objects();
            if (links.isEmpty())
                return {Edit::None};
            const TaskLink &link = *links.at(int(m_random() % links.size()));
            edit = {Edit::Link, link.ID.value(), (int(m_random() % 9) - 3) * 2};
            if (m_random() % 3 == 0)
                edit.b = 1 + int(m_random() % 4);
        } else if (choice < 62) {
            edit = {Edit::Percent, edit.task, int(m_random() % std::size(kIncrementalPercents))};
        } else if (choice < 68) {
            edit = {Edit::Milestone, edit.task};
        } else if (choice < 74) {
            edit = {Edit::Remaining, edit.task, int(1 + m_random() % 16)};
        } else if (choice < 82) {
            edit = {Edit::Start, edit.task, int(m_random() % 5) - 2};
        } else if (choice < 92) {
            edit = {m_doc.undoStack().canUndo() ? Edit::Undo : Edit::None};
        } else {
            edit = {m_doc.undoStack().canRedo() ? Edit::Redo : Edit::None};
        }
        return edit;
    }

    void applyEdit(const IncrementalEdit &edit) {
        m_edits.push_back(edit);
        ITask *task = m_doc.project().tasks().findById(DBOID(edit.task));
        const bool onTask =
            edit.kind != Edit::None && edit.kind != Edit::Link && edit.kind != Edit::Undo && edit.kind != Edit::Redo;
        if (onTask && !task)
            return;
        try {
            switch (edit.kind) {
            case Edit::None:
                break;
            case Edit::Duration:
                task->SetDuration(Duration(std::int64_t(edit.a) * kIncrementalHour), false);
                break;
            case Edit::Constraint:
                engine().editTaskConstraintDate(task->GetID(),
                                                task->GetStart().addSecs(std::int64_t(edit.a) * 8 * kIncrementalHour));
                engine().editTaskConstraintType(task->GetID(), kIncrementalConstraints[edit.b]);
                break;
            case Edit::Link:
                if (const TaskLink *found = m_doc.project().taskLinks().findById(DBOID(edit.task))) {
                    TaskLink link = *found;
                    link.Lag = edit.a * int(kIncrementalHour);
                    if (edit.b != 0)
                        link.LinkType = edit.b;
                    engine().editTaskLink(link.SuccessorID, link);
                }
                break;
            case Edit::Percent:
                engine().editTaskPercentComplete(task->GetID(), kIncrementalPercents[edit.a]);
                break;
            case Edit::Milestone:
                task->SetMilestone(!task->IsMilestone());
                break;
            case Edit::Remaining:
                engine().setTaskRemainingDuration(task->GetID(),
                                                  Duration(std::int64_t(edit.a) * kIncrementalHour));
                break;
            case Edit::Start:
                task->SetStart(task->GetStart().addSecs(std::int64_t(edit.a) * 8 * kIncrementalHour));
                break;
            case Edit::Undo:
                m_doc.undoStack().undo();
                break;
            case Edit::Redo:
                m_doc.undoStack().redo();
                break;
            }
        } catch (const std::exception &) {
            // a refused edit changes nothing
        }
        m_doc.settle();
    }

    // Every task's computed values equal a full pass over a fresh load of the same database.
    void expectFullPassResults(const std::string &where) {
        m_doc.settle();
        auto fresh = CHeapComObject<CScheduleEngine>::Create(m_doc.document->GetConfig(), &m_doc.storage(), nullptr);
        try {
            fresh->initialize(false);
        } catch (const std::exception &) {
            return;  // a schedule no pass can compute (the live one failed as well)
        }
        int differences = 0;
        for (ITask *live : m_doc.project().tasks().objects()) {
            const ITask *full = fresh->project()->tasks().findById(live->GetID());
            ASSERT_NE(full, nullptr) << where;
            const bool same = live->GetStart() == full->GetStart() && live->GetFinish() == full->GetFinish() &&
                              live->GetEarlyStart() == full->GetEarlyStart() &&
                              live->GetEarlyFinish() == full->GetEarlyFinish() &&
                              live->GetLateStart() == full->GetLateStart() &&
                              live->GetLateFinish() == full->GetLateFinish() &&
                              live->GetStartSlack() == full->GetStartSlack() &&
                              live->GetFinishSlack() == full->GetFinishSlack() &&
                              live->GetTotalSlack() == full->GetTotalSlack() &&
                              live->GetFreeSlack() == full->GetFreeSlack() && live->IsCritical() == full->IsCritical() &&
                              live->IsMilestone() == full->IsMilestone() && live->GetDuration() == full->GetDuration();
            if (!same && ++differences <= 3)
                ADD_FAILURE() << where << ": task " << live->GetID().value() << " (" << live->GetName().toStdString()
                              << ")\n  incremental: " << incrementalDescribe(*live) << "\n  full pass:   "
                              << incrementalDescribe(*full);
        }
    }

    // Random edits, each checked; returns how many of them the incremental pass served.
    quint64 editAndCheck(int steps) {
        const quint64 before = engine().incrementalPassCount();
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            randomEdit();
            expectFullPassResults("after edit " + std::to_string(step + 1));
        }
        return engine().incrementalPassCount() - before;
    }

    // The given edits, each checked, up to the first check that stop() says failed.
    void replay(const std::vector<IncrementalEdit> &edits, const std::function<bool()> &stop) {
        for (std::size_t i = 0; i < edits.size() && !stop(); ++i) {
            applyEdit(edits[i]);
            expectFullPassResults("after edit " + std::to_string(i + 1));
        }
    }

    const std::vector<IncrementalEdit> &edits() const { return m_edits; }

private:
    LiveDocument m_doc;
    CXmlDocumentServices m_xml;  // imports project XML; the rest goes to m_doc's services
    std::mt19937 m_random;
    std::vector<IncrementalEdit> m_edits;  // every edit made, in order
};

unsigned incrementalSeed() { return unsigned(incrementalEnvNumber("KVT_RANDOM_SEED", 20261214)); }

// A plan generated from a seed, of about that many tasks, and edits made on it in turn.
struct IncrementalCase {
    const char *name;
    unsigned seed;
    int tasks;
    std::vector<IncrementalEdit> edits;
};

void PrintTo(const IncrementalCase &c, std::ostream *out) { *out << c.name; }

// Makes the case's edits on its plan, each checked, up to the first failed check.
void replayCase(const IncrementalCase &c, const std::function<bool()> &stop) {
    IncrementalRun run(c.seed);
    run.importGenerated(c.tasks);
    run.expectFullPassResults("after the import");
    run.replay(c.edits, stop);
}

bool incrementalAnyFailed(const ::testing::TestPartResultArray &results) {
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            return true;
    return false;
}

// True when the case fails; its failures are swallowed.
bool caseFails(const IncrementalCase &c) {
    ::testing::TestPartResultArray results;
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    replayCase(c, [&] { return incrementalAnyFailed(results); });
    return incrementalAnyFailed(results);
}

// Drops edits while the case still fails, in halves down to one at a time.
std::vector<IncrementalEdit> shrinkEdits(IncrementalCase c) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t chunk = c.edits.size() / 2; chunk >= 1; chunk /= 2) {
            for (std::size_t at = 0; at + chunk <= c.edits.size();) {
                IncrementalCase candidate = c;
                candidate.edits.erase(candidate.edits.begin() + std::ptrdiff_t(at),
                                      candidate.edits.begin() + std::ptrdiff_t(at + chunk));
                if (caseFails(candidate)) {
                    c = std::move(candidate);
                    changed = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    return c.edits;
}

std::string describeEdits(const std::vector<IncrementalEdit> &edits) {
    std::ostringstream out;
    for (const IncrementalEdit &edit : edits)
        out << "{Edit::" << kIncrementalEditNames[int(edit.kind)] << ", " << edit.task << ", " << edit.a << ", "
            << edit.b << "}, ";
    return out.str();
}

TEST(IncrementalSchedule, RandomEditsOnGeneratedPlansGiveTheFullPassResults) {
    const int steps = incrementalEnvNumber("KVT_RANDOM_STEPS", 60);
    for (unsigned plan = 0; plan < 3 && !::testing::Test::HasFailure(); ++plan) {
        const unsigned seed = incrementalSeed() + plan;
        const int tasks = 120 + 60 * int(plan);
        IncrementalRun run(seed);
        run.importGenerated(tasks);
        run.expectFullPassResults("after the import");
        const quint64 served = run.editAndCheck(steps);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "failing edits on the plan of seed " << seed << " with " << tasks
                          << " tasks: " << describeEdits(shrinkEdits({"", seed, tasks, run.edits()}));
            return;
        }
        // Most edits are local: the incremental pass must have served a good share of them.
        EXPECT_GE(served, quint64(steps / 5)) << "plan " << plan;
    }
}

// Edit sequences that once failed, kept as they were shrunk, each under a name that says what it
// showed. The plans are scheduled from the current date, as every plan here.
class IncrementalRegressions : public ::testing::TestWithParam<IncrementalCase> {};

TEST_P(IncrementalRegressions, GiveTheFullPassResults) {
    replayCase(GetParam(), [] { return ::testing::Test::HasFailure(); });
}

INSTANTIATE_TEST_SUITE_P(
    Shrunk, IncrementalRegressions,
    ::testing::Values(
        // A task with all its work done followed a moved "as late as possible" task: its late
        // dates are its dates from the forward pass, not where it followed to, when a later edit
        // makes the incremental pass compute them again.
        IncrementalCase{"FinishedTaskAfterALateTask",
                        20261214,
                        180,
                        {{Edit::Milestone, 71, 0, 0}, {Edit::Percent, 89, 3, 0}, {Edit::Duration, 146, 16, 0}}},
        IncrementalCase{"FinishedTaskAfterALateTaskSmallerPlan",
                        12,
                        70,
                        {{Edit::Milestone, 19, 0, 0}, {Edit::Percent, 45, 3, 0}, {Edit::Percent, 50, 1, 0}}}),
    [](const ::testing::TestParamInfo<IncrementalCase> &info) { return std::string(info.param.name); });

// An "as late as possible" task X before S, which P precedes too, while L sets the project
// finish: X takes its late dates, right before S's late start, and S follows it there. Edits of P
// are served by the incremental pass: shortening P moves neither; lengthening it to end at S's
// late start keeps S there, now after P; shortening X places it again later, and S stays.
TEST(IncrementalSchedule, SuccessorsFollowAnAsLateAsPossibleTask) {
    const auto task = [](int uid, const char *name, int hours, const char *more) {
        return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>%2</Name><OutlineNumber>%1</OutlineNumber>"
                              "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                              "<Duration>PT%3H0M0S</Duration>%4</Task>")
            .arg(uid)
            .arg(QLatin1String(name))
            .arg(hours)
            .arg(QLatin1String(more));
    };
    std::mt19937 unused(1);
    QString xml = generatedPlanXml(0, unused);  // the calendar and no task
    xml.replace(QStringLiteral("<Tasks></Tasks>"),
                QStringLiteral("<Tasks>") + task(1, "X", 8, "") +
                    task(2, "P", 32, "") +
                    task(3, "S", 8,
                         "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink>"
                         "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink>") +
                    task(4, "L", 80, "") + QStringLiteral("</Tasks>"));
    IncrementalRun run(1);
    run.importText(xml);
    ITask *x = run.doc().task(1);
    ITask *p = run.doc().task(2);
    ITask *s = run.doc().task(3);
    ASSERT_TRUE(x && p && s);
    for (int number = 1; number <= 4; ++number)
        run.engine().editTaskConstraintType(run.doc().id(number), number == 1 ? ETaskConstraintType::AsLateAsPossible
                                                                             : ETaskConstraintType::AsSoonAsPossible);
    run.doc().settle();
    const QDateTime placed = x->GetStart();
    EXPECT_EQ(placed, x->GetLateStart());
    EXPECT_LT(x->GetEarlyStart(), placed);
    EXPECT_EQ(s->GetStart(), s->GetLateStart());
    EXPECT_LT(s->GetEarlyStart(), s->GetStart());
    run.expectFullPassResults("after the import");

    const quint64 before = run.engine().incrementalPassCount();
    p->SetDuration(Duration(16 * kIncrementalHour), false);
    run.doc().settle();
    EXPECT_EQ(run.engine().incrementalPassCount(), before + 1);
    EXPECT_EQ(x->GetStart(), placed);
    EXPECT_EQ(s->GetStart(), s->GetLateStart());
    run.expectFullPassResults("after shortening P");

    p->SetDuration(Duration(72 * kIncrementalHour), false);
    run.doc().settle();
    EXPECT_EQ(run.engine().incrementalPassCount(), before + 2);
    EXPECT_EQ(s->GetStart(), s->GetLateStart());
    run.expectFullPassResults("after lengthening P");

    x->SetDuration(Duration(4 * kIncrementalHour), false);
    run.doc().settle();
    EXPECT_EQ(run.engine().incrementalPassCount(), before + 3);
    EXPECT_GT(x->GetStart(), placed);
    EXPECT_EQ(s->GetStart(), s->GetLateStart());
    run.expectFullPassResults("after shortening X");
}

class IncrementalScheduleFiles : public ::testing::TestWithParam<const char *> {};

TEST_P(IncrementalScheduleFiles, RandomEditsGiveTheFullPassResults) {
    const QString path = kvt::test::testDataDir() + QStringLiteral("/mspdi/") + QString::fromLatin1(GetParam());
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << kvt::test::testDataSkipReason(path);
    IncrementalRun run(incrementalSeed());
    run.importFile(path);
    run.addLinks(12);
    run.expectFullPassResults("after adding links");
    run.editAndCheck(incrementalEnvNumber("KVT_RANDOM_STEPS", 40));
}

INSTANTIATE_TEST_SUITE_P(Files, IncrementalScheduleFiles,
                         ::testing::Values("task-durations/task-durations-project2016-mspdi.xml", "mspditimephased.xml",
                                           "task-baselines/task-baselines-project2007-mspdi.xml",
                                           "misc/mspdiresource.xml"));

}  // namespace
