// Real binary project files damaged at run time in one stream: each variant read as the window
// reads it (the converter in this process, its report lines) and by kvt-tool as a process (the
// same lines as warnings). The files come from the shared test data; without them the tests skip.

#include "CompoundRewrite.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "plugins/vantor/MppXmlConverter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

// What the window's import and kvt-tool make of a file: the report lines or the refusal, and the
// tasks as "ID name" in the order of the project XML.
struct MppReading {
    QStringList lines;
    QString refusal;
    QStringList tasks;
};

QStringList mppTasksOf(const QString &xml) {
    QStringList tasks;
    static const QRegularExpression task(QStringLiteral("<Task>.*?<ID>(\\d+)</ID>.*?(?:<Name>([^<]*)</Name>|</Task>)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = task.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(2).isEmpty() && match.captured(1) != QLatin1String("0"))
            tasks << match.captured(1) + QLatin1Char(' ') + match.captured(2);
    }
    return tasks;
}

MppReading convertInProcess(const QString &path) {
    MppReading reading;
    try {
        MppXmlConverter converter(path.toStdWString(), nullptr);
        const CPluginString xml = converter.convert();
        for (const std::string &line : converter.warnings())
            reading.lines << QString::fromStdString(line);
        reading.tasks = mppTasksOf(QString::fromUtf8(xml.c_str(), qsizetype(xml.length())));
    } catch (const std::exception &error) {
        reading.refusal = QString::fromUtf8(error.what());
    }
    return reading;
}

MppReading convertByTool(const QString &path) {
    const ToolRun run = runTool({QStringLiteral("mpp2xml"), path});
    MppReading reading;
    reading.lines = run.warnings();
    if (run.exitCode != 0)
        reading.refusal = run.err;
    else
        reading.tasks = mppTasksOf(run.out);
    return reading;
}

// A copy of the file with one stream edited, written beside the others in dir.
QString damagedCopy(const QString &path, const QString &stream, const std::function<void(QByteArray &)> &edit,
                    const kvt::test::TempDir &dir, const QString &name) {
    bool seen = false;
    const QByteArray bytes =
        kvt::test::rewriteCompound(kvt::test::readFile(path), [&](const QString &streamPath, QByteArray &content) {
            if (streamPath == stream) {
                seen = true;
                edit(content);
            }
        });
    EXPECT_TRUE(seen) << stream.toStdString();
    EXPECT_FALSE(bytes.isEmpty());
    const QString copy = dir.file(name);
    EXPECT_TRUE(kvt::test::writeFile(copy, bytes));
    return copy;
}

QString testFolder(const QString &folder) {
    const QString data = kvt::test::testDataDir();
    return data.isEmpty() ? QString() : data + QLatin1Char('/') + folder;
}

}  // namespace

// The format-12 files of the 2010 writer keep their task records in one of two layouts: the
// shorter one (files saved again from a later format) and the full one of 264-byte records. Their
// task record stream cut by 1 to 7 bytes ends inside its last record, which is not read: the report
// (or the refusal of a file with no other task) says that the file ends early, by how many bytes and
// in which stream, never that the record layout is unknown; the other tasks are read. In a full-layout
// file of no task the last record is the project's own row: the file opens without it and says so.
TEST(DamagedProjectFiles, ACutTaskStreamOfThe2010WriterSaysTheFileEndsEarly) {
    const struct {
        const char *layout;
        QString folder;  // searched with its subfolders
        QString files;
        qsizetype count;
        QList<int> byTool;  // the cuts also read by kvt-tool as a process (all are read in this one)
    } layouts[] = {
        {"shorter layout", QStringLiteral("mpp-new/from2010"), QStringLiteral("mpp12*.mpp"), 7, {1, 2, 3, 4, 5, 6, 7}},
        {"full layout", QStringLiteral("mpp-more"), QStringLiteral("*-project2010-mpp12.mpp"), 13, {1, 4, 7}},
    };
    for (const auto &layout : layouts)
        if (const QString folder = testFolder(layout.folder); folder.isEmpty() || !QFileInfo(folder).isDir())
            GTEST_SKIP() << kvt::test::testDataSkipReason(folder);
    kvt::test::TempDir dir;
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.layout);
        const QString folder = testFolder(layout.folder);
        QStringList files;
        for (QDirIterator it(folder, {layout.files}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        files.sort();
        ASSERT_GE(files.size(), layout.count);
        for (const QString &file : files) {
            const MppReading whole = convertInProcess(file);
            ASSERT_EQ(whole.refusal, QString()) << file.toStdString();
            for (int cut = 1; cut <= 7; ++cut) {
                SCOPED_TRACE(QStringLiteral("%1 cut by %2").arg(QFileInfo(file).fileName()).arg(cut).toStdString());
                const QString path = damagedCopy(file, QStringLiteral("   112/TBkndTask/FixedData"),
                                                 [cut](QByteArray &content) { content.chop(cut); }, dir,
                                                 QStringLiteral("cut%1.mpp").arg(cut));
                const QString sentence = QStringLiteral("could not be read: the file ends early, %1 short of the end of "
                                                        "the last of them (stream \"TBkndTask/FixedData\")")
                                             .arg(cut == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(cut));
                std::vector<std::pair<const char *, MppReading>> readings{{"in this process", convertInProcess(path)}};
                if (layout.byTool.contains(cut))
                    readings.emplace_back("by kvt-tool", convertByTool(path));
                for (const auto &[how, reading] : readings) {
                    SCOPED_TRACE(how);
                    const QString said = reading.refusal + reading.lines.join(QLatin1Char('\n'));
                    EXPECT_TRUE(said.contains(sentence)) << said.toStdString();
                    EXPECT_FALSE(said.contains(QLatin1String("layout"))) << said.toStdString();
                    // The cut record is the last task's, or the project's own row in a file of no task.
                    if (reading.refusal.isEmpty()) {
                        EXPECT_EQ(reading.tasks.size(), std::max<qsizetype>(whole.tasks.size() - 1, 0));
                        for (const QString &task : reading.tasks)
                            EXPECT_TRUE(whole.tasks.contains(task)) << task.toStdString();
                    } else {
                        EXPECT_EQ(whole.tasks.size(), 1) << reading.refusal.toStdString();
                    }
                }
            }
        }
    }
}

