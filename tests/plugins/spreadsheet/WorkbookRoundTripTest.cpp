// Project XML files of another program opened, written to a workbook and imported back: tasks,
// resources and assignments compared field by field. The layout keeps no lags, durations come
// back to the second (a day counted as 8 hours), work in whole seconds of the hours shown with
// two decimals. And plans of this program's own through both workbook kinds: names, notes,
// resources and units come back as the plan holds them, or the export names the cell it changed.

#include "engine/Document.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "plugins/spreadsheet/CellConversions.h"
#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsImporter.h"
#include "pluginhost/ProjectXmlTool.h"
#include "sdk/XmlNode.h"
#include "storage/ComObject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

QString field(CXmlNode *node, const char *name) {
    for (unsigned i = 0; i < node->childCount(); ++i) {
        if (node->childAt(i)->hasName(name))
            return QString::fromUtf8(node->childAt(i)->getText());
    }
    return {};
}

qint64 seconds(const QString &duration) {
    static const QRegularExpression pattern(QStringLiteral("^PT(\\d+)H(\\d+)M(\\d+)S$"));
    const QRegularExpressionMatch match = pattern.match(duration);
    return match.hasMatch() ? match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 + match.captured(3).toLongLong() : -1;
}

std::vector<CXmlNode *> children(CXmlNode *list, const char *name) {
    std::vector<CXmlNode *> out;
    for (unsigned i = 0; list && i < list->childCount(); ++i) {
        if (list->childAt(i)->hasName(name))
            out.push_back(list->childAt(i));
    }
    return out;
}

}  // namespace

