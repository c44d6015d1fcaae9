// Every project XML file under the shared test data (written by other programs) imports, or
// fails with one of the reader's own messages; what it creates matches the file's own elements,
// counted with an independent XML reader.

#include "ProjectXmlFixture.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QDirIterator>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct Expected {
    int tasks = 0;
    int links = 0;
    QSet<QString> baseCalendars;
};

// Counts what the reader is to create: tasks that are neither null nor the project summary task
// and have a UID and ID, their predecessor links, and the names of base calendars.
Expected countElements(const QByteArray &bytes) {
    Expected expected;
    QXmlStreamReader xml(bytes);
    QStringList path;
    QHash<QString, QString> fields;
    int links = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (path.size() == 3) {
                // A field of a Task or Calendar: read whole, so the path stays at its parent.
                if (path[1] == QLatin1String("Tasks") && name == QLatin1String("PredecessorLink"))
                    ++links;
                fields[name] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            path << name;
            if (path.size() == 3) {
                fields.clear();
                links = 0;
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
                }
            }
            if (path.size() == 3 && path[2] == QLatin1String("Calendar") &&
                fields.value(QStringLiteral("IsBaseCalendar")) == QLatin1String("1"))
                expected.baseCalendars.insert(fields.value(QStringLiteral("Name")));
            path.removeLast();
        }
    }
    return expected;
}

const QStringList kReaderMessages = {
    QStringLiteral("Document is empty or does not have a correct format."),
    QStringLiteral("Wrong task Id while creating task link"),
    QStringLiteral("Parent task is not correctly specified. Check \"OutlineNumber\" tag for tasks."),
    QStringLiteral("Base calendar of a project was not found."),
    QStringLiteral("Number of days should not be bigger than 7"),
    QStringLiteral("Task calendar has not been found"),
};

}  // namespace

TEST(ProjectXmlTestData, EveryFileImportsWithMatchingCounts) {
    const QString folder = testDataDir() + QStringLiteral("/mspdi");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << "no test data at " << folder.toStdString();
    QDirIterator files(folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int imported = 0;
    int seen = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        ++seen;
        SCOPED_TRACE(path.toStdString());
        auto document = newXmlDocument();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        QString failure;
        try {
            tool.importFromFile(path);
        } catch (const QString &message) {
            failure = message;
        }
        if (!failure.isEmpty()) {
            EXPECT_TRUE(kReaderMessages.contains(failure)) << failure.toStdString();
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
    }
    EXPECT_GT(seen, 50);
    EXPECT_GT(imported, seen / 2);
}
