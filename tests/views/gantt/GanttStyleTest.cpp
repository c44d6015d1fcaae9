// Bar styles, the chart style and their stored records. The records are checked against an
// independent reader of the documented layout, and damaged records must leave the defaults.

#include "views/framework/ViewStream.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttChartRenderInfo.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

// --- an independent reader of the documented records ----------------------------------------

struct RenderPart {
    QColor color, secondColor, penColor;
    qint32 style = 0, spread = 0, penStyle = 0, cap = 0, join = 0;
    double width = 0;
};

struct StyleRecord {
    RenderPart body;
    qint32 labelFields[5] = {};
    QVariant labelFormats[5];
    std::vector<RenderPart> parts;  // start cap, end cap[, progress]
};

RenderPart readPart(QDataStream &in) {
    RenderPart part;
    in >> part.color >> part.secondColor >> part.style >> part.spread >> part.penColor >> part.penStyle >> part.cap >>
        part.join >> part.width;
    return part;
}

StyleRecord readStyle(QDataStream &in, int extraParts) {
    StyleRecord record;
    record.body = readPart(in);
    for (qint32 &field : record.labelFields)
        in >> field;
    for (QVariant &format : record.labelFormats)
        in >> format;
    for (int i = 0; i < extraParts; ++i)
        record.parts.push_back(readPart(in));
    return record;
}

std::vector<StyleRecord> decodeSet(const QByteArray &bytes, bool *complete) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    std::vector<StyleRecord> records;
    records.push_back(readStyle(in, 0));
    records.push_back(readStyle(in, 2));
    for (int i = 0; i < 4; ++i)
        records.push_back(readStyle(in, 3));
    *complete = in.status() == QDataStream::Ok && in.atEnd();
    return records;
}

QByteArray writeSet(const CGanttBarRenderInfo_X16 &set) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    set.write(out);
    return bytes;
}

QByteArray writeChart(const CGanttChartRenderInfo &style) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    style.save(out);
    return bytes;
}

// A unit that answers the four questions of the style selector.
class SelectorUnit : public IBaseGanttSceneUnit {
public:
    SelectorUnit(bool aligned, bool common, bool summary, bool milestone)
        : m_aligned(aligned), m_common(common), m_summary(summary), m_milestone(milestone) {}
    bool HasAlignedAssignments() override { return m_aligned; }
    bool HasCommonCalendarWithResources() override { return m_common; }
    bool IsSummary() const override { return m_summary; }
    bool IsMilestone() const override { return m_milestone; }

    const DBOID &GetID() const override { return INVALID_DBOID; }
    const DBOID &GetParentID() const override { return INVALID_DBOID; }
    ICalendar *GetCalendar() const override { return nullptr; }
    const QDateTime &GetStart() const override { return m_none; }
    const QDateTime &GetFinish() const override { return m_none; }
    Duration GetDuration() const override { return Duration(0); }
    int GetPercentComplete() const override { return 0; }
    int GetNumber() const override { return 0; }
    const QString &GetName() const override { return m_name; }
    const DurationType &GetDurationFormat() const override { return m_format; }
    const QList<ITask *> &GetChildren() const override { return m_children; }
    bool IsCritical() const override { return false; }
    bool IsUnassigned() const override { return false; }
    const DateTimeRanges &GetChunks() const override { return m_chunks; }
    const QDateTime &GetProgressDate() const override { return m_none; }
    const QList<TaskLink *> &GetPredecessors() const override { return m_links; }
    bool SplitTask(const QDateTime &, DurationType) override { return false; }
    void SplitTaskRange(const DateTimeRange &) override {}
    void ResizeTaskChunk(int, const QDateTime &) override {}
    void ResizeTaskProgress(const QDateTime &) override {}
    void AddPredecessors(const std::vector<TaskLink> &) override {}
    void SetStart(const QDateTime &) override {}
    bool SetFinish(const QDateTime &) override { return false; }
    void ShiftTaskChunk(const QDateTime &, const QDateTime &, const QDateTime &, const QDateTime &) override {}
    QString getFieldText(int, const QVariant &) override { return QString(); }

private:
    bool m_aligned, m_common, m_summary, m_milestone;
    QDateTime m_none;
    QString m_name;
    DurationType m_format;
    QList<ITask *> m_children;
    DateTimeRanges m_chunks;
    QList<TaskLink *> m_links;
};

}  // namespace

