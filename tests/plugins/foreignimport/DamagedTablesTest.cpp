// Damaged variants of real binary project files: the record streams of the task, resource and
// assignment tables cut to nothing, to half and one byte short, their value streams cut to half,
// and the item counts of their indexes raised. Each variant is refused with words that name what
// could not be read and what to do, or opens with every record of the whole file, or says in its
// import report how many records of which table it could not read.

#include "CompoundRewrite.h"
#include "ProjectFileWriter.h"
#include "RefusalWords.h"

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Tasks.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvt::test;

namespace {

// The records a project holds: tasks other than blank rows and the project's own row,
// resources other than blank rows, and assignments.
struct TableCounts {
    int tasks = 0, resources = 0, assignments = 0;
};

TableCounts tableCounts(FPM::CProject &project) {
    TableCounts counts;
    for (FPM::CTask *task : project.GetTasks()->GetVector()) {
        if (task->IsEmptyRow() || task->GetUID() == 0)
            continue;
        ++counts.tasks;
        counts.assignments += int(task->GetAssignments()->GetCount());
    }
    for (FPM::CResource *resource : project.GetResources()->GetVector())
        if (!resource->IsEmptyRow())
            ++counts.resources;
    return counts;
}

enum class StreamDamage { CutToNothing, CutToHalf, OneByteShort, CountRaised };

struct DamagedVariant {
    const char *table;   // "TBkndTask"
    const char *stream;  // "FixedData"
    StreamDamage damage;
};

// Every variant of the table: each record stream cut three ways, each index's count raised and
// each value stream cut to half.
std::vector<DamagedVariant> damagedVariants() {
    std::vector<DamagedVariant> all;
    for (const char *table : {"TBkndTask", "TBkndRsc", "TBkndAssn"}) {
        for (StreamDamage damage : {StreamDamage::CutToNothing, StreamDamage::CutToHalf, StreamDamage::OneByteShort})
            all.push_back({table, "FixedData", damage});
        all.push_back({table, "FixedMeta", StreamDamage::CountRaised});
        all.push_back({table, "VarMeta", StreamDamage::CountRaised});
        all.push_back({table, "Var2Data", StreamDamage::CutToHalf});
    }
    return all;
}

void applyDamage(QByteArray &content, StreamDamage how) {
    switch (how) {
    case StreamDamage::CutToNothing:
        content.clear();
        break;
    case StreamDamage::CutToHalf:
        content.truncate(content.size() / 2);
        break;
    case StreamDamage::OneByteShort:
        content.chop(1);
        break;
    case StreamDamage::CountRaised:
        // Both index streams keep their item count in the third 32-bit word.
        if (content.size() >= 12)
            qToLittleEndian<qint32>(qFromLittleEndian<qint32>(content.constData() + 8) + 1, content.data() + 8);
        break;
    }
}

// The words of the report that name a table's records.
std::wstring recordsOfTable(const std::string &table) {
    if (table == "TBkndTask")
        return L"task records";
    if (table == "TBkndRsc")
        return L"resource records";
    return L"assignment records";
}

bool reportNamesRecords(FPM::CApplication &application, const std::wstring &records) {
    for (const std::wstring &sentence : application.GetImportReport().Notes())
        if (sentence.find(records) != std::wstring::npos)
            return true;
    return false;
}

}  // namespace

