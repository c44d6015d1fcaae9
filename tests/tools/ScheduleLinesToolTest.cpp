// kvt-tool schedule prints one line per task whatever its name holds: line breaks of every kind,
// tabs and other control characters are written as escapes, the same ones dump writes for the
// stored name, and each name reads back to the one stored.

#include "TestSupport.h"
#include "ToolRun.h"

#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

struct NameCase {
    QString stored;   // the task's name in the plan
    QString printed;  // the name as schedule and dump print it
};

const std::vector<NameCase> &nameCases() {
    static const std::vector<NameCase> cases = {
        {QStringLiteral("Dig\ndeep"), QStringLiteral("Dig\\ndeep")},
        {QStringLiteral("Pour\r\nslab"), QStringLiteral("Pour\\r\\nslab")},
        {QStringLiteral("Old\rMac"), QStringLiteral("Old\\rMac")},
        {QStringLiteral("Tab\tbed"), QStringLiteral("Tab\\tbed")},
        {QStringLiteral("C:\\plans\\n1"), QStringLiteral("C:\\\\plans\\\\n1")},
        {QStringLiteral("Line\u2028Para\u2029Next\u0085end"), QStringLiteral("Line\\u2028Para\\u2029Next\\u0085end")},
        {QStringLiteral("Form\x0b\x0c\x1c\x1d\x1e"), QStringLiteral("Form\\x0b\\x0c\\x1c\\x1d\\x1e")},
        {QStringLiteral("Bell\x07 del\x7f"), QStringLiteral("Bell\\x07 del\\x7f")},
        {QStringLiteral("Gr\u00FC\u00DFe \u20AC 5"), QStringLiteral("Gr\u00FC\u00DFe \u20AC 5")},
    };
    return cases;
}

// The name a printed one stands for: each escape read back.
QString readBack(const QString &printed) {
    QString text;
    for (qsizetype at = 0; at < printed.size(); ++at) {
        if (printed[at] != u'\\' || at + 1 == printed.size()) {
            text += printed[at];
            continue;
        }
        const QChar kind = printed[++at];
        if (kind == u'n')
            text += u'\n';
        else if (kind == u'r')
            text += u'\r';
        else if (kind == u't')
            text += u'\t';
        else if (kind == u'\\')
            text += u'\\';
        else if (kind == u'x' || kind == u'u') {
            const int digits = kind == u'x' ? 2 : 4;
            text += QChar(char16_t(printed.mid(at + 1, digits).toUInt(nullptr, 16)));
            at += digits;
        } else {
            text += u'\\';
            text += kind;
        }
    }
    return text;
}

}  // namespace

TEST(ScheduleLinesTool, EveryTaskIsOneLineWhateverItsNameHolds) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("names.kvt"));
    {
        CSqlStorage storage(nullptr);
        storage.Open(QString());
        int row = 2;
        for (const NameCase &c : nameCases()) {
            CSqlQueryPtr insert = storage.GetQuery(QStringLiteral(
                "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                "VALUES (:id, 1, :number, :name, 'false', 'false');"));
            insert->bindValue(QStringLiteral(":id"), row);
            insert->bindValue(QStringLiteral(":number"), row - 1);
            insert->bindValue(QStringLiteral(":name"), c.stored);
            insert->execute();
            ++row;
        }
        storage.Save(path);
    }

    const ToolRun run = runTool({QStringLiteral("schedule"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Lines as any reader of text splits them.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|[\n\r\x0b\x0c\x1c\x1d\x1e\u0085\u2028\u2029]"));
    QStringList lines = run.out.split(lineEnd);
    ASSERT_TRUE(!lines.isEmpty() && lines.last().isEmpty()) << "the output ends with a line break";
    lines.removeLast();
    ASSERT_EQ(lines.size(), qsizetype(nameCases().size()) + 2) << "a heading, the project's row and a line per task:\n"
                                                               << run.out.toStdString();
    for (std::size_t i = 0; i < nameCases().size(); ++i) {
        const NameCase &c = nameCases()[i];
        SCOPED_TRACE(c.printed.toStdString());
        const QStringList fields = lines[qsizetype(i) + 2].split(u'\t');
        ASSERT_EQ(fields.size(), 13) << lines[qsizetype(i) + 2].toStdString();
        EXPECT_EQ(fields[0], QString::number(i + 1));
        EXPECT_EQ(fields[2].toStdString(), c.printed.toStdString());
        EXPECT_EQ(readBack(fields[2]), c.stored);
    }

    // dump prints the stored names with the same escapes.
    const ToolRun dumped = runTool({QStringLiteral("dump"), path});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
    for (const NameCase &c : nameCases())
        EXPECT_TRUE(dumped.out.contains(u'\'' + c.printed + u'\'')) << c.printed.toStdString();
}
