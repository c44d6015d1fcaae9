/*
 * Checks a project's baselines, which are snapshots of every task's start, finish, work and cost,
 * from creation to their binary form and back. The fixture fills a project with tasks whose values
 * follow from their IDs, and the tests then create, select and delete baselines while counting
 * signals. A saved blob is an index word for the current baseline, then each record preceded by
 * its length; several tests build such bytes by hand. Loading works record by record, so the
 * baselines before a damaged record survive.
 */
#include "Fakes.h"

#include "model/BaseLine.h"
#include "model/Project.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A task with the four values a baseline takes.
class CSnapshotTask : public CFakeTask {
public:
    CSnapshotTask(CObjectsContainer<ITask> *container, int id, QDateTime start, QDateTime finish,
                  std::int64_t work, double cost)
        : CFakeTask(container, id, id - 1), m_start(std::move(start)), m_finish(std::move(finish)),
          m_work(work), m_cost(cost) {}
    const QDateTime &GetStart() const override { return m_start; }
    const QDateTime &GetFinish() const override { return m_finish; }
    const Duration &GetWork() override { return m_work; }
    double GetCostWithChildren() override { return m_cost; }

private:
    // The values are stored as members because the getters return references to them.
    QDateTime m_start, m_finish;
    Duration m_work;
    double m_cost;
};

// UTC keeps the seconds written into the records independent of the time zone of the machine
// running the tests.
QDateTime at(int day, int hour) { return QDateTime(QDate(2024, 3, day), QTime(hour, 0), Qt::UTC); }

// Counts the two baseline signals of a project.
struct SignalCounts {
    // The lambdas capture this and are never disconnected, so the counter must stay where it is
    // and the project must emit neither signal after it is gone.
    explicit SignalCounts(CProject &project) {
        QObject::connect(&project, &CProject::CurrentBaseLineChanged, [this] { ++current; });
        QObject::connect(&project, &CProject::BaseLinesChanged, [this] { ++changed; });
    }
    int current = 0;
    int changed = 0;
};

class BaseLineTest : public ::testing::Test {
protected:
    // Task 2, for example, runs from March 2 08:00 to March 3 17:00 with 7200 of work and a cost
    // of 21.0.
    void SetUp() override {
        for (int id = 1; id <= 3; ++id)
            addTask(project, id);
    }
    static void addTask(CProject &target, int id) {
        target.tasks().add(new CSnapshotTask(&target.tasks(), id, at(id, 8), at(id + 1, 17), 3600 * id, 10.5 * id));
    }
    // The first call, without a buffer, returns the size needed and the second one fills it.
    // EXPECT is used because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    static QByteArray save(CProject &source) {
        QByteArray blob(source.SaveBaseLines(nullptr, 0), '\0');
        EXPECT_EQ(source.SaveBaseLines(blob.data(), int(blob.size())), blob.size());
        return blob;
    }

    CProject project{nullptr};
};

}  // namespace

TEST_F(BaseLineTest, RecordSizeFollowsNameCommentsAndEntries) {
    project.CreateBaseLine(QStringLiteral("B1"), QString());
    const CBaseLine *baseLine = project.GetCurrentBaseLine();
    ASSERT_NE(baseLine, nullptr);
    // 16 bytes of header, 4 for the two UTF-16 characters of the name and 3 entries of 40 bytes:
    // 140. The index word and the record length add 4 bytes each in the saved blob.
    EXPECT_EQ(baseLine->GetBlobSize(), 140);
    EXPECT_EQ(save(project).size(), 4 + 4 + 140);

    // A buffer one byte short is refused and left untouched.
    QByteArray shortBuffer(4 + 4 + 140 - 1, 'x');
    EXPECT_EQ(project.SaveBaseLines(shortBuffer.data(), int(shortBuffer.size())), 0);
    EXPECT_EQ(shortBuffer, QByteArray(shortBuffer.size(), 'x'));
}