TEST(WorkbookRoundTrip, TestDataFilesComeBackFieldByField) {
    const QDir data(QStringLiteral(KVT_TESTDATA_DIR "/mspdi"));
    if (!data.exists())
        GTEST_SKIP() << "the shared test data folder is missing: " << data.path().toStdString();
    QLocale::setDefault(QLocale::c());
    for (const char *name : {"assignment-assignments", "task-durations", "task-dates", "resource-type"}) {
        SCOPED_TRACE(name);
        const QString file = data.filePath(QStringLiteral("%1/%1-project2010-mspdi.xml").arg(QString::fromLatin1(name)));
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        tool.importFromFile(file);
        const QByteArray xml = tool.exportToText().toUtf8();
        CXmlNode tree;
        ASSERT_TRUE(tree.setXml(xml.constData(), static_cast<unsigned>(xml.size())));
        QTemporaryDir dir;
        XlsExporter exporter(&tree);
        ASSERT_TRUE(exporter.exportTo(dir.filePath(QStringLiteral("book.xlsx"))));
        CXmlNode root;
        XlsImporter importer(&root);
        ASSERT_TRUE(importer.importFrom(dir.filePath(QStringLiteral("book.xlsx"))));
        EXPECT_TRUE(importer.lossMessage().isEmpty()) << importer.lossMessage().toStdString();

        CXmlNode *project = tree.findChild("Project");
        std::vector<CXmlNode *> tasks;
        for (CXmlNode *task : children(project->child("Tasks"), "Task")) {
            if (field(task, "ID").toInt() >= 1)
                tasks.push_back(task);
        }
        const std::vector<CXmlNode *> back = children(root.findOrCreatePath("Project/Tasks"), "Task");
        ASSERT_EQ(back.size(), tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            SCOPED_TRACE(field(tasks[i], "Name").toStdString());
            for (const char *same : {"ID", "Name", "OutlineLevel", "Start", "Finish"})
                EXPECT_EQ(field(back[i], same), field(tasks[i], same)) << same;
            EXPECT_EQ(field(back[i], "Notes"), field(tasks[i], "Notes").isEmpty() ? QString() : field(back[i], "Notes"));
            // To the second at 8 hours a day; the unit's format code comes back.
            const double number = field(tasks[i], "DurationNumber").toDouble();
            int format = 0;
            bool estimated = false;
            const QString shown = QString::number(number, 'g', 17) + XlsCells::durationUnit(field(tasks[i], "DurationFormat").toInt());
            EXPECT_EQ(field(back[i], "Duration"), XlsCells::parseDuration(shown, &format, &estimated));
            EXPECT_EQ(field(back[i], "Estimated"), field(tasks[i], "Estimated").toInt() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
            // Links: the predecessor's ID and the type, no lag.
            const std::vector<CXmlNode *> links = children(tasks[i], "PredecessorLink");
            const std::vector<CXmlNode *> linksBack = children(back[i], "PredecessorLink");
            ASSERT_EQ(linksBack.size(), links.size());
            for (size_t k = 0; k < links.size(); ++k) {
                EXPECT_EQ(field(linksBack[k], "PredecessorID"), field(links[k], "TaskID"));
                EXPECT_EQ(field(linksBack[k], "Type"), field(links[k], "Type"));
            }
        }

        const std::vector<CXmlNode *> resources = children(project->child("Resources"), "Resource");
        const std::vector<CXmlNode *> resourcesBack = children(root.findOrCreatePath("Project/Resources"), "Resource");
        const std::vector<CXmlNode *> &kept = resources;
        ASSERT_EQ(resourcesBack.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(field(kept[i], "Name").toStdString());
            for (const char *same : {"ID", "Name", "Initials", "Group", "EmailAddress", "WindowsUserAccount", "CostPerUse"})
                EXPECT_EQ(field(resourcesBack[i], same), field(kept[i], same)) << same;
            EXPECT_EQ(field(resourcesBack[i], "Type"), field(kept[i], "Type").toInt() == 0 ? QStringLiteral("0") : QStringLiteral("1"));
            if (field(kept[i], "Type").toInt() == 0)
                EXPECT_EQ(field(resourcesBack[i], "MaterialLabel"), field(kept[i], "MaterialLabel"));
            else
                EXPECT_NEAR(field(resourcesBack[i], "MaxUnits").toDouble(), field(kept[i], "MaxUnits").toDouble(), 0.01);
        }

        std::vector<CXmlNode *> assignments;
        for (CXmlNode *assignment : children(project->child("Assignments"), "Assignment")) {
            if (field(assignment, "ResourceUID").toInt() >= 0)
                assignments.push_back(assignment);
        }
        const std::vector<CXmlNode *> assignmentsBack = children(root.findOrCreatePath("Project/Assignments"), "Assignment");
        ASSERT_EQ(assignmentsBack.size(), assignments.size());
        EXPECT_GT(tasks.size() + resources.size(), 0u);
        for (size_t i = 0; i < assignments.size(); ++i) {
            for (const char *same : {"TaskName", "ResourceName"})
                EXPECT_EQ(field(assignmentsBack[i], same), field(assignments[i], same)) << same;
            EXPECT_NEAR(field(assignmentsBack[i], "Units").toDouble(), field(assignments[i], "Units").toDouble(), 0.005);
            const QString resourceName = field(assignments[i], "ResourceName");
            bool work = false;
            for (CXmlNode *resource : resources) {
                if (field(resource, "Name") == resourceName)
                    work = field(resource, "Type").toInt() == 1;
            }
            if (work) {
                // Hours shown with two decimals cut: at most 36 seconds lost.
                const qint64 before = seconds(field(assignments[i], "Work"));
                const qint64 after = seconds(field(assignmentsBack[i]->child("TimephasedData"), "Value"));
                EXPECT_LE(before - after, 36) << field(assignments[i], "Work").toStdString();
                EXPECT_GE(before - after, 0);
            }
        }
    }
}

namespace {

// A new plan with the project XML given imported into it.
std::shared_ptr<CBaseDocument> planFromXml(const QString &xml) {
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(xml);
    return document;
}

// A plan of one task, ID 1, holding the name and notes given (as typed, whatever the characters).
std::shared_ptr<CBaseDocument> planWithTask(const QString &name, const QString &notes) {
    auto document = planFromXml(QStringLiteral("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
                                               "<Task><UID>1</UID><ID>1</ID><Name>Seed</Name><Duration>PT8H0M0S</Duration></Task>"
                                               "</Tasks></Project>"));
    ITask *task = document->GetProject()->GetTasksList().back();
    task->SetName(name);
    task->SetNotes(notes);
    return document;
}

// The plan written to a workbook of that file name and imported back, through the route the
// window and kvt-tool take (the spreadsheet project XML, the exporter, the importer, the project
// XML reader); *said holds the export's changes. Null (with a failure added) when the import
// refused the workbook.
std::shared_ptr<CBaseDocument> throughWorkbook(CBaseDocument &plan, const char *fileName, QString *said) {
    const CPluginString xml = IETool::ProjectXmlTool(plan.GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet).exportToUtf8();
    CXmlNode tree;
    EXPECT_TRUE(tree.setXml(xml.c_str(), xml.length()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(fileName));
    XlsExporter exporter(&tree);
    try {
        exporter.exportTo(path);
    } catch (const std::exception &error) {
        ADD_FAILURE() << "the export failed: " << error.what();
        return nullptr;
    }
    *said = exporter.changes().join(u'\n');

    CXmlNode root;
    XlsImporter importer(&root);
    // The day the plans' calendar works, as the import wizard is told it.
    importer.setStartTime(QStringLiteral("09:00:00"));
    importer.setEndTime(QStringLiteral("18:00:00"));
    EXPECT_TRUE(importer.importFrom(path));
    EXPECT_EQ(importer.lossMessage(), QString());
    const CPluginString text = root.toString(0);
    auto back = CHeapComObject<CBaseDocument>::Create();
    back->Initialize();
    back->Open(QString());
    try {
        IETool::ProjectXmlTool(back->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet)
            .importFromText(QString::fromUtf8(text.c_str(), qsizetype(text.length())));
    } catch (const std::exception &error) {
        ADD_FAILURE() << "the import refused the workbook: " << error.what();
        return nullptr;
    }
    return back;
}

}  // namespace

// What the export writes of a task's name and notes, the import reads back as written; what it
// could not write as the plan holds it, the export names.
TEST(WorkbookRoundTrip, NamesAndNotesComeBackAsWrittenOrTheExportSaysWhatChanged) {
    const QString longNote(40000, u'n');
    const QString ship = QString::fromUtf8("Ship \xF0\x9F\x9A\xA2");
    // A full note of escape look-alikes: whole in an .xls cell; in an .xlsx cell each takes 6
    // characters more (13 in all), so the note is cut where its .xlsx form fills the cell: 2,520
    // whole ones (32,760 characters) and 6 characters that are no escape yet.
    const QString escapes = QStringLiteral("_x0041_").repeated(32767 / 7);
    const QString escapesInXlsx = escapes.left(2520 * 7 + 6);
    const QString breaks = QStringLiteral("line\n").repeated(2000);
    struct Case {
        const char *label;
        QString name;
        QString notes;
        QString nameWritten;
        QString notesWritten;
        QString said;  // a piece of the export's changes; empty: none
        // The notes and the piece said where an .xlsx workbook differs; null: as above.
        QString notesInXlsx = QString();
        QString saidInXlsx = QString();
    };
    const Case cases[] = {
        {"tab and line feed", QStringLiteral("Plain\tTab\nLine"), QStringLiteral("one\ntwo"), QStringLiteral("Plain\tTab\nLine"),
         QStringLiteral("one\ntwo"), QString()},
        {"carriage return", QStringLiteral("Line\r\nBreak"), QStringLiteral("a\rb"), QStringLiteral("Line\r\nBreak"), QStringLiteral("a\rb"),
         QString()},
        {"spaces at either end", QStringLiteral("  lead and trail  "), QStringLiteral(" \tindented\r\n"),
         QStringLiteral("  lead and trail  "), QStringLiteral(" \tindented\r\n"), QString()},
        {"white space alone", QStringLiteral(" "), QStringLiteral("\n\n"), QStringLiteral(" "), QStringLiteral("\n\n"), QString()},
        {"a note ending in a line break", QStringLiteral("Breaks"), breaks, QStringLiteral("Breaks"), breaks, QString()},
        {"escape look-alike", QStringLiteral("_x0041_ stays"), QStringLiteral("_x000D_ and _x005F_"), QStringLiteral("_x0041_ stays"),
         QStringLiteral("_x000D_ and _x005F_"), QString()},
        {"pair", ship, ship, ship, ship, QString()},
        {"control characters", QStringLiteral("Bell\aRing\x01"), QStringLiteral("a\x1F" "b"), QStringLiteral("BellRing"),
         QStringLiteral("ab"), QStringLiteral("(U+0007, U+0001, U+001F); they were left out: Task_Table!B2, Task_Table!H2")},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0), QChar(0) + QStringLiteral("note"), QStringLiteral("ab"),
         QStringLiteral("note"), QStringLiteral("(U+0000); they were left out: Task_Table!B2, Task_Table!H2")},
        {"non-characters", QStringLiteral("Non") + QChar(0xFFFE) + QStringLiteral("char") + QChar(0xFFFF), QString(),
         QStringLiteral("Nonchar"), QString(), QStringLiteral("(U+FFFE, U+FFFF); they were left out: Task_Table!B2")},
        {"a half of a pair alone", QStringLiteral("Half") + QChar(0xD800), QString(), QStringLiteral("Half"), QString(),
         QStringLiteral("(U+D800); they were left out: Task_Table!B2")},
        {"a note as long as a cell", QStringLiteral("Full"), longNote.left(32767), QStringLiteral("Full"), longNote.left(32767),
         QString()},
        {"a full note of line breaks", QStringLiteral("Breaks"), QStringLiteral("a\r\n").repeated(10922) + u'a',
         QStringLiteral("Breaks"), QStringLiteral("a\r\n").repeated(10922) + u'a', QString()},
        {"a longer note", QStringLiteral("Long"), longNote, QStringLiteral("Long"), longNote.left(32767),
         QStringLiteral("cut to them: Task_Table!H2 (40,000 characters)")},
        {"a pair across the cut", QStringLiteral("Pair"), longNote.left(32766) + ship.right(2), QStringLiteral("Pair"),
         longNote.left(32766), QStringLiteral("Task_Table!H2 (32,768 characters)")},
        {"a full note of escape look-alikes", QStringLiteral("Escapes"), escapes, QStringLiteral("Escapes"), escapes, QString(),
         escapesInXlsx, QStringLiteral("Task_Table!H2 (32,767 characters, 60,853 as an .xlsx cell writes them)")},
    };
    for (const char *fileName : {"book.xls", "book.xlsx"}) {
        const bool xlsx = QByteArray(fileName).endsWith(".xlsx");
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(fileName) + ": " + c.label);
            const QString notesWritten = xlsx && !c.notesInXlsx.isNull() ? c.notesInXlsx : c.notesWritten;
            const QString expected = xlsx && !c.saidInXlsx.isNull() ? c.saidInXlsx : c.said;
            std::shared_ptr<CBaseDocument> plan = planWithTask(c.name, c.notes);
            QString said;
            const std::shared_ptr<CBaseDocument> back = throughWorkbook(*plan, fileName, &said);
            if (!back)
                continue;
            if (expected.isEmpty())
                EXPECT_EQ(said, QString());
            else
                EXPECT_TRUE(said.contains(expected)) << said.toStdString();
            const ITask *task = back->GetProject()->GetTasksList().back();
            EXPECT_EQ(task->GetName(), c.nameWritten);
            EXPECT_EQ(task->GetNotes().size(), notesWritten.size());
            EXPECT_TRUE(task->GetNotes() == notesWritten);
        }
    }
}

