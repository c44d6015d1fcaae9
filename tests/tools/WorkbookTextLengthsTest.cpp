// Long texts through both workbook kinds with kvt-tool: "export" cuts a text to what its cell
// holds (32,767 characters; in an .xlsx cell counted as the file writes them) and names the cell,
// whatever the text is, and never refuses the workbook for it; "import" cuts a text to what the
// plan keeps of it (4,096 characters of a name or a group) and names each cut with its task or
// resource, its field and both lengths, as the project XML import does. Texts left whole are
// named by neither.

#include "TestSupport.h"
#include "ToolRun.h"

#include "engine/Document.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/ComObject.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

// A text of the plan: the task of that ID (0: the plan's one resource) and its field.
struct TextCase {
    const char *what;
    int task;
    const char *field;  // "Name", "Notes" or "Group", as the report lines name it
    QString text;
    const char *cell;    // the text's cell in the workbook
    // The length of what each workbook kind holds of the text (the export names a text it cut),
    // and the most the plan keeps of it (the import cuts a longer text and names it).
    qsizetype inXls, inXlsx, keeps;
};

// A name as the report lines show it: its first 100 characters and "…" after a longer one.
QString shown(const QString &name) { return name.size() <= 100 ? name : name.left(100) + QChar(0x2026); }

QString fieldOf(const std::shared_ptr<CBaseDocument> &document, const TextCase &c) {
    IProject *project = document->GetProject();
    if (c.task == 0) {
        const IResource *resource = project->GetResourcesList().back();
        return QLatin1String(c.field) == QLatin1String("Name") ? resource->GetName() : resource->GetGroup();
    }
    const ITask *task = project->GetTaskByNumber(c.task);
    if (!task)
        return QStringLiteral("(no task %1)").arg(c.task);
    return QLatin1String(c.field) == QLatin1String("Name") ? task->GetName() : task->GetNotes();
}

std::shared_ptr<CBaseDocument> openPlan(const QString &path) {
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(path);
    return document;
}

}  // namespace

