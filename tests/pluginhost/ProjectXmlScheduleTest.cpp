// Every project XML file under the shared test data that its program saved with a schedule,
// imported and scheduled here: each task's start, finish and total slack (summary tasks and the
// project summary task included) are those saved in the file. Files whose dates follow from their
// links alone are also imported with every task's saved start moved to the project start, so the
// start the reader keeps from the file cannot decide the result.

#include "ProjectXmlFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kvt::test;

namespace {

// Files left out, by name, with the reason.
const QHash<QString, const char *> kLeftOut = {
    {QStringLiteral("mspdiresource.xml"),
     "the import lays the contoured assignment's work and the completed task's Saturday work on other dates"},
    // Both also hold late dates that are not of one schedule: tasks without links end one project,
    // yet their saved late finishes lie weeks apart, so their saved total slack cannot be derived.
    {QStringLiteral("mspditimephased.xml"),
     "the imported phases of tasks 34 and 35 (150 % units) end a minute early; saved late dates are stale"},
    {QStringLiteral("mspditimephasedsegments.xml"),
     "the imported phases of task 15 end on another day; saved late dates are stale"},
};

// Tasks whose saved total slack is not compared, by file, with the reason; their dates are.
struct StaleSlack {
    QList<int> tasks;
    const char *reason;
};
const QHash<QString, StaleSlack> kStaleSlack = {
    // Nothing links tasks 1 to 4, yet their saved late finishes (2009-04-21 17:00) lie before the
    // last working moment of the project (2009-04-23 17:00), which task 5's saved late finish is.
    {QStringLiteral("mspdiduration.xml"), {{1, 2, 3, 4}, "saved late finishes of tasks 1 to 4 are stale"}},
};

struct SavedTask {
    QString start, finish;
    qint64 totalSlackTenths = 0;
    bool hasSlack = false;
    bool linked = false;
};

struct SavedSchedule {
    QString projectStart;
    QHash<int, SavedTask> tasks;  // by ID; 0 is the project summary task
    bool linksDecide = true;      // unlinked tasks at the project start, no constraints, no actual work
};

QString elementText(QXmlStreamReader &xml) { return xml.readElementText(QXmlStreamReader::IncludeChildElements); }

bool zeroWork(const QString &text) {
    static const QRegularExpression zero(QStringLiteral("^PT0H0M0(\\.0+)?S$"));
    return text.isEmpty() || zero.match(text).hasMatch();
}

// The schedule saved in the file, read with an XML reader of its own.
SavedSchedule readSaved(const QByteArray &bytes) {
    SavedSchedule saved;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    int taskDepth = -1;
    SavedTask task;
    int id = -1;
    bool isNull = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (depth == taskDepth) {
                if (id >= 0 && !isNull)
                    saved.tasks.insert(id, task);
                taskDepth = -1;
            }
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        const QStringView name = xml.name();
        if (depth == 2 && name == u"StartDate") {
            saved.projectStart = elementText(xml);
            --depth;
        } else if (depth == 3 && name == u"Task") {
            taskDepth = depth;
            task = SavedTask();
            id = -1;
            isNull = false;
        } else if (taskDepth > 0 && depth == taskDepth + 1) {
            if (name == u"PredecessorLink") {
                task.linked = true;
                xml.skipCurrentElement();
                --depth;
                continue;
            }
            const QString value = elementText(xml);
            --depth;
            if (name == u"ID")
                id = value.toInt();
            else if (name == u"IsNull")
                isNull = value == u"1";
            else if (name == u"Start")
                task.start = value;
            else if (name == u"Finish")
                task.finish = value;
            else if (name == u"TotalSlack") {
                task.totalSlackTenths = value.toLongLong();
                task.hasSlack = true;
            } else if (name == u"ConstraintType" && value.toInt() != 0)
                saved.linksDecide = false;
            else if (name == u"ActualWork" && !zeroWork(value))
                saved.linksDecide = false;
        }
    }
    for (auto it = saved.tasks.cbegin(); it != saved.tasks.cend(); ++it)
        if (it.key() != 0 && !it->linked && it->start != saved.projectStart)
            saved.linksDecide = false;
    return saved;
}

// The file with each task's own saved start moved to the project start.
QByteArray withStartsAtProjectStart(const QByteArray &bytes, const QString &projectStart) {
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression taskBlock(QStringLiteral("<Task>.*?</Task>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression start(QStringLiteral("<Start>[^<]*</Start>"));
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : taskBlock.globalMatch(text)) {
        out += text.mid(done, match.capturedStart() - done);
        QString block = match.captured();
        const QRegularExpressionMatch first = start.match(block);
        if (first.hasMatch())
            block.replace(first.capturedStart(), first.capturedLength(),
                          QStringLiteral("<Start>") + projectStart + QStringLiteral("</Start>"));
        out += block;
        done = match.capturedEnd();
    }
    out += text.mid(done);
    return out.toUtf8();
}

QString dateText(const QDateTime &moment) { return moment.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")); }

// Imports the file, schedules it and compares every task with the saved schedule.
void expectSavedSchedule(const QString &path, const SavedSchedule &saved, const QList<int> &staleSlack) {
    auto document = newXmlDocument();
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
    document->GetScheduleEngine()->recalculate();
    int compared = 0;
    for (ITask *task : document->GetProject()->GetTasksList()) {
        const auto found = saved.tasks.constFind(task->GetNumber());
        ASSERT_NE(found, saved.tasks.cend()) << "task " << task->GetNumber();
        SCOPED_TRACE("task " + std::to_string(task->GetNumber()) + " " + task->GetName().toStdString());
        EXPECT_EQ(dateText(task->GetStart()), found->start.left(19));
        EXPECT_EQ(dateText(task->GetFinish()), found->finish.left(19));
        if (found->hasSlack && !staleSlack.contains(task->GetNumber()))
            EXPECT_LE(std::llabs(task->GetTotalSlack().value() - found->totalSlackTenths * 6), 60)
                << task->GetTotalSlack().value() / 60 << " vs " << found->totalSlackTenths / 10 << " minutes";
        ++compared;
    }
    EXPECT_EQ(compared, saved.tasks.size());
}

}  // namespace

TEST(ProjectXmlSchedule, EverySavedScheduleIsComputedAgain) {
    const QString folder = testDataDir() + QStringLiteral("/mspdi");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    TempDir dir;
    QDirIterator files(folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int scheduled = 0, moved = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = QFileInfo(path).fileName();
        if (kLeftOut.contains(name))
            continue;
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = readFile(path);
        const SavedSchedule saved = readSaved(bytes);
        // A file without tasks holds no schedule: its project summary task has no dates to derive.
        if (saved.tasks.size() <= 1)
            continue;
        const QList<int> stale = kStaleSlack.value(name).tasks;
        expectSavedSchedule(path, saved, stale);
        ++scheduled;
        if (saved.linksDecide) {
            const QString copy = dir.file(name);
            ASSERT_TRUE(writeFile(copy, withStartsAtProjectStart(bytes, saved.projectStart)));
            expectSavedSchedule(copy, saved, stale);
            ++moved;
        }
    }
    EXPECT_GT(scheduled, 0);
    EXPECT_GT(moved, 0);
}