TEST_F(BaseLineTest, RecordBytesFollowTheLayout) {
    CBaseLine baseLine;
    baseLine.SetName(QStringLiteral("Ab"));
    baseLine.SetDate(QDateTime::fromSecsSinceEpoch(1000));
    baseLine.SetEntry({7, at(1, 8), at(2, 17), Duration(3600), 2.5});
    // The filler is not zero, so the zero words checked below must really have been written.
    QByteArray record(baseLine.GetBlobSize(), '\xee');
    baseLine.WriteBlob(record.data(), int(record.size()));
    const char *r = record.constData();
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(r), 1000u);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 4), 0);
    // Text lengths count bytes, not characters: "Ab" takes 4. The length of the comments follows,
    // then the text itself.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 8), 4);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 12), 0);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(r + 16), u'A');
    // The first entry starts at 16 + 4 = 20, right after the text, and takes 40 bytes, up to the
    // record's end at 60.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 20), 7);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 24), 0);
    EXPECT_EQ(qFromLittleEndian<std::int64_t>(r + 28), at(1, 8).toSecsSinceEpoch());
    EXPECT_EQ(qFromLittleEndian<std::int64_t>(r + 36), at(2, 17).toSecsSinceEpoch());
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 44), 3600);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(r + 48), 0);
    double cost;
    // Copied instead of read through a cast, because offset 52 need not be aligned for a double.
    std::memcpy(&cost, r + 52, 8);
    EXPECT_EQ(cost, 2.5);
}

TEST_F(BaseLineTest, ProjectWithoutBaselinesSavesTheIndexWordAlone) {
    const QByteArray blob = save(project);
    EXPECT_EQ(blob.size(), 4);
    // -1 as the index means that no baseline is current.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(blob.constData()), -1);
    CProject fresh(nullptr);
    EXPECT_EQ(fresh.LoadBaseLines(blob.constData(), int(blob.size())), 4);
    EXPECT_TRUE(fresh.GetBaseLines().empty());
    EXPECT_EQ(fresh.GetCurrentBaseLine(), nullptr);
    EXPECT_TRUE(fresh.GetBaseLinesError().isEmpty());
}

TEST_F(BaseLineTest, SaveAndLoadKeepEveryBaseline) {
    project.CreateBaseLine(QStringLiteral("Первый план"), QStringLiteral("基线 — comments ✓"));
    // Added between the two snapshots, so the first baseline has three entries and the second
    // four.
    addTask(project, 4);
    project.CreateBaseLine(QStringLiteral("Second"), QString());
    // The record keeps whole seconds, so the half second is lost on saving and the dates are
    // compared in seconds below.
    project.GetBaseLines()[1]->SetDate(QDateTime(QDate(2010, 3, 5), QTime(14, 7, 9, 500)));
    // Creating a baseline makes it current, so the first is selected here to show that the saved
    // index is used and not simply the last one.
    project.SetCurrentBaseLine(0);
    const QByteArray blob = save(project);

    CProject fresh(nullptr);
    SignalCounts counts(fresh);
    EXPECT_EQ(fresh.LoadBaseLines(blob.constData(), int(blob.size())), blob.size());
    // Loading both baselines announces the current one once and does not send the signal for a
    // changed list.
    EXPECT_EQ(counts.current, 1);
    EXPECT_EQ(counts.changed, 0);
    EXPECT_TRUE(fresh.GetBaseLinesError().isEmpty());
    ASSERT_EQ(fresh.GetBaseLines().size(), 2u);
    EXPECT_EQ(fresh.GetCurrentBaseLine(), fresh.GetBaseLines()[0]);
    for (std::size_t i = 0; i < 2; ++i) {
        const CBaseLine *saved = project.GetBaseLines()[i];
        const CBaseLine *loaded = fresh.GetBaseLines()[i];
        EXPECT_EQ(loaded->GetName(), saved->GetName());
        EXPECT_EQ(loaded->GetComments(), saved->GetComments());
        EXPECT_EQ(loaded->GetDate().toSecsSinceEpoch(), saved->GetDate().toSecsSinceEpoch());
        EXPECT_EQ(loaded->Entries().size(), saved->Entries().size());
        // Task 4 is missing from the first baseline, so this also compares what both sides answer
        // for an absent task.
        for (int id = 1; id <= 4; ++id) {
            const DBOID task(id);
            EXPECT_EQ(loaded->Contains(task), saved->Contains(task));
            EXPECT_EQ(loaded->GetStart(task), saved->GetStart(task));
            EXPECT_EQ(loaded->GetFinish(task), saved->GetFinish(task));
            EXPECT_EQ(loaded->GetWork(task), saved->GetWork(task));
            EXPECT_EQ(loaded->GetCost(task), saved->GetCost(task));
        }
    }
    // Loading appends to what the project holds.
    fresh.LoadBaseLines(blob.constData(), int(blob.size()));
    EXPECT_EQ(fresh.GetBaseLines().size(), 4u);
}