// A format-12 file whose writer deleted rows numbers its tasks by the rows' order, which the second
// fixed task table gives. When that table is cut or claims more records than it holds, it places
// no task for sure: the tasks keep the IDs stored with them, and the report says why.
TEST(DamagedProjectFiles, ADamagedTableOfTheRowsOrderKeepsTheStoredIdsAndSaysWhy) {
    const QString file = testFolder(QStringLiteral("mpp-peer/task-deletion2-project2007-mpp12.mpp"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        GTEST_SKIP() << kvt::test::testDataSkipReason(file);
    const QString why = QStringLiteral("The tasks keep the IDs stored with them: the file's table of the rows' order (stream "
                                       "\"TBkndTask/Fixed2Data\") is damaged or does not place every task, so where rows "
                                       "were deleted or left blank the IDs may differ from those the file's writer shows.");
    const QString blank = QStringLiteral("Row 4 of the file is blank");
    const QStringList byOrder{QStringLiteral("1 T1"), QStringLiteral("2 T2"), QStringLiteral("3 T4"), QStringLiteral("5 T5")};
    const QStringList stored{QStringLiteral("2 T1"), QStringLiteral("4 T2"), QStringLiteral("6 T4"), QStringLiteral("9 T5")};
    const auto raiseCount = [](int by) {
        return [by](QByteArray &meta) {
            const qint32 count = qFromLittleEndian<qint32>(meta.constData() + 8) + by;
            qToLittleEndian(count, meta.data() + 8);
        };
    };
    const struct {
        const char *what;
        QString stream;
        std::function<void(QByteArray &)> edit;
        QStringList tasks;
        bool said;  // the report says why the IDs are the stored ones
    } cases[] = {
        {"as saved", QStringLiteral("   112/TBkndTask/Fixed2Data"), [](QByteArray &) {}, byOrder, false},
        {"the order's last two records cut", QStringLiteral("   112/TBkndTask/Fixed2Data"), [](QByteArray &data) { data.chop(100); },
         stored, true},
        {"the order's records cut to half", QStringLiteral("   112/TBkndTask/Fixed2Data"),
         [](QByteArray &data) { data.truncate(data.size() / 2); }, stored, true},
        {"the order's count raised by one", QStringLiteral("   112/TBkndTask/Fixed2Meta"), raiseCount(1), stored, true},
        {"the order's count raised by five", QStringLiteral("   112/TBkndTask/Fixed2Meta"), raiseCount(5), stored, true},
    };
    kvt::test::TempDir dir;
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = damagedCopy(file, c.stream, c.edit, dir, QStringLiteral("variant%1.mpp").arg(++index));
        for (const auto &[how, reading] : {std::pair("in this process", convertInProcess(path)),
                                           std::pair("by kvt-tool", convertByTool(path))}) {
            SCOPED_TRACE(how);
            ASSERT_EQ(reading.refusal, QString());
            EXPECT_EQ(reading.tasks, c.tasks);
            EXPECT_EQ(reading.lines.contains(why), c.said) << reading.lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(reading.lines.filter(blank).size(), c.said ? 0 : 1) << reading.lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}
