// The workbook export names every cell it wrote otherwise than the plan holds it, however many:
// a few in the line that says what happened to them, a longer list one cell a line under it.

#include "SpreadsheetTestSupport.h"

#include "plugins/spreadsheet/XlsExporter.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using namespace SpreadsheetTest;

namespace {

// A plan of tasks named "T<n>", each holding a control character when leftOut and more characters
// than a cell holds when cut.
QByteArray planOfTasks(int count, bool leftOut, bool cut) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks>"
                     "<Task><UID>0</UID><ID>0</ID><Name>Summary</Name><OutlineLevel>0</OutlineLevel></Task>";
    for (int n = 1; n <= count; ++n) {
        QByteArray name = "T" + QByteArray::number(n);
        if (leftOut)
            name += '\x01';
        if (cut)
            name += QByteArray(33000, 'x');
        xml += "<Task><UID>" + QByteArray::number(n) + "</UID><ID>" + QByteArray::number(n) + "</ID><Name>" + name +
               "</Name><OutlineLevel>1</OutlineLevel></Task>";
    }
    return xml + "</Tasks></Project>";
}

}  // namespace

TEST(ExportCellsNamed, EveryCellIsNamedOnceAndNoLineGrowsWithThePlan) {
    QLocale::setDefault(QLocale::c());
    const struct {
        int tasks;
        bool leftOut, cut;
    } cases[] = {{1, true, false}, {10, true, false}, {11, true, false}, {62, true, false},
                 {3, false, true}, {12, false, true}, {40, true, true}};
    static const QRegularExpression cell(QStringLiteral("Task_Table!B(\\d+)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tasks << " tasks, left out " << c.leftOut << ", cut " << c.cut);
        CXmlNode tree = treeFromXml(planOfTasks(c.tasks, c.leftOut, c.cut));
        XlsExporter exporter(&tree);
        exporter.buildWorkbook();
        const QStringList lines = exporter.changes();
        ASSERT_FALSE(lines.isEmpty());
        const QString all = lines.join(u'\n');
        EXPECT_FALSE(all.contains(QStringLiteral(" more"))) << all.toStdString();
        // Each task's name cell (rows 2 on) once for each thing that happened to it.
        std::map<int, int> named;
        for (auto it = cell.globalMatch(all); it.hasNext();)
            ++named[it.next().captured(1).toInt()];
        const int times = int(c.leftOut) + int(c.cut);
        ASSERT_EQ(named.size(), std::size_t(c.tasks)) << all.left(3000).toStdString();
        for (const auto &[row, count] : named) {
            EXPECT_GE(row, 2);
            EXPECT_LE(row, c.tasks + 1);
            EXPECT_EQ(count, times) << "row " << row;
        }
        // The counts said are those named; no line holds more than ten cells.
        if (c.leftOut)
            EXPECT_TRUE(all.contains(QStringLiteral("Characters: %1 cell(s) held characters a workbook cannot hold (U+0001)")
                                         .arg(c.tasks)))
                << all.left(3000).toStdString();
        if (c.cut)
            EXPECT_TRUE(all.contains(QStringLiteral("Texts: %1 text(s) longer than the 32,767 characters").arg(c.tasks)))
                << all.left(3000).toStdString();
        for (const QString &line : lines)
            EXPECT_LE(line.count(cell), 10) << line.left(300).toStdString();
    }
}

// A few cells are named in the line itself; a longer list follows its line one cell a line.
TEST(ExportCellsNamed, AFewCellsStandInTheLineAndMoreOneALine) {
    QLocale::setDefault(QLocale::c());
    {
        CXmlNode tree = treeFromXml(planOfTasks(2, true, false));
        XlsExporter exporter(&tree);
        exporter.buildWorkbook();
        EXPECT_EQ(exporter.changes(), QStringList{QStringLiteral("Characters: 2 cell(s) held characters a workbook cannot "
                                                                 "hold (U+0001); they were left out: Task_Table!B2, "
                                                                 "Task_Table!B3.")});
    }
    CXmlNode tree = treeFromXml(planOfTasks(11, true, false));
    XlsExporter exporter(&tree);
    exporter.buildWorkbook();
    QStringList expected{QStringLiteral("Characters: 11 cell(s) held characters a workbook cannot hold (U+0001); they "
                                        "were left out:")};
    for (int row = 2; row <= 12; ++row)
        expected << QStringLiteral("  Task_Table!B%1").arg(row);
    EXPECT_EQ(exporter.changes(), expected);
}
