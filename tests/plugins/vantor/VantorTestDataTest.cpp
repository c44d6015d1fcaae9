// Every foreign project file of the shared test data through the converter: the document is
// well-formed for xmllint and the host's project XML reader imports it, with the progress of each
// task its project XML twin records; the files without a twin ("mpp-peer") open with the tasks
// and assignments an independent reader of these files reads from them.

#include "TestSupport.h"
#include "engine/Document.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ProjectXmlTool.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "storage/ComObject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <map>
#include <memory>

namespace {

// The project XML twin of a foreign file below "mspdi", or empty: "task-dates-project2007-mpp12.mpp"
// has "task-dates-project2007-mspdi.xml"; "misc/mpp9resource.mpp" and the same project saved
// again, "from2010/mpp9resource-from14.mpp", have "misc/mspdiresource.xml" or, where misc has
// none, "mspdiresource.xml".
QString twinOf(const QString &data, const QString &path) {
    static const QRegularExpression single(QStringLiteral("/(misc|from2010)/mpp(9|12)([a-z]+)(-from14)?\\.mpp$"));
    static const QRegularExpression format(QStringLiteral("-mpp(9|12)\\.mpp$"));
    const QString twins = data + QStringLiteral("/mspdi/");
    QStringList candidates;
    if (const QRegularExpressionMatch match = single.match(path); match.hasMatch()) {
        candidates << twins + QStringLiteral("misc/mspdi%1.xml").arg(match.captured(3))
                   << twins + QStringLiteral("mspdi%1.xml").arg(match.captured(3));
    } else {
        QString relative = path.section(QLatin1Char('/'), -2);
        candidates << twins + relative.replace(format, QStringLiteral("-mspdi.xml"));
    }
    for (const QString &candidate : candidates)
        if (QFile::exists(candidate))
            return candidate;
    return {};
}

// The progress of each task of a project XML file that is no summary, by its ID: PercentComplete,
// and ActualWork and ActualDuration in seconds.
std::map<int, std::map<QString, qint64>> twinProgress(const QString &path) {
    std::map<int, std::map<QString, qint64>> tasks;
    for (std::map<QString, QString> &values : kvt::test::projectXmlTaskFields(
             path, {QStringLiteral("UID"), QStringLiteral("ID"), QStringLiteral("IsNull"), QStringLiteral("Summary"),
                    QStringLiteral("PercentComplete"), QStringLiteral("ActualWork"), QStringLiteral("ActualDuration")})) {
        if (values[QStringLiteral("UID")] == QLatin1String("0") || values[QStringLiteral("IsNull")] == QLatin1String("1") ||
            values[QStringLiteral("Summary")] == QLatin1String("1"))
            continue;
        std::map<QString, qint64> &progress = tasks[values[QStringLiteral("ID")].toInt()];
        progress[QStringLiteral("PercentComplete")] = values[QStringLiteral("PercentComplete")].toLongLong();
        for (const char *field : {"ActualWork", "ActualDuration"})
            progress[QLatin1String(field)] = IETool::ExchangeImpl::parseDuration(values[QLatin1String(field)]).value();
    }
    return tasks;
}

// The same progress of an imported task: its work done counts the overtime its assignments worked,
// as the twin's does.
std::map<QString, qint64> importedProgress(ITask &task) {
    qint64 overtime = 0;
    for (const IAssignment *assignment : task.GetAssignments())
        overtime += assignment->GetActualOvertimeWork().value();
    return {{QStringLiteral("PercentComplete"), task.GetPercentComplete()},
            {QStringLiteral("ActualWork"), task.GetActualWork().value() + overtime},
            {QStringLiteral("ActualDuration"), task.GetActualDuration().value()}};
}

// A value the program cannot open as the file's twin (or an independent reader of the file) gives
// it: the file, the task's ID and the field ("assignment" for an assignment of the task), with the
// reason.
struct AllowedDifference {
    const char *file;
    int task;
    const char *field;
    const char *reason;
};

TEST(VantorTestData, EveryFileConvertsToXmlTheHostImports) {
    const QString data = kvt::test::testDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing: scripts/deps installs libxml2-utils";
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    // The differences from the twins' progress, each with its reason.
    static const AllowedDifference allowed[] = {
        // Task One keeps its 6 % complete (4.45 h of 71 h), which its assignments' work done does
        // not give (16 %: Resource Two did all of its regular work, 12 h of working time at 25 %):
        // their work done is laid out again to a common point, 3.59 h of regular work instead of
        // 3.9 h; the overtime worked stays as recorded.
        {"misc/mpp9assignmentfields.mpp", 1, "ActualWork", "work done laid out again to the percent complete kept"},
        {"misc/mpp12assignmentfields.mpp", 1, "ActualWork", "work done laid out again to the percent complete kept"},
        // The same project saved again.
        {"from2010/mpp9assignmentfields-from14.mpp", 1, "ActualWork", "work done laid out again to the percent complete kept"},
        {"from2010/mpp12assignmentfields-from14.mpp", 1, "ActualWork", "work done laid out again to the percent complete kept"},
    };
    kvt::test::TempDir dir;
    int files = 0;
    int twins = 0;
    QStringList paths;
    for (const QString &folder : {QStringLiteral("/mpp"), QStringLiteral("/mpp-more"), QStringLiteral("/mpp-new")}) {
        QDirIterator found(data + folder, {QStringLiteral("*.mpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            paths << found.next();
    }
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        ++files;
        CPluginString xml;
        try {
            xml = MppXmlConverter(path.toStdWString(), nullptr).convert();
        } catch (const std::exception &error) {
            ADD_FAILURE() << "not converted: " << error.what();
            continue;
        }
        const QString written = dir.file(QStringLiteral("converted.xml"));
        ASSERT_TRUE(kvt::test::writeFile(written, QByteArray(xml.c_str(), qsizetype(xml.length()))));
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), written});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        try {
            IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject)
                .importFromText(QString::fromUtf8(xml.c_str(), qsizetype(xml.length())));
        } catch (const std::exception &error) {
            ADD_FAILURE() << "not imported: " << error.what();
            continue;
        }
        const QString twin = twinOf(data, path);
        if (twin.isEmpty())
            continue;
        ++twins;
        const std::map<int, std::map<QString, qint64>> expected = twinProgress(twin);
        for (ITask *task : document->GetProject()->GetTasksList()) {
            const auto found = expected.find(task->GetNumber());
            if (!task->GetChildren().isEmpty() || found == expected.end())
                continue;
            for (const auto &entry : importedProgress(*task)) {
                const QString &field = entry.first;
                const qint64 value = entry.second;
                const qint64 theirs = found->second.at(field);
                // Durations and work within a minute: the twins round them to whole minutes.
                const bool same = field == QLatin1String("PercentComplete") ? value == theirs : std::llabs(value - theirs) <= 60;
                const bool known = std::any_of(std::begin(allowed), std::end(allowed), [&](const AllowedDifference &a) {
                    return path.endsWith(QLatin1String(a.file)) && a.task == task->GetNumber() && field == QLatin1String(a.field);
                });
                EXPECT_TRUE(same || known) << "task " << task->GetNumber() << " " << field.toStdString() << ": " << value
                                             << " against the twin's " << theirs;
            }
        }
    }
    EXPECT_EQ(files, 154);
    EXPECT_EQ(twins, 144);
}

