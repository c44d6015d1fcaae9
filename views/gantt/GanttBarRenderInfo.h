#pragma once
// Bar styles of the Gantt chart. A CGanttBarRenderInfo paints one part of a bar (start cap, end
// cap, body or progress bar); the X1, X3 and X4 styles add the five label fields and formats, the
// two caps and the progress part. CGanttBarRenderInfo_X16 is the set of six styles a task is
// drawn with: milestone, summary task and four normal-task variants, chosen by selectStyle.
//
// Stream of a set (view stream version, no count, version or length): the milestone style as an
// X1 record, the summary style as an X3 record, then the four normal styles as X4 records.
//   render part: QColor colour 1, QColor colour 2, qint32 brush style, qint32 spread,
//                QColor pen colour, qint32 pen style, qint32 cap, qint32 join, double width
//   X1 record:   body render part, 5 x qint32 label field, 5 x QVariant label format
//   X3 record:   X1 record, start cap render part, end cap render part
//   X4 record:   X3 record, progress render part
// Label order: left, right, inside, top, bottom.

#include "views/framework/BaseRenderInfo.h"

#include <QVariant>

#include <array>
#include <memory>

class IBaseGanttSceneUnit;

class CGanttBarRenderInfo : public CBaseRenderInfo {
public:
    enum BarPart { StartCap = 0, EndCap = 1, Middle = 2, ProgressBar = 3 };

    explicit CGanttBarRenderInfo(int barPart);

    int barPart() const { return m_barPart; }

    // Brush and pen, only from a bar style of the same part.
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    CBaseBrushRenderInfo *clone() const override;
    // Render-info equality and the same part.
    bool isEqual(const CBaseBrushRenderInfo *other) const override;

protected:
    CGanttBarRenderInfo(const CGanttBarRenderInfo &other) = default;

private:
    int m_barPart;  // the part of a bar painted with this style; fixed
};

class CGanttBarRenderInfo_X1 : public CGanttBarRenderInfo {
public:
    enum Label { LeftLabel = 0, RightLabel = 1, InsideLabel = 2, TopLabel = 3, BottomLabel = 4 };
    static constexpr int kLabelCount = 5;

    CGanttBarRenderInfo_X1();

    // From an X1 style of the same part with at least as many parts: brush, pen and labels.
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;
    bool isEqual(const CBaseBrushRenderInfo *other) const override;

    int labelField(int label) const { return m_labelFields.at(label); }
    const QVariant &labelFormat(int label) const { return m_labelFormats.at(label); }
    void setLabelFormat(int label, const QVariant &format) { m_labelFormats.at(label) = format; }
    // Stores the field; a date field whose format is no string gets "ddd MMM d yyyy".
    void setLabelField(int label, int field);
    void setTopLabelField(int field) { setLabelField(TopLabel, field); }
    void setBottomLabelField(int field) { setLabelField(BottomLabel, field); }

protected:
    CGanttBarRenderInfo_X1(const CGanttBarRenderInfo_X1 &other) = default;

private:
    std::array<int, kLabelCount> m_labelFields{};   // task field ids; 0: no label
    std::array<QVariant, kLabelCount> m_labelFormats;  // display formats; null: none
};

class CGanttBarRenderInfo_X3 : public CGanttBarRenderInfo_X1 {
public:
    CGanttBarRenderInfo_X3();
    ~CGanttBarRenderInfo_X3() override;

    void setDefaults() override;
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;
    bool isEqual(const CBaseBrushRenderInfo *other) const override;
    int partCount() const override { return 3; }

    CGanttBarRenderInfo *startPart() const { return m_startPart.get(); }
    CGanttBarRenderInfo *endPart() const { return m_endPart.get(); }

protected:
    CGanttBarRenderInfo_X3(const CGanttBarRenderInfo_X3 &other);

private:
    std::unique_ptr<CGanttBarRenderInfo> m_startPart;  // start cap, part 0
    std::unique_ptr<CGanttBarRenderInfo> m_endPart;    // end cap, part 1
};

class CGanttBarRenderInfo_X4 : public CGanttBarRenderInfo_X3 {
public:
    CGanttBarRenderInfo_X4();
    ~CGanttBarRenderInfo_X4() override;

    void setDefaults() override;
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;
    bool isEqual(const CBaseBrushRenderInfo *other) const override;
    int partCount() const override { return 4; }

    CGanttBarRenderInfo *progressPart() const { return m_progressPart.get(); }

protected:
    CGanttBarRenderInfo_X4(const CGanttBarRenderInfo_X4 &other);

private:
    std::unique_ptr<CGanttBarRenderInfo> m_progressPart;  // progress bar, part 3
};

class CGanttBarRenderInfo_X16 {
public:
    enum Index { Milestone = 0, Summary = 1, Normal0 = 2, Normal1 = 3, Normal2 = 4, Normal3 = 5 };
    static constexpr int kStyleCount = 6;

    CGanttBarRenderInfo_X16();
    virtual ~CGanttBarRenderInfo_X16();
    CGanttBarRenderInfo_X16(const CGanttBarRenderInfo_X16 &) = delete;
    CGanttBarRenderInfo_X16 &operator=(const CGanttBarRenderInfo_X16 &) = delete;

    // The style at an index of the table above.
    CGanttBarRenderInfo_X1 *style(int index) const { return m_styles.at(index).get(); }
    CGanttBarRenderInfo_X1 *milestone() const { return style(Milestone); }
    CGanttBarRenderInfo_X3 *summary() const;
    // Normal-task style of variant 0 to 3.
    CGanttBarRenderInfo_X4 *normal(int variant) const;

    // Every style back to its defaults.
    void setDefaults();
    CGanttBarRenderInfo_X16 *clone() const;
    // Each style copies from the one at the same index; null and itself are ignored.
    void copyFrom(const CGanttBarRenderInfo_X16 *other);
    bool isEqual(const CGanttBarRenderInfo_X16 *other) const;
    void write(QDataStream &out) const;
    // Reads a whole set into a copy and takes it only when the stream stayed Ok: a short or
    // damaged record leaves every style as it was. Returns whether the set was taken.
    bool read(QDataStream &in);
    // The style for the unit's state (assignments, calendars, summary, milestone); null for null.
    CGanttBarRenderInfo_X1 *selectStyle(IBaseGanttSceneUnit *unit) const;

private:
    std::array<std::unique_ptr<CGanttBarRenderInfo_X1>, kStyleCount> m_styles;
};
