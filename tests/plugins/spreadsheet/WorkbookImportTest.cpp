// The workbook import: rows, columns that may be empty, UIDs, outline numbers, the two passes,
// over the model, over written files and over a workbook made by openpyxl.

#include "SpreadsheetTestSupport.h"

#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsImporter.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "plugins/spreadsheet/XlsxWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <iterator>

using namespace SpreadsheetTest;

namespace {

QString text(CXmlNode *node, const char *path) { return QString::fromUtf8(node->findOrCreatePath(path)->getText()); }

// Fills a row from texts as a person would type them; nullptr leaves the cell alone.
void fillRow(Worksheet &sheet, int row, std::initializer_list<const char *> cells) {
    int column = 1;
    for (const char *cell : cells) {
        if (cell)
            sheet.setFormulaR1C1(row, column, QString::fromUtf8(cell));
        ++column;
    }
}

Workbook taskBook() {
    Workbook book;
    Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
    fillRow(tasks, 1, {"ID", "Name", "Duration", "Start", "Finish", "Predecessors", "Outline Level", "Notes"});
    return book;
}

}  // namespace

TEST(WorkbookImport, TaskRowsLinksOutlinesAndDroppedRows) {
    QLocale::setDefault(QLocale::c());
    Workbook book = taskBook();
    Worksheet &tasks = *book.sheet(QStringLiteral("Task_Table"));
    fillRow(tasks, 2, {"1", "A", "1.5d", "2010.03.01 08:00:00", "2010.03.02 12:00:00", nullptr, "1", nullptr});
    fillRow(tasks, 3, {"2", "B & <C>", "5d?", "2010-03-03T08:00:00", "2010.03.03 17:00:00", "2;3FS,4SS.5FF", "1", "n<"});
    fillRow(tasks, 4, {"3", "Dropped", nullptr, "2010.03.01 08:00:00", "2010.03.01 08:00:00", nullptr, "2", nullptr});
    fillRow(tasks, 5, {"4", "D", "90m", "bad", "2010.03.01 08:00:00", "7SF+1d;3fs", "2", nullptr});
    fillRow(tasks, 6, {"5", "E", "3s", "2010.03.01 08:00:00", "2010.03.01 08:00:00", nullptr, "1", nullptr});
    fillRow(tasks, 7, {"6", "F", "1w", "2010.03.01 08:00:00", "2010.03.01 08:00:00", nullptr, "2", nullptr});
    fillRow(tasks, 8, {"7", "G", "1w", "2010.03.01 08:00:00", "2010.03.01 08:00:00", nullptr, "3", nullptr});
    Worksheet &assignments = book.addSheet(QStringLiteral("Assignment_Table"));
    fillRow(assignments, 1, {"Task Name", "Resource Name", "% Work Complete", "Work", "Units"});
    fillRow(assignments, 2, {"Dropped", "Nobody", "25%", "8.5 hrs", "150%"});
    fillRow(assignments, 3, {"A", "Nobody", "25%", "8.5 hrs", "150%"});

    CXmlNode root;
    XlsImporter importer(&root);
    importer.setStartTime(QStringLiteral("08:00:00"));
    importer.setEndTime(QStringLiteral("17:00:00"));
    ASSERT_TRUE(importer.importWorkbook(book));
    EXPECT_EQ(text(&root, "Project/Settings/StartTime"), QStringLiteral("08:00:00"));
    CXmlNode *list = root.findOrCreatePath("Project/Tasks");
    ASSERT_EQ(list->childCount(), 6u);  // row 4 has no duration
    CXmlNode *a = list->childAt(0);
    EXPECT_EQ(text(a, "UID"), QStringLiteral("2"));
    EXPECT_EQ(text(a, "Duration"), QStringLiteral("PT12H0M0S"));
    EXPECT_EQ(text(a, "Start"), QStringLiteral("2010-03-01T08:00:00"));
    EXPECT_EQ(text(a, "Predecessors"), QString());
    EXPECT_EQ(text(a, "OutlineNumber"), QStringLiteral("1"));
    CXmlNode *b = list->childAt(1);
    EXPECT_EQ(text(b, "Name"), QStringLiteral("B &amp; &lt;C&gt;"));  // escaped: the tree is written as it stands
    EXPECT_EQ(text(b, "Notes"), QStringLiteral("n&lt;"));
    EXPECT_EQ(text(b, "Estimated"), QStringLiteral("1"));
    EXPECT_EQ(text(b, "Duration"), QStringLiteral("PT40H0M0S"));
    std::vector<std::pair<int, int>> links;
    for (unsigned i = 0; i < b->childCount(); ++i) {
        CXmlNode *link = b->childAt(i);
        if (link->hasName("PredecessorLink"))
            links.emplace_back(link->child("PredecessorID")->getTextInt(), link->child("Type")->getTextInt());
    }
    // The link to ID 3, whose row was dropped, is left out and named.
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{2, 1}, {4, 3}, {5, 0}}));
    CXmlNode *d = list->childAt(2);
    EXPECT_EQ(text(d, "Start"), QString());
    EXPECT_EQ(text(d, "Duration"), QStringLiteral("PT0H90M0S"));
    EXPECT_EQ(text(d, "DurationFormat"), QStringLiteral("3"));
    EXPECT_EQ(text(list->childAt(3), "Duration"), QStringLiteral("PT0H0M0S"));
    EXPECT_EQ(text(list->childAt(3), "DurationFormat"), QStringLiteral("7"));
    // Levels 1, 1, 2, 1, 2, 3 (row 4 stopped before its level): numbers 1, 2, 2.1, 3, 3.1, 3.1.1.
    const char *numbers[] = {"1", "2", "2.1", "3", "3.1", "3.1.1"};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(text(list->childAt(i), "OutlineNumber"), QString::fromLatin1(numbers[i])) << i;
    // PredecessorUID: ID 7 is on row 8.
    for (unsigned i = 0; i < d->childCount(); ++i) {
        CXmlNode *link = d->childAt(i);
        if (link->hasName("PredecessorLink") && link->child("PredecessorID")->getTextInt() == 7) {
            EXPECT_EQ(text(link, "PredecessorUID"), QStringLiteral("8"));
        }
    }
    // The assignment of the dropped task is left out and named; the other gets its task's row as
    // UID and its dates.
    ASSERT_EQ(root.findOrCreatePath("Project/Assignments")->childCount(), 1u);
    CXmlNode *assignment = root.findOrCreatePath("Project/Assignments")->childAt(0);
    EXPECT_EQ(text(assignment, "TaskUID"), QStringLiteral("2"));
    EXPECT_EQ(text(assignment, "ResourceUID"), QStringLiteral("0"));
    EXPECT_EQ(text(assignment, "Units"), QStringLiteral("150.00"));  // not divided: no such resource
    EXPECT_EQ(text(assignment, "PercentWorkComplete"), QStringLiteral("25"));
    EXPECT_EQ(text(assignment, "TimephasedData/Value"), QStringLiteral("PT8H30M0S"));
    EXPECT_EQ(text(assignment, "TimephasedData/Start"), QStringLiteral("2010-03-01T08:00:00"));
    const QString losses = importer.lossMessage();
    EXPECT_TRUE(losses.contains(QStringLiteral("Task_Table row 4"))) << losses.toStdString();
    EXPECT_TRUE(losses.contains(QStringLiteral("Task_Table row 3 (ID 3 is on Task_Table row 4, which was not imported)"))) << losses.toStdString();
    EXPECT_TRUE(losses.contains(QStringLiteral("Assignment_Table row 2 (task \"Dropped\" is on Task_Table row 4, which was not imported)")))
        << losses.toStdString();
}