// The assignments of the assignment-fields files work overtime: the host keeps the overtime
// entered, the part recorded as worked and the rest still to do, so that the task's work is its
// regular work and its overtime, 103 h, as the file's own program counts it. The task keeps the
// 6 % complete the file records (its ActualDuration of 4.45 h): its assignments' work done gave
// 16 % (all of Resource Two's regular work is done, 12 h of working time at 25 %), so it is laid
// out again to that percent, and the report says so with both percents.
TEST(VantorTestData, OvertimeOfAssignmentsIsKept) {
    const QString data = kvt::test::testDataDir();
    const QString folder = data + QStringLiteral("/mpp-more/misc");
    if (data.isEmpty() || !QFileInfo(folder).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(folder);
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    constexpr qint64 H = 3600;
    const struct {
        const char *resource;
        qint64 entered, worked, toDo, regular, done;
    } expected[] = {
        {"Resource One", 9 * H, 66 * 60, 9 * H - 66 * 60, 71 * H, 3 * H + 3 * 60},
        {"Resource Two", 20 * H, 2 * H, 18 * H, 3 * H, 32 * 60 + 15},
    };
    for (const char *file : {"mpp9assignmentfields.mpp", "mpp12assignmentfields.mpp"}) {
        SCOPED_TRACE(file);
        const CPluginString xml =
            MppXmlConverter((folder + QLatin1Char('/') + QLatin1String(file)).toStdWString(), nullptr).convert();
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject);
        tool.importFromText(QString::fromUtf8(xml.c_str(), qsizetype(xml.length())));
        const QString report = tool.warnings().join(QLatin1Char('\n'));
        EXPECT_TRUE(report.contains(QStringLiteral(
            "Task \"Task One\" (UID 1): PercentComplete 6 % was kept; the work done of its assignments gave 16 %, so it "
            "was laid out again to the percent kept (work done: \"Resource One\" 0.9 h became 3.05 h, \"Resource Two\" "
            "3 h became 0.54 h)")))
            << report.toStdString();
        ITask *task = nullptr;
        for (ITask *candidate : document->GetProject()->GetTasksList())
            if (candidate->GetName() == QLatin1String("Task One"))
                task = candidate;
        ASSERT_TRUE(task);
        std::map<QString, const IAssignment *> byResource;
        for (const IAssignment *assignment : task->GetAssignments())
            if (assignment->GetResource())
                byResource[assignment->GetResource()->GetName()] = assignment;
        for (const auto &e : expected) {
            SCOPED_TRACE(e.resource);
            const auto found = byResource.find(QLatin1String(e.resource));
            ASSERT_NE(found, byResource.end());
            const IAssignment &a = *found->second;
            EXPECT_EQ(a.GetOvertimeWork().value(), e.entered);
            EXPECT_EQ(a.GetActualOvertimeWork().value(), e.worked);
            EXPECT_EQ(a.GetRemainingOvertimeWork().value(), e.toDo);
            EXPECT_EQ(a.GetTotalOvertimeWork().value(), e.entered);
            EXPECT_EQ(a.GetWork().value(), e.regular);
            EXPECT_EQ(a.GetActualWork().value(), e.done);
        }
        EXPECT_EQ(task->GetPercentComplete(), 6);
        EXPECT_NEAR(double(task->GetActualDuration().value()), 4.45 * H, 60);
        EXPECT_EQ(task->GetRegularWork().value(), 74 * H);
        EXPECT_EQ(task->GetOvertimeWork().value(), 29 * H);
        EXPECT_EQ(task->GetWork().value(), 103 * H);
        EXPECT_EQ(task->GetPlannedOvertimeWork().value(), 29 * H);
    }
}