TEST(GanttBarStyles, SelectorOrderPutsAssignmentTestsFirst) {
    const CGanttBarRenderInfo_X16 set;
    struct Case {
        bool aligned, common, summary, milestone;
        int index;
    };
    const Case cases[] = {
        {false, true, false, true, 4},  // a milestone with unaligned assignments: variant 2
        {false, false, true, false, 5},
        {true, false, true, false, 3},  // a summary without a common calendar: variant 1
        {true, true, true, false, 1},
        {true, true, false, true, 0},
        {true, true, false, false, 2},
    };
    for (const Case &c : cases) {
        SelectorUnit unit(c.aligned, c.common, c.summary, c.milestone);
        EXPECT_EQ(set.selectStyle(&unit), set.style(c.index)) << c.index;
    }
    EXPECT_EQ(set.selectStyle(nullptr), nullptr);
}

TEST(GanttBarStyles, DefaultRecordReadsAsDocumented) {
    const CGanttBarRenderInfo_X16 set;
    bool complete = false;
    const std::vector<StyleRecord> records = decodeSet(writeSet(set), &complete);
    ASSERT_TRUE(complete);
    ASSERT_EQ(records.size(), 6u);
    const StyleRecord &milestone = records[0];
    EXPECT_EQ(milestone.body.style, 15);
    EXPECT_EQ(milestone.body.color, QColor(0, 0, 0));
    EXPECT_EQ(milestone.body.secondColor, QColor(128, 128, 128, 140));
    EXPECT_FALSE(milestone.body.penColor.isValid());
    EXPECT_EQ(milestone.labelFields[1], 22);
    EXPECT_EQ(milestone.labelFormats[1], QVariant(QStringLiteral("ddd MMM d yyyy")));
    EXPECT_EQ(milestone.labelFields[0], 0);
    const StyleRecord &summary = records[1];
    EXPECT_EQ(summary.labelFields[0], 4117);
    EXPECT_EQ(summary.labelFields[1], 4138);
    for (const RenderPart &part : {summary.body, summary.parts[0], summary.parts[1]}) {
        EXPECT_EQ(part.color, QColor(128, 0, 0, 144));
        EXPECT_EQ(part.secondColor, QColor(255, 255, 255));
        EXPECT_EQ(part.spread, 1);
    }
    const StyleRecord &variant0 = records[2];
    EXPECT_EQ(variant0.body.color, QColor(21, 21, 250, 176));
    EXPECT_EQ(variant0.parts[0].secondColor, QColor(0, 255, 0, 241));
    EXPECT_EQ(variant0.parts[2].color, QColor(255, 255, 0));
    EXPECT_EQ(variant0.parts[2].penColor, QColor(0, 0, 255));
    EXPECT_EQ(variant0.body.cap, 16);
    EXPECT_EQ(variant0.body.join, 64);
    EXPECT_EQ(variant0.body.width, 1.0);
    const StyleRecord &variant1 = records[3];
    EXPECT_EQ(variant1.parts[2].style, 1);
    EXPECT_FALSE(variant1.parts[2].color.isValid());
    EXPECT_EQ(variant1.parts[2].penColor, QColor(0, 0, 0));
    EXPECT_EQ(records[4].body.secondColor, QColor(0, 255, 0, 105));
    EXPECT_EQ(records[5].body.secondColor, QColor(255, 0, 255, 105));
}