TEST(WorkbookImport, ResourcesAndTheUsedRange) {
    QLocale::setDefault(QLocale::c());
    Workbook book;
    Worksheet &resources = book.addSheet(QStringLiteral("Resource_Table"));
    fillRow(resources, 1, {"ID", "Name", "Initials", "Type", "Material Label", "Group", "Email Address", "Windows User Account",
                           "Max Units", "Standard Rate", "Cost Per Use", "Notes"});
    fillRow(resources, 2, {"1", "Sand", nullptr, "Material", "kg", nullptr, nullptr, nullptr, nullptr, "3", "2.3", nullptr});
    fillRow(resources, 3, {"2", "Ann", "A", "Work", nullptr, nullptr, nullptr, nullptr, nullptr, "10", "2.5", nullptr});
    fillRow(resources, 4, {"3", "Bob", "B", "Work", nullptr, nullptr, nullptr, nullptr, "100%", "10.00/hr", "x", nullptr});
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importWorkbook(book));
    EXPECT_EQ(root.findOrCreatePath("Project/Settings")->childCount(), 0u);  // no task sheet: no settings
    CXmlNode *list = root.findOrCreatePath("Project/Resources");
    ASSERT_EQ(list->childCount(), 2u);  // a work resource without max units is dropped
    EXPECT_EQ(text(list->childAt(0), "MaxUnits"), QStringLiteral("0.000000"));
    EXPECT_EQ(text(list->childAt(0), "CostPerUse"), QStringLiteral("230"));
    EXPECT_EQ(text(list->childAt(0), "Type"), QStringLiteral("0"));
    EXPECT_EQ(text(list->childAt(1), "UID"), QStringLiteral("4"));
    EXPECT_EQ(text(list->childAt(1), "MaxUnits"), QStringLiteral("1.000000"));
    EXPECT_EQ(text(list->childAt(1), "StandardRate"), QStringLiteral("10.00/"));
    EXPECT_EQ(text(list->childAt(1), "CostPerUse"), QStringLiteral("0"));
    EXPECT_TRUE(importer.lossMessage().contains(QStringLiteral("Resource_Table!K4"))) << importer.lossMessage().toStdString();

    // A cell right of the table widens the used range; that column is none of the table's, so the
    // rows empty there stay.
    resources.setFormulaR1C1(2, 13, QStringLiteral("extra"));
    CXmlNode wider;
    XlsImporter again(&wider);
    ASSERT_TRUE(again.importWorkbook(book));
    EXPECT_EQ(wider.findOrCreatePath("Project/Resources")->childCount(), 2u);
}