TEST(DamagedTables, EachVariantIsRefusedOrOpensWholeOrReportsWhatItLeftOut) {
    const QString data = testDataDir();
    const QString folder = data + QStringLiteral("/mpp-more/misc");
    if (data.isEmpty() || !QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = dir.filePath(QStringLiteral("damaged.mpp"));
    for (const QString &name : {QStringLiteral("/mpp-more/misc/mpp9resource.mpp"), QStringLiteral("/mpp-more/misc/mpp12resource.mpp"),
                                QStringLiteral("/mpp-new/from2010/mpp9resource-from14.mpp"),
                                QStringLiteral("/mpp-new/from2010/mpp12resource-from14.mpp")}) {
        const QString path = data + name;
        if (!QFileInfo::exists(path))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QByteArray original = readFile(path);
        const QString storage = name.contains(QStringLiteral("mpp12")) ? QStringLiteral("   112") : QStringLiteral("   19");
        FPM::CApplication whole;
        ASSERT_TRUE(whole.FileOpen(path.toStdWString())) << QString::fromStdWString(whole.GetOpenError()).toStdString();
        const TableCounts expected = tableCounts(*whole.GetActiveProject());
        ASSERT_GT(expected.tasks, 0);
        ASSERT_GT(expected.resources, 0);
        ASSERT_GT(expected.assignments, 0);

        for (const DamagedVariant &variant : damagedVariants()) {
            const QString target = storage + QLatin1Char('/') + QLatin1String(variant.table) + QLatin1Char('/') +
                                   QLatin1String(variant.stream);
            const std::string what = target.toStdString() + " damage " + std::to_string(int(variant.damage));
            SCOPED_TRACE(what);
            bool found = false;
            const QByteArray bytes = rewriteCompound(original, [&](const QString &streamPath, QByteArray &content) {
                if (streamPath != target)
                    return;
                found = true;
                applyDamage(content, variant.damage);
            });
            ASSERT_FALSE(bytes.isEmpty());
            ASSERT_TRUE(found);
            QFile file(damaged);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();

            FPM::CApplication application;
            if (!application.FileOpen(damaged.toStdWString())) {
                // A refusal says in words what could not be read and what to do, the reader's
                // position below.
                const QString reason = QString::fromStdWString(application.GetOpenError());
                EXPECT_TRUE(reason.contains(QStringLiteral("cannot be"))) << reason.toStdString();
                EXPECT_TRUE(reason.contains(QStringLiteral("project XML file"))) << reason.toStdString();
                EXPECT_TRUE(reason.contains(QStringLiteral("Details:"))) << reason.toStdString();
                EXPECT_TRUE(reason.contains(QLatin1String(variant.table))) << reason.toStdString();
                continue;
            }
            const TableCounts read = tableCounts(*application.GetActiveProject());
            if (read.tasks < expected.tasks)
                EXPECT_TRUE(reportNamesRecords(application, L"task records")) << read.tasks << " of " << expected.tasks << " tasks";
            if (read.resources < expected.resources)
                EXPECT_TRUE(reportNamesRecords(application, L"resource records"))
                    << read.resources << " of " << expected.resources << " resources";
            // Assignments of tasks or resources that were not read go with them; those of a whole
            // task and resource table are the assignment table's to report.
            if (read.assignments < expected.assignments && read.tasks == expected.tasks &&
                read.resources == expected.resources)
                EXPECT_TRUE(reportNamesRecords(application, recordsOfTable(variant.table)))
                    << read.assignments << " of " << expected.assignments << " assignments";
        }
    }
}

// A task table none of whose records can be read refuses the file with the sentence that says how
// many records there were, instead of opening the project without its tasks.
TEST(DamagedTables, ATaskTableWithNoRecordReadRefusesTheFileInWords) {
    const QString data = testDataDir();
    const QString path = data + QStringLiteral("/mpp-more/misc/mpp9resource.mpp");
    if (data.isEmpty() || !QFileInfo::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    const QByteArray bytes = rewriteCompound(readFile(path), [](const QString &streamPath, QByteArray &content) {
        if (streamPath == QLatin1String("   19/TBkndTask/FixedData"))
            content.clear();
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = dir.filePath(QStringLiteral("no-tasks.mpp"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    FPM::CApplication application;
    ASSERT_FALSE(application.FileOpen(damaged.toStdWString()));
    const QString reason = QString::fromStdWString(application.GetOpenError());
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The file cannot be opened: its tasks cannot be read."))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("Details: table \"TBkndTask\""))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("4 of 4 task records could not be read: the file ends before them")))
        << reason.toStdString();
}

// A task record stream that ends 1 to 7 bytes before the end of its last record: the file ends
// early, and the report says so, which stream and how many bytes short, instead of calling the
// record layout unknown. The other tasks are read; a file of one task is refused with the same
// sentence.
TEST(DamagedTables, ATaskRecordStreamEndingEarlySaysTheFileEndsEarly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.mpp"));
    for (int cut = 1; cut <= 7; ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(writeFile(path, wholeProjectFile(4, cut)));
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen(path.toStdWString())) << QString::fromStdWString(application.GetOpenError()).toStdString();
        EXPECT_EQ(tableCounts(*application.GetActiveProject()).tasks, 3);
        QStringList notes;
        for (const std::wstring &sentence : application.GetImportReport().Notes())
            notes << QString::fromStdWString(sentence);
        const QString expected = QStringLiteral("1 of 5 task records could not be read: the file ends early, %1 short of "
                                                "the end of the last of them (stream \"TBkndTask/FixedData\")")
                                     .arg(cut == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(cut));
        EXPECT_TRUE(notes.contains(expected)) << notes.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(notes.join(QLatin1Char('\n')).contains(QLatin1String("layout"))) << notes.join(QLatin1Char('\n')).toStdString();

        ASSERT_TRUE(writeFile(path, wholeProjectFile(1, cut)));
        FPM::CApplication single;
        ASSERT_FALSE(single.FileOpen(path.toStdWString()));
        const QString reason = QString::fromStdWString(single.GetOpenError());
        EXPECT_TRUE(reason.contains(QStringLiteral("1 of 2 task records could not be read: the file ends early, %1 short")
                                        .arg(cut == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(cut))))
            << reason.toStdString();
        EXPECT_EQ(internalTextInWords(reason), QString()) << reason.toStdString();
    }
}