TEST_F(BaseLineTest, SnapshotTakesEveryTaskAndLaterTasksHaveNoEntry) {
    project.CreateBaseLine(QStringLiteral("B"), QString());
    addTask(project, 9);
    const CBaseLine *baseLine = project.GetCurrentBaseLine();
    EXPECT_EQ(baseLine->GetStart(DBOID(2)), at(2, 8));
    EXPECT_EQ(baseLine->GetStart(DBOID(2)).timeSpec(), Qt::UTC);
    EXPECT_EQ(baseLine->GetFinish(DBOID(2)), at(3, 17));
    EXPECT_EQ(baseLine->GetWork(DBOID(2)), Duration(7200));
    EXPECT_EQ(baseLine->GetCost(DBOID(2)), 21.0);
    // Two lookups hold their own values at once.
    EXPECT_LT(baseLine->GetStart(DBOID(1)), baseLine->GetStart(DBOID(3)));
    // A task added after the snapshot gets null dates and -1 for work and cost, which a real value
    // of zero cannot be confused with.
    EXPECT_FALSE(baseLine->Contains(DBOID(9)));
    EXPECT_TRUE(baseLine->GetStart(DBOID(9)).isNull());
    EXPECT_TRUE(baseLine->GetFinish(DBOID(9)).isNull());
    EXPECT_EQ(baseLine->GetWork(DBOID(9)), Duration(-1));
    EXPECT_EQ(baseLine->GetCost(DBOID(9)), -1.0);
}

TEST_F(BaseLineTest, CurrentIndexFollowsCreateSelectAndDelete) {
    SignalCounts counts(project);
    project.CreateBaseLine(QStringLiteral("A"), QString());
    project.CreateBaseLine(QStringLiteral("B"), QString());
    EXPECT_EQ(project.GetCurrentBaseLine()->GetName(), QStringLiteral("B"));
    // Each creation sends both signals once, since the new baseline also becomes the current one.
    EXPECT_EQ(counts.current, 2);
    EXPECT_EQ(counts.changed, 2);

    project.SetCurrentBaseLine(2);  // one past the end: nothing happens
    project.SetCurrentBaseLine(-1);
    EXPECT_EQ(project.GetCurrentBaseLine()->GetName(), QStringLiteral("B"));
    EXPECT_EQ(counts.current, 2);

    project.DeleteBaseLine(1);  // the current one: the one before it becomes current
    EXPECT_EQ(project.GetCurrentBaseLine()->GetName(), QStringLiteral("A"));
    EXPECT_EQ(counts.current, 3);
    EXPECT_EQ(counts.changed, 3);

    project.CreateBaseLine(QStringLiteral("C"), QString());
    project.DeleteBaseLine(0);  // before the current one: C stays current, now at 0, no signal
    EXPECT_EQ(project.GetCurrentBaseLine()->GetName(), QStringLiteral("C"));
    EXPECT_EQ(counts.current, 4);
    EXPECT_EQ(counts.changed, 5);

    project.DeleteBaseLine(0);
    EXPECT_EQ(project.GetCurrentBaseLine(), nullptr);
    // With the last baseline gone the index is back to -1, and it is saved as such.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(save(project).constData()), -1);
}

TEST_F(BaseLineTest, DeletingAfterTheCurrentKeepsIt) {
    for (const char *name : {"A", "B", "C"})
        project.CreateBaseLine(QString::fromLatin1(name), QString());
    project.SetCurrentBaseLine(1);
    project.DeleteBaseLine(2);
    EXPECT_EQ(project.GetCurrentBaseLine()->GetName(), QStringLiteral("B"));
    project.DeleteBaseLine(0);  // current at index 0 deleted later: the new first is current
    // A is gone by now and B has moved to index 0, so this removes the last baseline.
    project.DeleteBaseLine(0);
    EXPECT_EQ(project.GetCurrentBaseLine(), nullptr);
}