TEST(WorkbookImport, NothingReadEmptiesTheRoot) {
    Workbook book = taskBook();
    CXmlNode root = treeFromXml("<xml><Old/></xml>");
    XlsImporter importer(&root);
    EXPECT_FALSE(importer.importWorkbook(book));
    EXPECT_EQ(root.childCount(), 0u);
}

TEST(WorkbookImport, ExportedWorkbookComesBackInBothLocales) {
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
        CXmlNode tree = treeFromXml(sampleProjectXml());
        XlsExporter exporter(&tree);
        ASSERT_TRUE(exporter.exportTo(path));
        CXmlNode root;
        XlsImporter importer(&root);
        ASSERT_TRUE(importer.importFrom(path));
        CXmlNode *tasks = root.findOrCreatePath("Project/Tasks");
        ASSERT_EQ(tasks->childCount(), 3u) << locale.name().toStdString();
        EXPECT_EQ(text(tasks->childAt(0), "Name"), QStringLiteral("Design &amp; plan"));
        EXPECT_EQ(text(tasks->childAt(0), "Notes"), QStringLiteral("Grüße &lt;b&gt; &amp; more"));
        EXPECT_EQ(text(tasks->childAt(0), "Duration"), QStringLiteral("PT20H0M0S"));
        EXPECT_EQ(text(tasks->childAt(0), "Start"), QStringLiteral("2010-05-03T08:00:00"));
        EXPECT_EQ(text(tasks->childAt(1), "Estimated"), QStringLiteral("1"));
        EXPECT_EQ(text(tasks->childAt(2), "Predecessors"), QStringLiteral("1SS;2FF"));
        EXPECT_EQ(text(tasks->childAt(2), "OutlineNumber"), QStringLiteral("1.2"));
        CXmlNode *resources = root.findOrCreatePath("Project/Resources");
        ASSERT_EQ(resources->childCount(), 2u);
        EXPECT_EQ(text(resources->childAt(0), "MaxUnits"), QStringLiteral("1.500000"));
        EXPECT_EQ(text(resources->childAt(0), "CostPerUse"), QStringLiteral("1250"));
        EXPECT_EQ(text(resources->childAt(0), "StandardRate"), QStringLiteral("10.5"));
        EXPECT_EQ(text(resources->childAt(1), "CostPerUse"), QStringLiteral("230"));
        CXmlNode *assignments = root.findOrCreatePath("Project/Assignments");
        ASSERT_EQ(assignments->childCount(), 2u);
        EXPECT_EQ(text(assignments->childAt(0), "Units"), QStringLiteral("1.00"));
        EXPECT_EQ(text(assignments->childAt(0), "TaskUID"), QStringLiteral("2"));
        EXPECT_EQ(text(assignments->childAt(0), "PercentWorkComplete"), QStringLiteral("50"));
        EXPECT_EQ(text(assignments->childAt(0), "TimephasedData/Value"), QStringLiteral("PT20H30M0S"));
        EXPECT_EQ(text(assignments->childAt(1), "Units"), QStringLiteral("5.00"));
        EXPECT_TRUE(importer.lossMessage().isEmpty()) << importer.lossMessage().toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

TEST(WorkbookImport, WorkbookMadeByOpenpyxl) {
    if (!hasOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/deps installs it)";
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.xlsx"));
    const char script[] = R"(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
ws = book.active
ws.title = "Task_Table"
ws.append(["ID", "Name", "Duration", "Start", "Finish", "Predecessors", "Outline Level", "Notes"])
ws.append([1, "Plan", 2, datetime.datetime(2011, 1, 3, 8), datetime.datetime(2011, 1, 4, 17), None, 1, "é"])
ws["C2"].number_format = '#.###"d"'
ws.append([2, "Do", "4h", "2011.01.05 08:00:00", "2011.01.05 12:00:00", "1", 2, None])
res = book.create_sheet("Resource_Table")
res.append(["ID", "Name", "Initials", "Type", "Material Label", "Group", "Email", "Account", "Max Units", "Rate", "Cost", "Notes"])
res.append([1, "Zoe", "Z", "Work", None, None, None, None, 0.5, 20, 1.25, None])
res["I2"].number_format = "0%"
book.save(sys.argv[1])
print("saved")
)";
    QString error;
    ASSERT_FALSE(runPython(QString::fromUtf8(script), {path}, &error).isNull()) << error.toStdString();
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importFrom(path));
    CXmlNode *tasks = root.findOrCreatePath("Project/Tasks");
    ASSERT_EQ(tasks->childCount(), 2u);
    EXPECT_EQ(text(tasks->childAt(0), "Duration"), QStringLiteral("PT16H0M0S"));
    EXPECT_EQ(text(tasks->childAt(0), "Start"), QStringLiteral("2011-01-03T08:00:00"));
    EXPECT_EQ(text(tasks->childAt(0), "Notes"), QStringLiteral("é"));
    EXPECT_EQ(text(tasks->childAt(1), "Duration"), QStringLiteral("PT4H0M0S"));
    EXPECT_EQ(text(tasks->childAt(1), "OutlineNumber"), QStringLiteral("1.1"));
    CXmlNode *resources = root.findOrCreatePath("Project/Resources");
    ASSERT_EQ(resources->childCount(), 1u);
    EXPECT_EQ(text(resources->childAt(0), "MaxUnits"), QStringLiteral("0.500000"));
    EXPECT_EQ(text(resources->childAt(0), "CostPerUse"), QStringLiteral("125"));
}