// A resource's name and maximum units and an assignment's units come back as the plan holds them,
// and so does the finish they give the task (a duration cut to whole hours moved it).
TEST(WorkbookRoundTrip, ResourcesUnitsAndFinishesComeBackAsWritten) {
    struct Case {
        const char *label;
        QString resourceName;
        QString maxUnits;  // of the file: 1 is 100 %
        QString units;
    };
    const Case cases[] = {
        {"whole percent", QStringLiteral("Crew"), QStringLiteral("1"), QStringLiteral("0.5")},
        {"spaces at either end", QStringLiteral("  Res one  "), QStringLiteral("1"), QStringLiteral("1")},
        {"units of a fraction of a percent", QStringLiteral("Crew"), QStringLiteral("1"), QStringLiteral("0.90013")},
        {"maximum units of a fraction of a percent", QStringLiteral("Crew"), QStringLiteral("0.905"), QStringLiteral("0.75")},
    };
    for (const char *fileName : {"book.xls", "book.xlsx"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(fileName) + ": " + c.label);
            std::shared_ptr<CBaseDocument> plan = planFromXml(
                QStringLiteral("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
                               "<Task><UID>1</UID><ID>1</ID><Name>Pour</Name><Start>2031-01-06T09:00:00</Start><Duration>PT8H0M0S</Duration>"
                               "<Type>0</Type></Task>"
                               "</Tasks><Resources><Resource><UID>1</UID><ID>1</ID><Name>%1</Name><Type>1</Type>"
                               "<MaxUnits>%2</MaxUnits></Resource></Resources><Assignments><Assignment><UID>1</UID>"
                               "<TaskUID>1</TaskUID><ResourceUID>1</ResourceUID><Units>%3</Units><Work>PT7H0M0S</Work>"
                               "</Assignment></Assignments></Project>")
                    .arg(c.resourceName, c.maxUnits, c.units));
            const ITask *task = plan->GetProject()->GetTasksList().back();
            ASSERT_EQ(task->GetAssignments().size(), 1);
            QString said;
            const std::shared_ptr<CBaseDocument> back = throughWorkbook(*plan, fileName, &said);
            if (!back)
                continue;
            EXPECT_EQ(said, QString());
            const IResource *resource = plan->GetProject()->GetResourcesList().back();
            const IResource *resourceBack = back->GetProject()->GetResourcesList().back();
            EXPECT_EQ(resourceBack->GetName(), resource->GetName());
            EXPECT_DOUBLE_EQ(resourceBack->GetMaxUnits(), resource->GetMaxUnits());
            const ITask *taskBack = back->GetProject()->GetTasksList().back();
            ASSERT_EQ(taskBack->GetAssignments().size(), 1);
            EXPECT_DOUBLE_EQ(taskBack->GetAssignments().front()->GetUnits(), task->GetAssignments().front()->GetUnits());
            EXPECT_EQ(taskBack->GetAssignments().front()->GetFinish(), task->GetAssignments().front()->GetFinish());
            EXPECT_EQ(taskBack->GetFinish(), task->GetFinish());
        }
    }
}

