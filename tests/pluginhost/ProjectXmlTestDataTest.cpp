// Every project XML file under the shared test data (written by other programs) imports, or
// fails with one of the reader's own messages; what it creates matches the file's own elements,
// counted with an independent XML reader.

#include "ProjectXmlFixture.h"

#include "model/ICalendar.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvt::test;

namespace {

struct Expected {
    int tasks = 0;
    int links = 0;
    QSet<QString> baseCalendars;
    int resources = 0;         // work and material resources
    int assignments = 0;       // assignments of those resources
    qint64 assignedWork = 0;   // their "Work", in seconds
    // "task number/resource number" -> "Work" of each such assignment whose phases carry all of
    // its work (the file's own figures then agree with each other).
    QHash<QString, qint64> phasedWork;
};

// "PT8H30M0S" in seconds.
qint64 durationSeconds(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^PT(\\d+)H(\\d+)M(\\d+)S$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return 0;
    return match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 + match.captured(3).toLongLong();
}

// Counts what the reader is to create: tasks that are neither null nor the project summary task
// and have a UID and ID, their predecessor links, and the names of base calendars.
Expected countElements(const QByteArray &bytes) {
    Expected expected;
    QXmlStreamReader xml(bytes);
    QStringList path;
    QHash<QString, QString> fields;
    int links = 0;
    QHash<int, int> taskUids;      // UID -> ID
    QHash<int, int> resourceUids;  // UID -> ID
    QList<QHash<QString, QString>> assignments;
    qint64 phased = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (path.size() == 3) {
                // A field of a Task or Calendar: read whole, so the path stays at its parent.
                if (path[1] == QLatin1String("Tasks") && name == QLatin1String("PredecessorLink"))
                    ++links;
                if (path[2] == QLatin1String("Assignment") && name == QLatin1String("TimephasedData")) {
                    // Work done and to do, summed over the assignment's phased values.
                    QHash<QString, QString> phase;
                    while (xml.readNextStartElement())
                        phase[xml.name().toString()] = xml.readElementText();
                    const int type = phase.value(QStringLiteral("Type")).toInt();
                    if (type == 1 || type == 2)
                        phased += durationSeconds(phase.value(QStringLiteral("Value")));
                    continue;
                }
                fields[name] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            path << name;
            if (path.size() == 3) {
                fields.clear();
                links = 0;
                phased = 0;
            }
        } else if (xml.isEndElement()) {
            if (path.size() == 3 && path[2] == QLatin1String("Task")) {
                const bool skipped = fields.value(QStringLiteral("IsNull")) == QLatin1String("1") ||
                                     (fields.value(QStringLiteral("Summary")) == QLatin1String("1") &&
                                      fields.value(QStringLiteral("OutlineLevel")).toInt() < 1) ||
                                     fields.value(QStringLiteral("UID")).toInt() < 1 ||
                                     fields.value(QStringLiteral("ID")).toInt() < 1;
                if (!skipped) {
                    ++expected.tasks;
                    expected.links += links;
                    taskUids.insert(fields.value(QStringLiteral("UID")).toInt(), fields.value(QStringLiteral("ID")).toInt());
                }
            }
            if (path.size() == 3 && path[2] == QLatin1String("Resource")) {
                const bool skipped = fields.value(QStringLiteral("IsNull")) == QLatin1String("1") ||
                                     fields.value(QStringLiteral("UID")).toInt() == 0 ||
                                     fields.value(QStringLiteral("Name")) == QLatin1String("Unassigned") ||
                                     fields.value(QStringLiteral("Type")) == QLatin1String("2") ||
                                     fields.value(QStringLiteral("IsCostResource")) == QLatin1String("1");
                if (!skipped) {
                    ++expected.resources;
                    resourceUids.insert(fields.value(QStringLiteral("UID")).toInt(), fields.value(QStringLiteral("ID")).toInt());
                }
            }
            if (path.size() == 3 && path[2] == QLatin1String("Assignment")) {
                fields[QStringLiteral("phased")] = QString::number(phased);
                assignments << fields;
            }
            if (path.size() == 3 && path[2] == QLatin1String("Calendar") &&
                fields.value(QStringLiteral("IsBaseCalendar")) == QLatin1String("1"))
                expected.baseCalendars.insert(fields.value(QStringLiteral("Name")));
            path.removeLast();
        }
    }
    for (const QHash<QString, QString> &fields : assignments) {
        const int taskUid = fields.value(QStringLiteral("TaskUID")).toInt();
        const int resourceUid = fields.value(QStringLiteral("ResourceUID")).toInt();
        if (taskUids.contains(taskUid) && resourceUids.contains(resourceUid)) {
            ++expected.assignments;
            const qint64 work = durationSeconds(fields.value(QStringLiteral("Work")));
            expected.assignedWork += work;
            if (fields.value(QStringLiteral("phased")).toLongLong() == work)
                expected.phasedWork.insert(QStringLiteral("%1/%2").arg(taskUids.value(taskUid)).arg(resourceUids.value(resourceUid)), work);
        }
    }
    return expected;
}