TEST(WorkbookTextLengths, TextsCutByTheExportOrTheImportAreNamedAndTheRestComeBackWhole) {
    // An .xlsx cell writes each escape look-alike "_xHHHH_" with 6 characters more: a text of 4,681
    // of them (32,767 characters) holds 2,520 whole ones and 6 characters more in an .xlsx cell.
    const QString escapes = QStringLiteral("_x0041_").repeated(32767 / 7);
    const QString xlsxCut = QStringLiteral("Task_Table!%1 (32,767 characters, 60,853 as an .xlsx cell writes them)");
    const qsizetype kNotes = 1 << 20;  // notes are kept up to 1,048,576 characters, more than a cell holds
    const TextCase cases[] = {
        {"a name of 4,096 characters", 1, "Name", QString(4096, u'a'), "B2", 4096, 4096, 4096},
        {"a name of 4,097 characters", 2, "Name", QString(4097, u'b'), "B3", 4097, 4097, 4096},
        {"a name of 10,000 characters", 3, "Name", QString(10000, u'c'), "B4", 10000, 10000, 4096},
        {"a name of 32,767 characters", 4, "Name", QString(32767, u'd'), "B5", 32767, 32767, 4096},
        {"a note of 5,000 characters", 5, "Notes", QString(5000, u'n'), "H6", 5000, 5000, kNotes},
        {"a name of escape look-alikes", 6, "Name", escapes, "B7", 32767, 2520 * 7 + 6, 4096},
        {"a note of escape look-alikes", 6, "Notes", escapes, "H7", 32767, 2520 * 7 + 6, kNotes},
        {"a name longer than a cell", 7, "Name", QString(40000, u'e'), "B8", 32767, 32767, 4096},
        {"a note longer than a cell", 7, "Notes", QString(40000, u'o'), "H8", 32767, 32767, kNotes},
        {"a resource name of 5,000 characters", 0, "Name", QString(5000, u'r'), "B2", 5000, 5000, 4096},
        {"a resource group of 5,000 characters", 0, "Group", QString(5000, u'g'), "F2", 5000, 5000, 4096},
    };
    // The name the plan gives the task of that ID (0: the resource).
    const auto nameOf = [&](int task) {
        for (const TextCase &c : cases)
            if (c.task == task && QLatin1String(c.field) == QLatin1String("Name"))
                return c.text;
        return QStringLiteral("Task %1").arg(task);
    };
    // What the export says of a cell it cut (its piece of the "Texts:" line); empty: nothing.
    const auto exportSays = [&](const TextCase &c, bool xlsx) {
        const QString sheet = QLatin1String(c.task == 0 ? "Resource_Table!" : "Task_Table!") + QLatin1String(c.cell);
        if (xlsx && c.inXlsx < c.inXls)
            return xlsxCut.arg(QLatin1String(c.cell));
        const qsizetype held = xlsx ? c.inXlsx : c.inXls;
        return held < c.text.size() ? QStringLiteral("%1 (%2 characters)").arg(sheet, QLocale(QLocale::English).toString(c.text.size()))
                                    : QString();
    };

    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("plan.xml"));
    QByteArray tasks;
    for (int id = 1; id <= 7; ++id)
        tasks += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Task %1</Name><Duration>PT8H0M0S</Duration></Task>").arg(id).toUtf8();
    ASSERT_TRUE(kvt::test::writeFile(xml, "<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>" + tasks +
                                              "</Tasks><Resources><Resource><UID>1</UID><ID>1</ID><Name>Crew</Name><Type>1</Type>"
                                              "</Resource></Resources></Project>"));
    const QString plan = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(runTool({QStringLiteral("import"), xml, plan}).exitCode, 0);
    {
        // The project XML import keeps 4,096 characters of a name: the long texts are put in as typed.
        const std::shared_ptr<CBaseDocument> document = openPlan(plan);
        for (const TextCase &c : cases) {
            if (c.task == 0) {
                IResource *resource = document->GetProject()->GetResourcesList().back();
                QLatin1String(c.field) == QLatin1String("Name") ? resource->SetName(c.text) : resource->SetGroup(c.text);
                continue;
            }
            ITask *task = document->GetProject()->GetTaskByNumber(c.task);
            ASSERT_NE(task, nullptr);
            QLatin1String(c.field) == QLatin1String("Name") ? task->SetName(c.text) : task->SetNotes(c.text);
        }
        document->Save(plan);
        const std::shared_ptr<CBaseDocument> saved = openPlan(plan);
        for (const TextCase &c : cases)
            ASSERT_EQ(fieldOf(saved, c).size(), c.text.size()) << c.what;
    }

    for (const bool xlsx : {false, true}) {
        const QString book = dir.file(QLatin1String(xlsx ? "book.xlsx" : "book.xls"));
        const ToolRun exported = runTool({QStringLiteral("export"), plan, book});
        ASSERT_EQ(exported.exitCode, 0) << (xlsx ? "xlsx: " : "xls: ") << exported.err.toStdString();
        const QString back = dir.file(QLatin1String(xlsx ? "back-xlsx.kvt" : "back-xls.kvt"));
        const ToolRun imported = runTool({QStringLiteral("import"), book, back});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        QStringList cuts;
        const std::shared_ptr<CBaseDocument> read = openPlan(back);
        for (const TextCase &c : cases) {
            SCOPED_TRACE(std::string(xlsx ? "xlsx: " : "xls: ") + c.what);
            const QString said = exportSays(c, xlsx);
            if (said.isEmpty())
                EXPECT_FALSE(exported.err.contains(QLatin1String(c.task == 0 ? "Resource_Table!" : "Task_Table!") + QLatin1String(c.cell) +
                                                   QStringLiteral(" (")))
                    << exported.err.toStdString();
            else
                EXPECT_TRUE(exported.err.contains(said)) << said.toStdString() << "\n" << exported.err.toStdString();
            const qsizetype written = xlsx ? c.inXlsx : c.inXls;
            const QString owner = c.task == 0 ? QStringLiteral("Resource \"%1\" (Resource_Table row 2)").arg(shown(nameOf(0)))
                                              : QStringLiteral("Task \"%1\" (Task_Table row %2)").arg(shown(nameOf(c.task))).arg(c.task + 1);
            const qsizetype kept = std::min(written, c.keeps);
            if (kept < written)
                cuts << QStringLiteral("%1: %2 of %3 characters was cut to its first %4").arg(owner, QLatin1String(c.field)).arg(written).arg(kept);
            const QString value = fieldOf(read, c);
            EXPECT_EQ(value.size(), kept);
            EXPECT_TRUE(value == c.text.left(kept));
        }
        // Every cut named, one line each, and nothing else.
        EXPECT_EQ(imported.warnings().join(u'\n').toStdString(), cuts.join(u'\n').toStdString());
        EXPECT_EQ(imported.warnings().size(), imported.err.count(u'\n')) << imported.err.toStdString();
    }
}