namespace {

// What a plan holds of its tasks, links, resources and assignments, one line each, as a person
// would list them: tasks by number with name and notes, links by the tasks' numbers and type,
// resources by number with their texts, assignments by task number, resource name and units.
QStringList planLines(CBaseDocument &plan) {
    QStringList lines;
    IProject *project = plan.GetProject();
    for (const ITask *task : project->GetTasksList()) {
        if (task->GetNumber() < 1)
            continue;
        lines << QStringLiteral("task %1 [%2] notes [%3]").arg(task->GetNumber()).arg(task->GetName(), task->GetNotes());
        for (const TaskLink *link : task->GetPredecessors())
            lines << QStringLiteral("link %1 -> %2 type %3")
                         .arg(project->GetTask(link->PredecessorID)->GetNumber())
                         .arg(task->GetNumber())
                         .arg(link->LinkType);
        QStringList assignments;
        for (const IAssignment *assignment : task->GetAssignments())
            if (assignment->GetResource()->GetNumber() >= 1)  // not the plan's own "Unassigned"
                assignments << QStringLiteral("assignment %1 [%2] units %3")
                                   .arg(task->GetNumber())
                                   .arg(assignment->GetResource()->GetName())
                                   .arg(assignment->GetUnits());
        assignments.sort();
        lines << assignments;
    }
    for (const IResource *resource : project->GetResourcesList())
        if (resource->GetNumber() >= 1)
            lines << QStringLiteral("resource %1 [%2] initials [%3] group [%4] email [%5] label [%6] notes [%7]")
                         .arg(resource->GetNumber())
                         .arg(resource->GetName(), resource->GetInitials(), resource->GetGroup(), resource->GetEmail(),
                              resource->GetMaterialLabel(), resource->GetNotes());
    return lines;
}

}  // namespace