// A task row with a name and a duration but no ID cannot become a task: it is left out and named
// in the loss message, whether the used range starts at the ID column or right of it.
TEST(WorkbookImport, TaskRowsWithoutIdAreLeftOutAndNamed) {
    QLocale::setDefault(QLocale::c());
    for (const bool anyId : {true, false}) {
        SCOPED_TRACE(anyId);
        Workbook book;
        Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
        fillRow(tasks, 1, {nullptr, "Name", "Duration", "Start", "Finish", "Predecessors", "Outline Level", "Notes"});
        fillRow(tasks, 2, {anyId ? "1" : nullptr, "Kept", "1d", "2010.03.01 08:00:00", "2010.03.01 17:00:00", nullptr, "1", nullptr});
        fillRow(tasks, 3, {nullptr, "No ID", "2d", "2010.03.01 08:00:00", "2010.03.02 17:00:00", nullptr, "1", nullptr});
        CXmlNode root;
        XlsImporter importer(&root);
        importer.importWorkbook(book);
        CXmlNode *list = root.findOrCreatePath("Project/Tasks");
        ASSERT_EQ(list->childCount(), anyId ? 1u : 0u);
        EXPECT_TRUE(importer.lossMessage().contains(QStringLiteral("Task_Table row 3"))) << importer.lossMessage().toStdString();
        EXPECT_EQ(importer.lossMessage().contains(QStringLiteral("Task_Table row 2")), !anyId);
    }
}