TEST(GanttBarStyles, ChangedSetRoundTripsAndDecodes) {
    CGanttBarRenderInfo_X16 set;
    set.normal(1)->progressPart()->setColorAndStyle(QColor(1, 2, 3), Qt::Dense3Pattern);
    set.summary()->endPart()->setPenWidth(3.0);
    set.milestone()->setLabelField(CGanttBarRenderInfo_X1::TopLabel, 3);
    const QByteArray bytes = writeSet(set);
    bool complete = false;
    const std::vector<StyleRecord> records = decodeSet(bytes, &complete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(records[3].parts[2].color, QColor(1, 2, 3));
    EXPECT_EQ(records[3].parts[2].style, int(Qt::Dense3Pattern));
    EXPECT_EQ(records[1].parts[1].width, 3.0);
    EXPECT_EQ(records[0].labelFields[3], 3);

    CGanttBarRenderInfo_X16 again;
    QDataStream in(bytes);
    setViewStreamVersion(in);
    EXPECT_TRUE(again.read(in));
    EXPECT_TRUE(again.isEqual(&set));
    EXPECT_EQ(writeSet(again), bytes);
}

TEST(GanttBarStyles, DamagedRecordsKeepTheStylesAsTheyWere) {
    CGanttBarRenderInfo_X16 changed;
    changed.normal(0)->setPenWidth(5.0);
    const QByteArray bytes = writeSet(changed);
    const CGanttBarRenderInfo_X16 defaults;
    for (int length = 0; length < bytes.size(); length += 7) {
        CGanttBarRenderInfo_X16 set;
        QDataStream in(bytes.left(length));
        setViewStreamVersion(in);
        EXPECT_FALSE(set.read(in)) << length;
        EXPECT_TRUE(set.isEqual(&defaults)) << length;
    }
    // A brush style out of range in the last record (the progress part of variant 3): the
    // record ends with the style, spread, pen colour (11 bytes), three qint32 and the width.
    QByteArray damaged = bytes;
    damaged.replace(damaged.size() - 8 - 12 - 11 - 4 - 4, 4, QByteArray("\x00\x00\x03\xe7", 4));
    CGanttBarRenderInfo_X16 set;
    QDataStream in(damaged);
    setViewStreamVersion(in);
    EXPECT_FALSE(set.read(in));
    EXPECT_TRUE(set.isEqual(&defaults));
}

TEST(GanttBarStyles, CopyRulesFollowClassAndParts) {
    CGanttBarRenderInfo_X16 set;
    CGanttBarRenderInfo_X4 *normal = set.normal(0);
    CGanttBarRenderInfo_X1 *milestone = set.milestone();
    const std::unique_ptr<CBaseBrushRenderInfo> before(normal->clone());
    normal->copyFrom(milestone);
    EXPECT_TRUE(normal->isEqual(before.get()));
    milestone->copyFrom(normal);
    EXPECT_EQ(milestone->color(), normal->color());
    EXPECT_EQ(milestone->penColor(), QColor(0, 0, 255));
    EXPECT_EQ(milestone->labelField(CGanttBarRenderInfo_X1::LeftLabel), 4117);
    // The clone of a set is equal and independent.
    std::unique_ptr<CGanttBarRenderInfo_X16> copy(set.clone());
    EXPECT_TRUE(copy->isEqual(&set));
    copy->normal(3)->setPenWidth(4);
    EXPECT_FALSE(copy->isEqual(&set));
}

TEST(GanttBarStyles, LabelFieldsAndDefaults) {
    CGanttBarRenderInfo_X16 set;
    CGanttBarRenderInfo_X4 *normal = set.normal(1);
    normal->setLabelField(CGanttBarRenderInfo_X1::LeftLabel, 23);
    EXPECT_EQ(normal->labelFormat(0), QVariant(QStringLiteral("ddd MMM d yyyy")));
    normal->setLabelFormat(0, QStringLiteral("d.M."));
    normal->setLabelField(CGanttBarRenderInfo_X1::LeftLabel, 22);
    EXPECT_EQ(normal->labelFormat(0), QVariant(QStringLiteral("d.M.")));

    normal->progressPart()->setColorAndStyle(QColor(9, 9, 9), Qt::Dense2Pattern);
    normal->setPenColor(QColor(1, 1, 1));
    set.milestone()->setPenColor(QColor(7, 7, 7));
    set.setDefaults();
    EXPECT_EQ(normal->progressPart()->color(), QColor(9, 9, 9));
    EXPECT_EQ(normal->progressPart()->style(), 1);
    EXPECT_EQ(normal->penColor(), QColor(0, 0, 0));
    EXPECT_EQ(set.milestone()->penColor(), QColor(7, 7, 7));
    EXPECT_EQ(normal->labelField(0), 4117);
}

// --- the chart style ---------------------------------------------------------------------------

TEST(GanttChartStyle, RecordHasThirtyDocumentedFields) {
    CGanttChartRenderInfo style;
    style.setShowWorkingTime(true);
    style.timeScale()->setShowTickLines(false);
    const QByteArray bytes = writeChart(style);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    const RenderPart chart = readPart(in);
    bool flags[4];
    for (bool &flag : flags)
        in >> flag;
    QPen linkPen;
    in >> linkPen;
    const RenderPart scale = readPart(in);
    bool separator = false, ticks = true;
    QColor text;
    in >> separator >> ticks >> text;
    QColor nonWorking1, nonWorking2;
    qint32 nonWorkingStyle = 0, nonWorkingSpread = 0;
    in >> nonWorking1 >> nonWorking2 >> nonWorkingStyle >> nonWorkingSpread;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(chart.color, QColor(255, 255, 255));
    EXPECT_EQ(chart.style, 1);
    EXPECT_EQ(chart.penColor, QColor(192, 192, 192));
    EXPECT_EQ(chart.penStyle, 3);
    EXPECT_TRUE(flags[0] && flags[1] && flags[2] && flags[3]);
    EXPECT_EQ(linkPen.color(), QColor(128, 128, 128));
    EXPECT_EQ(scale.penColor, QColor(160, 160, 164));
    EXPECT_TRUE(separator);
    EXPECT_FALSE(ticks);
    EXPECT_TRUE(text.isValid());
    EXPECT_EQ(nonWorking1, QColor(117, 178, 255));
    EXPECT_EQ(nonWorkingStyle, int(Qt::Dense5Pattern));
    EXPECT_EQ(nonWorkingSpread, 1);
}

TEST(GanttChartStyle, RoundTripEqualityAndDamage) {
    CGanttChartRenderInfo style;
    style.setShowHorizontalLines(false);
    style.setLinkPen(QPen(Qt::red, 2));
    style.nonWorkingTime()->setColorAndStyle(QColor(1, 2, 3), Qt::SolidPattern);
    const QByteArray bytes = writeChart(style);
    CGanttChartRenderInfo again;
    QDataStream in(bytes);
    setViewStreamVersion(in);
    again.load(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(again.isEqual(&style));
    EXPECT_EQ(writeChart(again), bytes);

    // Time-scale text colour and flags take no part in equality.
    again.timeScale()->setTextColor(QColor(3, 3, 3));
    again.timeScale()->setShowScaleSeparator(false);
    EXPECT_TRUE(again.isEqual(&style));

    const CGanttChartRenderInfo defaults;
    for (int length = 0; length < bytes.size(); length += 5) {
        CGanttChartRenderInfo damaged;
        QDataStream cut(bytes.left(length));
        setViewStreamVersion(cut);
        damaged.load(cut);
        EXPECT_TRUE(damaged.isEqual(&defaults)) << length;
        EXPECT_TRUE(damaged.showHorizontalLines()) << length;
    }
}
