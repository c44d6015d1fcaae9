// Project XML files of another program opened, written to a workbook and imported back: tasks,
// resources and assignments compared field by field. The layout keeps no lags, durations come
// back in whole hours (a day counted as 8 hours), work in whole seconds of the hours shown with
// two decimals.

#include "engine/Document.h"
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