// One number in column IV on each of 100,000 rows, and a name in column B on every odd row: the
// sheet holds those cells only. Rows with nothing but the far cell are no rows of the table and
// cost nothing; the named rows, which have no ID, are left out with one message that names the
// first and counts the rest.
TEST(WorkbookImport, SparseRowsHoldOnlyTheirCellsAndCellsRightOfTheTableCostNoRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.xlsx"));
    constexpr int kRows = 100000;
    {
        Workbook book;
        Worksheet &sheet = book.addSheet(QStringLiteral("Task_Table"));
        for (int row = 1; row <= kRows; ++row) {
            sheet.setFormulaR1C1(row, 256, row);
            if (row % 2 == 1)
                sheet.setFormulaR1C1(row, 2, QStringLiteral("Named"));
        }
        XlsxWriter::save(book, path);
    }
    const Workbook read = XlsxReader::read(path);
    const Worksheet &sheet = *read.sheet(QStringLiteral("Task_Table"));
    EXPECT_EQ(sheet.cellCount(), kRows + kRows / 2);
    ASSERT_EQ(sheet.row(kRows).size(), 1u);
    EXPECT_EQ(sheet.row(kRows).front().first, 256);
    EXPECT_EQ(sheet.value(kRows, 256), QString::number(kRows));

    CXmlNode root;
    XlsImporter importer(&root);
    importer.importWorkbook(read);
    EXPECT_EQ(root.findOrCreatePath("Project/Tasks")->childCount(), 0u);
    const QString message = importer.lossMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Rows not imported because a required cell is empty: Task_Table row 3, "
                                                  "Task_Table row 5,")))
        << message.left(300).toStdString();
    // Rows 3 to 99,999 by twos.
    EXPECT_TRUE(message.endsWith(QStringLiteral(" and %1 more.").arg(kRows / 2 - 1 - XlsImporter::kListed))) << message.right(300).toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Task_Table row 4,")));
}

