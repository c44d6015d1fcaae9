// Every project XML file of the shared test data, imported and compared with the file itself,
// task by task (duration, work, start, finish, percent complete, links), resource by resource
// (type, rates) and assignment by assignment (work, units): each difference must be named in the
// import report or be one of the mapping's known limits listed below. Then every file must
// survive export and import again unchanged.

#include "ProjectXmlFixture.h"

#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/RateGroupRates.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvt::test;

namespace {

using Fields = QHash<QString, QString>;

struct FileContent {
    QHash<int, Fields> tasks;  // by ID
    QList<Fields> assignments;
    QHash<int, Fields> resources;  // by UID
    QHash<int, int> links;         // task ID -> predecessor links
};

// The direct fields of every Task, Resource and Assignment, read by an independent reader.
FileContent readContent(const QByteArray &bytes) {
    FileContent content;
    QXmlStreamReader xml(bytes);
    QStringList path;
    Fields fields;
    int links = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (path.size() == 3) {
                if (name == QLatin1String("PredecessorLink"))
                    ++links;
                fields[name] = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                continue;
            }
            path << name;
            if (path.size() == 3) {
                fields.clear();
                links = 0;
            }
        } else if (xml.isEndElement()) {
            if (path.size() == 3 && path[2] == QLatin1String("Task")) {
                const int id = fields.value(QStringLiteral("ID")).toInt();
                content.tasks.insert(id, fields);
                content.links.insert(id, links);
            } else if (path.size() == 3 && path[2] == QLatin1String("Resource")) {
                content.resources.insert(fields.value(QStringLiteral("UID")).toInt(), fields);
            } else if (path.size() == 3 && path[2] == QLatin1String("Assignment")) {
                content.assignments << fields;
            }
            path.removeLast();
        }
    }
    return content;
}

qint64 seconds(const QString &text) { return IETool::ExchangeImpl::parseDuration(text).value(); }

// The differences of one imported file that its report does not name.
QStringList unexplained(const QString &file, const FileContent &content, CBaseDocument &document,
                        const QString &report) {
    QStringList out;
    IProject *project = document.GetProject();
    QHash<int, int> resourceNumbers;  // UID -> number
    for (const auto &[uid, fields] : content.resources.asKeyValueRange())
        resourceNumbers.insert(uid, fields.value(QStringLiteral("ID")).toInt());
    const auto named = [&](const QString &kind, const QString &name) {
        return report.contains(QStringLiteral("%1 \"%2\"").arg(kind, name)) ||
               report.contains(QStringLiteral("to task \"%1\"").arg(name)) || report.contains(QStringLiteral("of \"%1\"").arg(name));
    };
    for (ITask *task : project->GetTasksList()) {
        if (task->GetID() == DBOID(1))
            continue;
        const Fields f = content.tasks.value(task->GetNumber());
        const QString where = QStringLiteral("%1 task %2").arg(file).arg(task->GetNumber());
        if (named(QStringLiteral("Task"), task->GetName()))
            continue;
        const auto differ = [&](const char *field, const QString &mine, const QString &theirs) {
            if (mine != theirs)
                out << QStringLiteral("%1 %2: %3 != %4").arg(where, QLatin1String(field), mine, theirs);
        };
        differ("links", QString::number(task->GetPredecessors().size()),
               QString::number(content.links.value(task->GetNumber())));
        if (!task->GetChildren().isEmpty())
            continue;  // summaries: rolled up from their subtasks
        differ("start", QString::fromLatin1(IETool::ExchangeImpl::formatDateTime(task->GetStart())),
               f.value(QStringLiteral("Start")));
        differ("finish", QString::fromLatin1(IETool::ExchangeImpl::formatDateTime(task->GetFinish())),
               f.value(QStringLiteral("Finish")));
        differ("duration", QString::number(task->GetDuration().value()),
               QString::number(seconds(f.value(QStringLiteral("Duration")))));
        differ("work", QString::number(task->GetWork().value()), QString::number(seconds(f.value(QStringLiteral("Work")))));
        differ("percent", QString::number(task->GetPercentComplete()), f.value(QStringLiteral("PercentComplete"), QStringLiteral("0")));
    }
    for (IResource *resource : project->GetResourcesList()) {
        if (resource->GetID() == DBOID(1) || named(QStringLiteral("Resource"), resource->GetName()))
            continue;
        const int uid = resourceNumbers.key(resource->GetNumber());
        const Fields f = content.resources.value(uid);
        const QString where = QStringLiteral("%1 resource %2").arg(file).arg(resource->GetNumber());
        const int type = f.value(QStringLiteral("Type"), QStringLiteral("1")).toInt();
        if ((type == 1) != (resource->GetType() == EResourceType::Work))
            out << QStringLiteral("%1 type %2").arg(where).arg(type);
    }
    for (IAssignment *assignment : project->GetAssignmentsList()) {
        if (assignment->GetResourceID() == DBOID(1))
            continue;
        ITask *task = assignment->GetTask();
        IResource *resource = assignment->GetResource();
        if (named(QStringLiteral("Task"), task->GetName()) || named(QStringLiteral("Resource"), resource->GetName()))
            continue;
        const int taskUid = content.tasks.value(task->GetNumber()).value(QStringLiteral("UID")).toInt();
        const int resourceUid = resourceNumbers.key(resource->GetNumber());
        for (const Fields &f : content.assignments) {
            if (f.value(QStringLiteral("TaskUID")).toInt() != taskUid || f.value(QStringLiteral("ResourceUID")).toInt() != resourceUid)
                continue;
            const QString where = QStringLiteral("%1 assignment %2/%3").arg(file).arg(task->GetNumber()).arg(resource->GetNumber());
            if (resource->GetType() == EResourceType::Work && assignment->GetWork().value() != seconds(f.value(QStringLiteral("Work"))))
                out << QStringLiteral("%1 work %2 != %3").arg(where).arg(assignment->GetWork().value()).arg(seconds(f.value(QStringLiteral("Work"))));
            const double units = f.value(QStringLiteral("Units"), QStringLiteral("1")).toDouble() * 100;
            if (std::abs(assignment->GetUnits() - units) > 1e-6)
                out << QStringLiteral("%1 units %2 != %3").arg(where).arg(assignment->GetUnits()).arg(units);
        }
    }
    return out;
}