// A new document with a foreign project file imported into it, scheduled as the import leaves it;
// the import's report goes to `report`.
std::shared_ptr<CBaseDocument> importForeignFile(const QString &path, QStringList &report) {
    const CPluginString xml = MppXmlConverter(path.toStdWString(), nullptr).convert();
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject);
    tool.importFromText(QString::fromUtf8(xml.c_str(), qsizetype(xml.length())));
    report = tool.warnings();
    return document;
}

// The rows of an independent reader's values (mpp-peer/NAME.expected.tsv) of one kind ("task" or
// "assignment"), each split into its cells, the kind first.
std::vector<QStringList> peerRows(const QString &path, const QString &kind) {
    std::vector<QStringList> rows;
    for (const QString &line : QString::fromUtf8(kvt::test::readFile(path)).split(QLatin1Char('\n'))) {
        QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.first() == kind)
            rows.push_back(cells);
    }
    return rows;
}

QString minuteText(const QDateTime &date) { return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-ddTHH:mm")) : QString(); }

// Each file of "mpp-peer" opens with what an independent reader of these files reads from it: each
// task by its ID (the file's row number) with its name, dates, duration, percent complete and
// milestone flag, no task on a blank row of the file, and each assignment the file holds (task ID,
// resource or none, work, units) once. Each assignment the document holds counts, with its work,
// those without work too (a milestone's assignment to no resource); the placeholder row without
// work that the document gives a summary task, as every task without a resource, does not: the
// file holds no assignment on a summary.
TEST(VantorTestData, FilesWithoutTwinsReadAsAnIndependentReaderReadsThem) {
    static const AllowedDifference differences[] = {
        // The inserted projects' files are not beside this file: their rows open as plain tasks,
        // and as every plain task without a resource each gets the placeholder row ("Unassigned")
        // with the task's duration as its work, where the file holds no assignment.
        {"mpp12subproject.mpp", 2, "assignment", "inserted project not read: a plain task holds its duration"},
        {"mpp12subproject.mpp", 3, "assignment", "inserted project not read: a plain task holds its duration"},
    };
    const auto differs = [](const QString &file, int task, const char *field) {
        return std::any_of(std::begin(differences), std::end(differences), [&](const AllowedDifference &d) {
            return file == QLatin1String(d.file) && d.task == task && qstrcmp(d.field, field) == 0;
        });
    };
    const QString data = kvt::test::testDataDir();
    const QString folder = data + QStringLiteral("/mpp-peer");
    if (data.isEmpty() || !QFileInfo(folder).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(folder);
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mpp")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString expected = folder + QLatin1Char('/') + file.chopped(4) + QStringLiteral(".expected.tsv");
        ASSERT_TRUE(QFileInfo::exists(expected));
        QStringList report;
        std::shared_ptr<CBaseDocument> document;
        try {
            document = importForeignFile(folder + QLatin1Char('/') + file, report);
        } catch (const std::exception &error) {
            ADD_FAILURE() << "not opened: " << error.what();
            continue;
        }
        std::map<int, ITask *> byId;
        for (ITask *task : document->GetProject()->GetTasksList())
            byId[task->GetNumber()] = task;
        // id uid name outline start finish duration percent milestone summary ...
        for (const QStringList &row : peerRows(expected, QStringLiteral("task"))) {
            ASSERT_GE(row.size(), 11);
            const int id = row[1].toInt();
            if (id == 0)
                continue;  // the project's own row, which the program shows as the project
            const auto found = byId.find(id);
            if (row[3].isEmpty() && row[5].isEmpty()) {
                EXPECT_TRUE(found == byId.end()) << "row " << id << " is blank in the file, yet task "
                                             << (found != byId.end() ? found->second->GetName().toStdString() : "")
                                             << " has its ID";
                continue;
            }
            if (found == byId.end()) {
                ADD_FAILURE() << "no task " << id << " \"" << row[3].toStdString() << "\"";
                continue;
            }
            const ITask &task = *found->second;
            SCOPED_TRACE("task " + std::to_string(id));
            EXPECT_EQ(task.GetName().toStdString(), row[3].toStdString());
            EXPECT_EQ(minuteText(task.GetStart()).toStdString(), row[5].toStdString()) << "start";
            EXPECT_EQ(minuteText(task.GetFinish()).toStdString(), row[6].toStdString()) << "finish";
            EXPECT_EQ(task.GetDuration().value() / 60, row[7].toLongLong()) << "duration in minutes";
            if (!differs(file, id, "percent complete")) {
                EXPECT_EQ(task.GetPercentComplete(), row[8].toInt()) << "percent complete";
            }
            EXPECT_EQ(task.IsMilestone(), row[9] == QLatin1String("true")) << "milestone";
        }
        // task ID, resource (empty: none), work in minutes, units in percent
        QStringList theirs, ours;
        for (const QStringList &row : peerRows(expected, QStringLiteral("assignment")))
            if (!differs(file, row.value(1).toInt(), "assignment"))
                theirs << row.mid(1).join(QLatin1Char('\t'));
        for (const auto &[id, task] : byId) {
            if (id == 0 || differs(file, id, "assignment"))
                continue;
            for (const IAssignment *assignment : task->GetAssignments()) {
                const bool none = assignment->GetResourceID() == CTask::UnassignedResourceID || !assignment->GetResource();
                if (none && task->IsSummary() && assignment->GetWork() == Duration(0))
                    continue;
                ours << QStringList{QString::number(id), none ? QString() : assignment->GetResource()->GetName(),
                                    QString::number(assignment->GetWork().value() / 60),
                                    QString::number(qRound(assignment->GetUnits()))}
                            .join(QLatin1Char('\t'));
            }
        }
        theirs.sort();
        ours.sort();
        EXPECT_EQ(ours.join(QLatin1Char('\n')).toStdString(), theirs.join(QLatin1Char('\n')).toStdString())
            << "assignments; the import's report:\n"
            << report.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