// 1,500 task rows with long names and notes all come through a written workbook whole.
TEST(WorkbookImport, ManyRowsWithLongTextsAllComeThrough) {
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    constexpr int kRows = 1500;
    // Letters that do not repeat in a pattern, as real text does not: the part packs as text does.
    quint32 seed = 12345;
    const auto words = [&seed](int length) {
        QString text(length, Qt::Uninitialized);
        for (QChar &c : text) {
            seed = seed * 1103515245u + 12345u;
            c = QLatin1Char(char('a' + (seed >> 16) % 26));
        }
        return text;
    };
    {
        Workbook book = taskBook();
        Worksheet &tasks = *book.sheet(QStringLiteral("Task_Table"));
        for (int row = 2; row <= kRows + 1; ++row) {
            fillRow(tasks, row, {nullptr, nullptr, "1d", "2010.03.01 08:00:00", "2010.03.01 17:00:00", nullptr, "1", nullptr});
            tasks.setFormulaR1C1(row, 1, row - 1);
            tasks.setFormulaR1C1(row, 2, words(3000 + row));
            tasks.setFormulaR1C1(row, 8, words(20000));
        }
        XlsxWriter::save(book, path);
    }
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importFrom(path));
    // Names are kept up to 4,096 characters: the 405 longer ones, from row 1097 on, are cut, the
    // first 50 named one by one and the rest counted.
    const QStringList lost = importer.lossMessage().split(u'\n');
    ASSERT_EQ(lost.size(), 51) << importer.lossMessage().left(2000).toStdString();
    EXPECT_TRUE(lost.first().startsWith(QStringLiteral("Task \"")));
    EXPECT_TRUE(lost.first().endsWith(QStringLiteral("\u2026\" (Task_Table row 1097): Name of 4097 characters was cut to its first 4096")))
        << lost.first().toStdString();
    EXPECT_EQ(lost.last(), QStringLiteral("355 more texts were cut to what the plan keeps of them, as above"));
    CXmlNode *list = root.findOrCreatePath("Project/Tasks");
    ASSERT_EQ(list->childCount(), unsigned(kRows));
    for (unsigned i = 0; i < list->childCount(); i += 499) {
        EXPECT_EQ(text(list->childAt(i), "Name").size(), std::min(3000 + int(i) + 2, 4096)) << i;
        EXPECT_EQ(text(list->childAt(i), "Notes").size(), 20000) << i;
    }
}