namespace {

QByteArray le32(std::int32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A blob with one sound record named "ok" and no entries, followed by extra bytes.
QByteArray soundThen(const QByteArray &tail) {
    // The explicit size is needed because the text contains zero bytes; without it the array would
    // end after the "o". The four words before it are date, zero, name length and comments length.
    QByteArray record = le32(0) + le32(0) + le32(4) + le32(0) + QByteArray("o\0k\0", 4);
    return le32(0) + le32(int(record.size())) + record + tail;
}

}  // namespace

// Each case puts a fault after a sound record, except the first, which is too short even for the
// index word. Loading must report an error and still keep what came before.
TEST_F(BaseLineTest, DamagedBlobsKeepWhatWasReadAndSayWhy) {
    struct Case {
        const char *what;
        QByteArray blob;
        std::size_t baseLines;  // baselines read
    };
    const QByteArray header = le32(0) + le32(0);  // date, zero
    // The wrapping case matters because 0x7ffffff0 twice adds up to -32 in 32 bits, which would
    // pass a plain check against the record size. In the last case the header is sound and 39
    // bytes are one short of an entry, so the baseline itself still counts and two are read.
    const Case cases[] = {
        {"shorter than the index word", QByteArray("\1\0", 2), 0},
        {"record length cut off", soundThen(QByteArray("\1\0", 2)), 1},
        {"record length past the end", soundThen(le32(1000) + QByteArray(20, '\0')), 1},
        {"negative record length", soundThen(le32(-8)), 1},
        {"record shorter than its header", soundThen(le32(8) + QByteArray(8, '\0')), 1},
        {"name past the record", soundThen(le32(16) + header + le32(100) + le32(0)), 1},
        {"negative comments length", soundThen(le32(16) + header + le32(0) + le32(-2)), 1},
        {"lengths that wrap in 32 bits",
         soundThen(le32(16) + header + le32(0x7ffffff0) + le32(0x7ffffff0)), 1},
        {"entries not whole records", soundThen(le32(16 + 39) + header + le32(0) + le32(0) + QByteArray(39, '\0')), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CProject fresh(nullptr);
        const int consumed = fresh.LoadBaseLines(c.blob.constData(), int(c.blob.size()));
        // Even with a false length the loader must not claim more bytes than it was given.
        EXPECT_LE(consumed, c.blob.size());
        EXPECT_EQ(fresh.GetBaseLines().size(), c.baseLines);
        EXPECT_FALSE(fresh.GetBaseLinesError().isEmpty());
        if (!fresh.GetBaseLines().empty()) {
            EXPECT_EQ(fresh.GetBaseLines()[0]->GetName(), QStringLiteral("ok"));
        }
    }
}

TEST_F(BaseLineTest, ALaterEntryOfATaskReplacesTheEarlierOne) {
    // Two entries of 40 bytes, both for task 5. Work sits 24 bytes into an entry, so the values 10
    // and 20 go to offsets 24 and 64.
    QByteArray entries(80, '\0');
    qToLittleEndian<std::int32_t>(5, entries.data());
    qToLittleEndian<std::int32_t>(10, entries.data() + 24);
    qToLittleEndian<std::int32_t>(5, entries.data() + 40);
    qToLittleEndian<std::int32_t>(20, entries.data() + 64);
    CBaseLine baseLine;
    const QDateTime taken = baseLine.GetDate();
    EXPECT_EQ(baseLine.SetData(entries.constData(), 80, QStringLiteral("n"), QStringLiteral("c"), QDateTime()), 80);
    EXPECT_EQ(baseLine.GetWork(DBOID(5)), Duration(20));
    EXPECT_EQ(baseLine.GetDate(), taken);  // an invalid date keeps the baseline's own
    // 79 bytes are not a whole number of entries, so the call returns 0 and changes nothing: the
    // name stays "n".
    EXPECT_EQ(baseLine.SetData(entries.constData(), 79, QStringLiteral("x"), QString(), QDateTime()), 0);
    EXPECT_EQ(baseLine.GetName(), QStringLiteral("n"));
}