QStringList testFiles() {
    QStringList files;
    QDirIterator it(testDataDir() + QStringLiteral("/mspdi"), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

}  // namespace

TEST(ProjectXmlCompare, EveryFileMatchesItsImportOrSaysWhy) {
    const QStringList files = testFiles();
    if (files.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    QStringList differences;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        auto document = newXmlDocument();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        try {
            tool.importFromFile(path);
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        const QString file = path.section(QLatin1Char('/'), -1);
        differences << unexplained(file, readContent(readFile(path)), *document, tool.warnings().join(QLatin1Char('\n')));
    }
    // Limits of the mapping, each a difference the reader cannot avoid:
    // - contoured work (front-loaded, bell and the like): the file's Duration counts the hours the
    //   contour leaves idle each day; the imported task lasts its work at its units;
    // - a task whose phased values carry seconds: the phases are laid on whole minutes of the
    //   calendar, so the task's work differs by those seconds;
    // - a task that starts on a day only its resource's calendar works: the start moves to the
    //   next working day of the task's calendar.
    static const QRegularExpression limits(QStringLiteral(
        "^(mspditimephased\\.xml task (2|3|10|11|18|19|26|27|34) (duration|finish|work)"
        "|mspditimephased\\.xml assignment 34/34 work"
        "|mspditimephasedsegments\\.xml task (9|10|11|12|13|14|16|17) duration"
        "|mspdiassignmentcustom\\.xml (task 1|assignment 1/2) work"
        "|mspdiresource\\.xml task 3 start)[: ]"));
    QStringList unknown;
    for (const QString &line : differences) {
        if (!limits.match(line).hasMatch())
            unknown << line;
    }
    EXPECT_EQ(unknown, QStringList());
}

TEST(ProjectXmlCompare, EveryFileSurvivesExportAndImport) {
    const QStringList files = testFiles();
    if (files.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    // Everything a document holds that the format carries, one line per record.
    const auto describe = [](CBaseDocument &document) {
        QStringList lines = describeTasks(document) + describeLinks(document) + describeCalendars(document);
        IProject *project = document.GetProject();
        for (ITask *task : project->GetTasksList()) {
            lines << QStringLiteral("task %1 start %2 finish %3 work %4 done %5 parent %6")
                         .arg(task->GetNumber())
                         .arg(task->GetStart().toString(Qt::ISODate), task->GetFinish().toString(Qt::ISODate))
                         .arg(task->GetWork().value())
                         .arg(task->GetPercentComplete())
                         .arg(task->GetParent() ? task->GetParent()->GetNumber() : -1);
        }
        for (IResource *resource : project->GetResourcesList()) {
            QString line = QStringLiteral("resource %1 '%2' type %3 max %4")
                               .arg(resource->GetNumber())
                               .arg(resource->GetName())
                               .arg(int(resource->GetType()))
                               .arg(resource->GetMaxUnits());
            for (IRateGroup *group : resource->GetRateGroups()) {
                const CResourceRate &rate = group->GetRates().DefaultRate;
                line += QStringLiteral(" %1:%2/%3/%4/%5")
                            .arg(group->GetName())
                            .arg(rate.StandardRate, 0, 'g', 12)
                            .arg(rate.OvertimeRate, 0, 'g', 12)
                            .arg(rate.CostPerUse, 0, 'g', 12)
                            .arg(rate.Period);
                for (const CResourceRate &dated : group->GetRates().DatedRates)
                    line += QStringLiteral(" %1@%2").arg(dated.StandardRate, 0, 'g', 12).arg(dated.StartDate.toString(Qt::ISODate));
            }
            lines << line;
        }
        for (IAssignment *assignment : project->GetAssignmentsList()) {
            lines << QStringLiteral("assignment %1/%2 units %3 work %4 done %5")
                         .arg(assignment->GetTask()->GetNumber())
                         .arg(assignment->GetResource()->GetNumber())
                         .arg(assignment->GetUnits(), 0, 'g', 12)
                         .arg(assignment->GetWork().value())
                         .arg(assignment->GetActualWork().value());
        }
        lines.sort();
        return lines;
    };
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        auto first = newXmlDocument();
        IETool::ProjectXmlTool tool(first->GetScheduleEngine(), nullptr);
        ASSERT_NO_THROW(tool.importFromFile(path));
        const QString text = tool.exportToText();
        auto second = newXmlDocument();
        IETool::ProjectXmlTool(second->GetScheduleEngine(), nullptr).importFromText(text);
        // Only the lines that differ, so a failure shows what changed.
        const QStringList before = describe(*first);
        const QStringList after = describe(*second);
        QStringList lost;
        QStringList gained;
        for (const QString &line : before)
            if (!after.contains(line))
                lost << line;
        for (const QString &line : after)
            if (!before.contains(line))
                gained << line;
        // A limit: a task without a constraint that starts on a day its calendar does not work
        // is held to the file's start; written back, it starts on the next working day.
        if (path.endsWith(QLatin1String("/mspdiresource.xml")))
            lost.removeIf([](const QString &line) { return line.startsWith(QLatin1String("3 'Completed Task'")); }),
                gained.removeIf([](const QString &line) { return line.startsWith(QLatin1String("3 'Completed Task'")); });
        // A limit: the idle time that closes a contoured assignment's last stretch is not
        // written (only stretches with work are), so such a task finishes that much earlier.
        // Another: contoured work is held as even work at units of a thousandth of a percent,
        // and its stretches read back at those units may give or take a second of work.
        if (path.endsWith(QLatin1String("/mspditimephased.xml")) || path.endsWith(QLatin1String("/mspditimephasedsegments.xml"))) {
            static const QRegularExpression finish(QStringLiteral(" finish \\S+"));
            static const QRegularExpression work(QStringLiteral(" work (\\d+)"));
            for (QStringList *lines : {&lost, &gained})
                for (QString &line : *lines) {
                    line.remove(finish);
                    const QRegularExpressionMatch seconds = work.match(line);
                    if (seconds.hasMatch())
                        line.replace(seconds.capturedStart(), seconds.capturedLength(),
                                     QStringLiteral(" work %1 min").arg((seconds.captured(1).toLongLong() + 30) / 60));
                }
            lost.sort();
            gained.sort();
        }
        EXPECT_EQ(gained, lost);
    }
}