// A workbook saved over an existing file whose name is 255 bytes long, the longest the file
// system takes: the file is replaced, reads back, and no temporary file is left beside it.
TEST(WorkbookImport, AWorkbookReplacesAFileWithTheLongestName) {
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(250, QLatin1Char('w')) + QStringLiteral(".xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly)) << "the file system takes the name";
        old.write("old");
    }
    Workbook book = taskBook();
    fillRow(*book.sheet(QStringLiteral("Task_Table")), 2,
            {"1", "Survey", "1d", "2010.03.01 08:00:00", "2010.03.01 17:00:00", nullptr, "1", nullptr});
    XlsxWriter::save(book, path);
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importFrom(path));
    EXPECT_EQ(text(root.findOrCreatePath("Project/Tasks")->childAt(0), "Name"), QStringLiteral("Survey"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A task row left out (its duration under a merged cell) takes with it the links and assignments
// that refer to it, each named with its row and why, instead of leaving references to a task the
// tree does not hold; so do links to IDs no row has and assignments of tasks or resources no row
// names (an empty name among them), and an assignment of a resource whose row was left out.
TEST(WorkbookImport, ReferencesToRowsLeftOutAreLeftOutAndNamed) {
    QLocale::setDefault(QLocale::c());
    Workbook book = taskBook();
    Worksheet &tasks = *book.sheet(QStringLiteral("Task_Table"));
    fillRow(tasks, 2, {"1", "One", "1d", "2010.03.01 08:00:00", "2010.03.01 17:00:00", nullptr, "1", nullptr});
    fillRow(tasks, 3, {"2", "Two", nullptr, "2010.03.02 08:00:00", "2010.03.02 17:00:00", nullptr, "1", nullptr});
    tasks.addMergedRange({3, 2, 3, 3});
    fillRow(tasks, 4, {"3", "Three", "1d", "2010.03.03 08:00:00", "2010.03.03 17:00:00", "1;2;9FS", "1", nullptr});
    Worksheet &resources = book.addSheet(QStringLiteral("Resource_Table"));
    fillRow(resources, 1, {"ID", "Name"});
    fillRow(resources, 2, {"1", "Ann", nullptr, "Work", nullptr, nullptr, nullptr, nullptr, "100%", "10", "0", nullptr});
    fillRow(resources, 3, {"2", "Bob", nullptr, "Work", nullptr, nullptr, nullptr, nullptr, nullptr, "10", "0", nullptr});
    Worksheet &assignments = book.addSheet(QStringLiteral("Assignment_Table"));
    fillRow(assignments, 1, {"Task Name", "Resource Name", "% Work Complete", "Work", "Units"});
    fillRow(assignments, 2, {"One", "Ann", "0", "8 hrs", "100%"});
    fillRow(assignments, 3, {"Two", "Ann", "0", "8 hrs", "100%"});
    fillRow(assignments, 4, {"Three", "Bob", "0", "8 hrs", "100%"});
    fillRow(assignments, 5, {"Four", "Ann", "0", "8 hrs", "100%"});
    // An empty name names a task or resource without one: here no row is without one.
    fillRow(assignments, 6, {"One", nullptr, "0", "8 hrs", "100%"});
    fillRow(assignments, 7, {nullptr, "Ann", "0", "8 hrs", "100%"});
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importWorkbook(book));

    CXmlNode *list = root.findOrCreatePath("Project/Tasks");
    ASSERT_EQ(list->childCount(), 2u);
    CXmlNode *three = list->childAt(1);
    QStringList links;
    for (unsigned i = 0; i < three->childCount(); ++i) {
        if (three->childAt(i)->hasName("PredecessorLink"))
            links << text(three->childAt(i), "PredecessorUID");
    }
    EXPECT_EQ(links, QStringList{QStringLiteral("2")});  // row 2, task One
    CXmlNode *kept = root.findOrCreatePath("Project/Assignments");
    ASSERT_EQ(kept->childCount(), 1u);
    EXPECT_EQ(text(kept->childAt(0), "TaskUID"), QStringLiteral("2"));
    EXPECT_EQ(importer.lossMessage().toStdString(),
              "Rows not imported because a required cell is empty: Task_Table row 3 (cell C3 is merged into B3:C3), "
              "Resource_Table row 3.\n"
              "Links not imported because the task they follow was not imported: Task_Table row 4 (ID 2 is on Task_Table "
              "row 3, which was not imported), Task_Table row 4 (no task row has the ID 9).\n"
              "Assignments not imported because their task or resource was not imported: Assignment_Table row 3 (task "
              "\"Two\" is on Task_Table row 3, which was not imported), Assignment_Table row 4 (resource \"Bob\" is on "
              "Resource_Table row 3, which was not imported), Assignment_Table row 5 (no task row is named \"Four\"), "
              "Assignment_Table row 6 (no resource row is named \"\"), Assignment_Table row 7 (no task row is named \"\").");
}

// A Duration cell the export did not write reads as the same text typed into the task sheet's
// Duration cell: a bare number in days, a unit in words; what reads as no duration is 0 and named
// by its cell. (The export's own forms, "1.5d" or "3s", read as before: see above.)
TEST(WorkbookImport, DurationCellsReadAsTypedIntoTheTaskSheet) {
    QLocale::setDefault(QLocale::c());
    const struct {
        const char *cell;
        const char *duration;
        const char *format;
        const char *estimated;
    } cases[] = {
        {"1", "PT8H0M0S", "7", "0"},        {"8", "PT64H0M0S", "7", "0"},       {"60", "PT480H0M0S", "7", "0"},
        {"480", "PT3840H0M0S", "7", "0"},   {"0.5", "PT4H0M0S", "7", "0"},      {"24", "PT192H0M0S", "7", "0"},
        {"1 day", "PT8H0M0S", "7", "0"},    {"3 hrs", "PT3H0M0S", "5", "0"},    {"2 Wk(s)?", "PT80H0M0S", "9", "1"},
        {"90 min", "PT1H30M0S", "3", "0"},  {"abc", "PT0H0M0S", "7", "0"},      {"-2", "PT0H0M0S", "7", "0"},
        {"2 fortnights", "PT0H0M0S", "7", "0"},
    };
    Workbook book = taskBook();
    Worksheet &tasks = *book.sheet(QStringLiteral("Task_Table"));
    int row = 2;
    for (const auto &c : cases) {
        const QByteArray id = QByteArray::number(row - 1);
        fillRow(tasks, row++, {id.constData(), c.cell, c.cell, "2031.01.06 08:00:00", "2031.01.06 17:00:00", nullptr, "1", nullptr});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("durations.xlsx"));
    XlsxWriter::save(book, path);
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importFrom(path));
    CXmlNode *list = root.findOrCreatePath("Project/Tasks");
    ASSERT_EQ(list->childCount(), std::size(cases));
    for (unsigned i = 0; i < list->childCount(); ++i) {
        SCOPED_TRACE(cases[i].cell);
        EXPECT_EQ(text(list->childAt(i), "Duration"), QString::fromLatin1(cases[i].duration));
        EXPECT_EQ(text(list->childAt(i), "DurationFormat"), QString::fromLatin1(cases[i].format));
        EXPECT_EQ(text(list->childAt(i), "Estimated"), QString::fromLatin1(cases[i].estimated));
    }
    EXPECT_EQ(importer.lossMessage().toStdString(),
              "Durations read as 0 because they are no duration (such as 3, 2.5d, 8h or 1 day): Task_Table!C12, "
              "Task_Table!C13, Task_Table!C14.");
}