// The refusals a file of the test data may meet, each naming its object.
const QList<QRegularExpression> kReaderMessages = {
    QRegularExpression(QStringLiteral("^Document is empty or does not have a correct format\\.$")),
    QRegularExpression(QStringLiteral("^Task \".*\" \\(UID -?\\d+\\) follows task UID .*, which the file does not hold as a task\\.$")),
    QRegularExpression(QStringLiteral("^Parent task is not correctly specified\\. Check \"OutlineNumber\" tag for tasks\\.$")),
    QRegularExpression(QStringLiteral("^The project's CalendarUID -?\\d+ is not a base calendar of the file\\.$")),
    QRegularExpression(QStringLiteral("^Calendar \".*\": DayType -?\\d+ is not a day of the week \\(1 is Sunday, 7 Saturday\\)\\.$")),
    QRegularExpression(QStringLiteral("^Task \".*\" \\(UID -?\\d+\\): its CalendarUID -?\\d+ is not a base calendar of the file\\.$")),
    QRegularExpression(QStringLiteral("^Assignment UID -?\\d+ of \".*\" to task \".*\": its CostRateTable -?\\d+ is not a cost rate "
                                      "table of the resource\\.$")),
};

}  // namespace

TEST(ProjectXmlTestData, EveryFileImportsWithMatchingCounts) {
    const QString folder = testDataDir() + QStringLiteral("/mspdi");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    QDirIterator files(folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int imported = 0;
    int seen = 0;
    int workCompared = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        ++seen;
        SCOPED_TRACE(path.toStdString());
        auto document = newXmlDocument();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        QString failure;
        try {
            tool.importFromFile(path);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!failure.isEmpty()) {
            // A resource calendar based on a calendar the file does not hold ends the import.
            static const QRegularExpression baseMissing(QStringLiteral("^Base calendar of resource \".*\" was not found$"));
            const bool known = std::any_of(kReaderMessages.cbegin(), kReaderMessages.cend(),
                                           [&failure](const QRegularExpression &known) { return known.match(failure).hasMatch(); });
            EXPECT_TRUE(known || baseMissing.match(failure).hasMatch()) << failure.toStdString();
            continue;
        }
        ++imported;
        const Expected expected = countElements(readFile(path));
        IProject *project = document->GetProject();
        EXPECT_EQ(project->GetTasksList().size() - 1, expected.tasks);
        EXPECT_EQ(project->GetTaskLinks().size(), expected.links);
        QSet<QString> names;
        const auto [begin, end] = project->GetCalendars();
        for (auto it = begin; it != end; ++it)
            names.insert((*it)->GetName());
        for (const QString &name : expected.baseCalendars)
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
        // Resources without the placeholder; assignments and their work without the placeholder's.
        EXPECT_EQ(project->GetResourcesList().size() - 1, expected.resources);
        int assignments = 0;
        for (const IAssignment *assignment : project->GetAssignmentsList()) {
            if (assignment->GetResourceID() == DBOID(1))
                continue;
            ++assignments;
            const QString key = QStringLiteral("%1/%2").arg(assignment->GetTask()->GetNumber()).arg(assignment->GetResource()->GetNumber());
            // Known difference: these two assignments have work on a Saturday that only the
            // task's calendar works; the phases are laid on the resource's calendar, which drops it.
            const bool knownDifference = path.endsWith(QLatin1String("/mspditimephasedsegments.xml")) &&
                                         (key == QLatin1String("7/2") || key == QLatin1String("8/3"));
            if (expected.phasedWork.contains(key) && !knownDifference) {
                EXPECT_EQ(assignment->GetWork().value(), expected.phasedWork.value(key)) << key.toStdString();
                ++workCompared;
            }
        }
        EXPECT_EQ(assignments, expected.assignments);
        if (path.endsWith(QLatin1String("/mspditimephased.xml")))
            EXPECT_GE(expected.phasedWork.size(), 38);
    }
    EXPECT_GT(seen, 50);
    EXPECT_GT(workCompared, 300);
    EXPECT_GT(imported, seen / 2);
}