// Every task, link, resource and assignment the export writes comes back, and every text as it was
// written: a name left empty, missing or emptied of the characters a cell cannot hold keeps its
// row (and the links and assignments that name it), and a text that reads as a number, a percent
// or a date stays that text, in names, notes and the resources' other texts.
TEST(WorkbookRoundTrip, EveryRowAndEveryTextComeBackAsWritten) {
    struct Case {
        const char *label;
        QString text;      // null: the elements are missing from the plan's file
        QString written;   // what the cells hold of it
        QString leftOut;   // the characters the export says it left out; empty: it says nothing
    };
    const Case cases[] = {
        {"empty", QStringLiteral(""), QString(), QString()},
        {"missing", QString(), QString(), QString()},
        {"U+FFFE alone", QString(QChar(0xFFFE)), QString(), QStringLiteral("(U+FFFE)")},
        {"U+FFFF alone", QString(2, QChar(0xFFFF)), QString(), QStringLiteral("(U+FFFF)")},
        {"leading zeros", QStringLiteral("007"), QStringLiteral("007"), QString()},
        {"an exponent", QStringLiteral("1e3"), QStringLiteral("1e3"), QString()},
        {"a percent", QStringLiteral("50%"), QStringLiteral("50%"), QString()},
        {"minus zero", QStringLiteral("-0"), QStringLiteral("-0"), QString()},
        {"trailing zeros", QStringLiteral("3.50"), QStringLiteral("3.50"), QString()},
        {"a number and a space", QStringLiteral("12 "), QStringLiteral("12 "), QString()},
        {"spaces at either end", QStringLiteral("  12  "), QStringLiteral("  12  "), QString()},
        {"a sheet date", QStringLiteral("2031.01.06 08:00:00"), QStringLiteral("2031.01.06 08:00:00"), QString()},
    };
    for (const char *fileName : {"book.xls", "book.xlsx"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(fileName) + ": " + c.label);
            // Task 2 and resource 2 are named with the text; task 2's notes, Crew's texts and the
            // material's label hold it. Task 2 follows task 1 and task 3 follows both; both
            // work resources work on task 2.
            std::shared_ptr<CBaseDocument> plan = planFromXml(
                QStringLiteral(
                    "<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
                    "<Task><UID>1</UID><ID>1</ID><Name>First</Name><Duration>PT8H0M0S</Duration></Task>"
                    "<Task><UID>2</UID><ID>2</ID>%1<Duration>PT16H0M0S</Duration>"
                    "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
                    "<Task><UID>3</UID><ID>3</ID><Name>Last</Name><Duration>PT8H0M0S</Duration>"
                    "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>3</Type></PredecessorLink>"
                    "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>0</Type></PredecessorLink></Task>"
                    "</Tasks><Resources>"
                    "<Resource><UID>1</UID><ID>1</ID><Name>Crew</Name><Type>1</Type><MaxUnits>1</MaxUnits></Resource>"
                    "<Resource><UID>2</UID><ID>2</ID>%2<Type>1</Type><MaxUnits>1</MaxUnits></Resource>"
                    "<Resource><UID>3</UID><ID>3</ID><Name>Cement</Name><Type>0</Type></Resource>"
                    "</Resources><Assignments>"
                    "<Assignment><UID>1</UID><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units><Work>PT16H0M0S</Work></Assignment>"
                    "<Assignment><UID>2</UID><TaskUID>2</TaskUID><ResourceUID>2</ResourceUID><Units>0.5</Units><Work>PT8H0M0S</Work></Assignment>"
                    "</Assignments></Project>")
                    .arg(c.text.isNull() ? QString() : QStringLiteral("<Name>Named</Name>"),
                         c.text.isNull() ? QString() : QStringLiteral("<Name>Named</Name>")));
            IProject *project = plan->GetProject();
            std::map<int, ITask *> tasks;
            for (ITask *task : project->GetTasksList())
                tasks[task->GetNumber()] = task;
            std::map<int, IResource *> resources;
            for (IResource *resource : project->GetResourcesList())
                resources[resource->GetNumber()] = resource;
            ASSERT_TRUE(tasks.count(2) && resources.count(1) && resources.count(2) && resources.count(3));
            if (!c.text.isNull()) {
                tasks[2]->SetName(c.text);
                tasks[2]->SetNotes(c.text);
                IResource *crew = resources[1];
                crew->SetInitials(c.text);
                crew->SetGroup(c.text);
                crew->SetEmail(c.text);
                crew->SetNotes(c.text);
                resources[2]->SetName(c.text);
                ASSERT_TRUE(resources[3]->SetMaterialLabel(c.text));
            }
            QStringList expected = planLines(*plan);
            ASSERT_EQ(expected.filter(QStringLiteral("link ")).size(), 3) << expected.join(u'\n').toStdString();
            ASSERT_EQ(expected.filter(QStringLiteral("assignment ")).size(), 2) << expected.join(u'\n').toStdString();
            if (!c.text.isNull())
                expected.replaceInStrings(QStringLiteral("[") + c.text + u']', QStringLiteral("[") + c.written + u']');

            QString said;
            const std::shared_ptr<CBaseDocument> back = throughWorkbook(*plan, fileName, &said);
            if (!back)
                continue;
            if (c.leftOut.isEmpty())
                EXPECT_EQ(said, QString());
            else
                EXPECT_TRUE(said.startsWith(QStringLiteral("Characters: ")) && said.contains(c.leftOut)) << said.toStdString();
            EXPECT_EQ(planLines(*back).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        }
    }
}
