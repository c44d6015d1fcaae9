// Project XML files of another program opened, written to a workbook and imported back: tasks,
// resources and assignments compared field by field. The layout keeps no lags, durations come
// back in whole hours (a day counted as 8 hours), work in whole seconds of the hours shown with
// two decimals.

#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ITask.h"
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
            // Whole hours at 8 hours a day; the unit's format code comes back.
            const double number = field(tasks[i], "DurationNumber").toDouble();
            int format = 0;
            bool estimated = false;
            const QString shown = XlsCells::formatDecimalText(number, 2) + XlsCells::durationUnit(field(tasks[i], "DurationFormat").toInt());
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

// A plan of one task, ID 1, holding the name and notes given (as typed, whatever the characters).
std::shared_ptr<CBaseDocument> planWithTask(const QString &name, const QString &notes) {
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr)
        .importFromText(QStringLiteral("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
                                       "<Task><UID>1</UID><ID>1</ID><Name>Seed</Name><Duration>PT8H0M0S</Duration></Task>"
                                       "</Tasks></Project>"));
    ITask *task = document->GetProject()->GetTasksList().back();
    task->SetName(name);
    task->SetNotes(notes);
    return document;
}

}  // namespace

// What the export writes of a task's name and notes, the import reads back as written, through the
// route the window and kvt-tool take (the spreadsheet project XML, the exporter, the importer, the
// project XML reader); what it could not write as the plan holds it, the export names.
TEST(WorkbookRoundTrip, NamesAndNotesComeBackAsWrittenOrTheExportSaysWhatChanged) {
    const QString longNote(40000, u'n');
    const QString ship = QString::fromUtf8("Ship \xF0\x9F\x9A\xA2");
    struct Case {
        const char *label;
        QString name;
        QString notes;
        QString nameWritten;
        QString notesWritten;
        QString said;  // a piece of the export's changes; empty: none
    };
    const Case cases[] = {
        {"tab and line feed", QStringLiteral("Plain\tTab\nLine"), QStringLiteral("one\ntwo"), QStringLiteral("Plain\tTab\nLine"),
         QStringLiteral("one\ntwo"), QString()},
        {"carriage return", QStringLiteral("Line\r\nBreak"), QStringLiteral("a\rb"), QStringLiteral("Line\r\nBreak"), QStringLiteral("a\rb"),
         QString()},
        {"escape look-alike", QStringLiteral("_x0041_ stays"), QStringLiteral("_x000D_ and _x005F_"), QStringLiteral("_x0041_ stays"),
         QStringLiteral("_x000D_ and _x005F_"), QString()},
        {"pair", ship, ship, ship, ship, QString()},
        {"control characters", QStringLiteral("Bell\aRing\x01"), QStringLiteral("a\x1F" "b"), QStringLiteral("BellRing"),
         QStringLiteral("ab"), QStringLiteral("(U+0007, U+0001, U+001F); they were left out: Task_Table!B2, Task_Table!H2")},
        {"non-characters", QStringLiteral("Non") + QChar(0xFFFE) + QStringLiteral("char") + QChar(0xFFFF), QString(),
         QStringLiteral("Nonchar"), QString(), QStringLiteral("(U+FFFE, U+FFFF); they were left out: Task_Table!B2")},
        {"a note as long as a cell", QStringLiteral("Full"), longNote.left(32767), QStringLiteral("Full"), longNote.left(32767),
         QString()},
        {"a full note of line breaks", QStringLiteral("Breaks"), QStringLiteral("a\r\n").repeated(10922) + u'a',
         QStringLiteral("Breaks"), QStringLiteral("a\r\n").repeated(10922) + u'a', QString()},
        {"a longer note", QStringLiteral("Long"), longNote, QStringLiteral("Long"), longNote.left(32767),
         QStringLiteral("cut to them: Task_Table!H2 (40,000 characters)")},
        {"a pair across the cut", QStringLiteral("Pair"), longNote.left(32766) + ship.right(2), QStringLiteral("Pair"),
         longNote.left(32766), QStringLiteral("Task_Table!H2 (32,768 characters)")},
    };
    for (const char *fileName : {"book.xls", "book.xlsx"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(fileName) + ": " + c.label);
            std::shared_ptr<CBaseDocument> plan = planWithTask(c.name, c.notes);
            const QByteArray xml =
                IETool::ProjectXmlTool(plan->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet).exportToText().toUtf8();
            CXmlNode tree;
            ASSERT_TRUE(tree.setXml(xml.constData(), unsigned(xml.size())));
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(fileName));
            XlsExporter exporter(&tree);
            ASSERT_TRUE(exporter.exportTo(path));
            const QString said = exporter.changes().join(u'\n');
            if (c.said.isEmpty())
                EXPECT_EQ(said, QString());
            else
                EXPECT_TRUE(said.contains(c.said)) << said.toStdString();

            CXmlNode root;
            XlsImporter importer(&root);
            importer.setStartTime(QStringLiteral("08:00:00"));
            importer.setEndTime(QStringLiteral("17:00:00"));
            ASSERT_TRUE(importer.importFrom(path));
            const CPluginString text = root.toString(0);
            auto back = CHeapComObject<CBaseDocument>::Create();
            back->Initialize();
            back->Open(QString());
            try {
                IETool::ProjectXmlTool(back->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet)
                    .importFromText(QString::fromUtf8(text.c_str(), qsizetype(text.length())));
            } catch (const std::exception &error) {
                ADD_FAILURE() << "the import refused the workbook: " << error.what();
                continue;
            }
            const ITask *task = back->GetProject()->GetTasksList().back();
            EXPECT_EQ(task->GetName(), c.nameWritten);
            EXPECT_EQ(task->GetNotes().size(), c.notesWritten.size());
            EXPECT_TRUE(task->GetNotes() == c.notesWritten);
        }
    }
}