// A resource assigned twice to one task: the first row is imported, the second is left out and
// named with the task, the resource and the row kept; the import goes on.
TEST(WorkbookImport, ARepeatedAssignmentIsLeftOutAndNamed) {
    QLocale::setDefault(QLocale::c());
    Workbook book = taskBook();
    Worksheet &tasks = *book.sheet(QStringLiteral("Task_Table"));
    fillRow(tasks, 2, {"1", "One", "1d", "2010.03.01 08:00:00", "2010.03.01 17:00:00", nullptr, "1", nullptr});
    fillRow(tasks, 3, {"2", "Two", "1d", "2010.03.02 08:00:00", "2010.03.02 17:00:00", nullptr, "1", nullptr});
    Worksheet &resources = book.addSheet(QStringLiteral("Resource_Table"));
    fillRow(resources, 1, {"ID", "Name"});
    fillRow(resources, 2, {"1", "Ann", nullptr, "Work", nullptr, nullptr, nullptr, nullptr, "100%", "10", "0", nullptr});
    Worksheet &assignments = book.addSheet(QStringLiteral("Assignment_Table"));
    fillRow(assignments, 1, {"Task Name", "Resource Name", "% Work Complete", "Work", "Units"});
    fillRow(assignments, 2, {"One", "Ann", "0", "8 hrs", "100%"});
    fillRow(assignments, 3, {"Two", "Ann", "0", "8 hrs", "100%"});
    fillRow(assignments, 4, {"One", "Ann", "0", "4 hrs", "50%"});
    CXmlNode root;
    XlsImporter importer(&root);
    ASSERT_TRUE(importer.importWorkbook(book));
    CXmlNode *kept = root.findOrCreatePath("Project/Assignments");
    ASSERT_EQ(kept->childCount(), 2u);
    EXPECT_EQ(text(kept->childAt(0), "UID"), QStringLiteral("2"));
    EXPECT_EQ(text(kept->childAt(0), "Units"), QStringLiteral("1.00"));
    EXPECT_EQ(text(kept->childAt(1), "UID"), QStringLiteral("3"));
    EXPECT_EQ(importer.lossMessage().toStdString(),
              "Assignments not imported because their resource is already assigned to their task (change the units of "
              "the row imported to give the resource more work there): Assignment_Table row 4 (resource \"Ann\" to task 1 "
              "\"One\", as on row 2, which was imported).");
}
