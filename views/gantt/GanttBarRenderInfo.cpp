/*
 * Holds the looks of Gantt bars and picks one for a unit. The style classes build on each other:
 * X1 is the middle of a bar with its labels, X3 adds the two caps and X4 the progress part. Each
 * level's copyFrom, save, load and isEqual handles the level below first and then its own
 * additions, so a new member has to be added to all of them. X16 owns one style per slot, copies,
 * compares and streams them in slot order, and maps a unit to a slot in selectStyle.
 */
#include "views/gantt/GanttBarRenderInfo.h"

#include "fields/FieldKinds.h"
#include "views/framework/ViewStream.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "ui/PlainVariantStream.h"

#include <QDataStream>

namespace {
// Gives texts such as Mon Jan 5 2026. It serves the milestone label and any date field that is set
// on a label without a string format.
const QString kDefaultDateFormat = QStringLiteral("ddd MMM d yyyy");

// Field ids of the default labels.
constexpr int kStartField = 22;
// The task unit's getFieldText adds the percent sign to this field, so the label needs no format.
constexpr int kPercentCompleteField = 4117;
constexpr int kResourceNamesField = 4138;

// Clears the five labels and formats, then sets the left and right label fields.
void setDefaultLabels(CGanttBarRenderInfo_X1 &style, int left, int right) {
    // Clearing has to come before the two fields are set. setLabelField may fill in a date format,
    // which a later clearing would wipe, and it returns early on an unchanged field, so without
    // the reset to 0 the format would stay empty.
    for (int label = 0; label < CGanttBarRenderInfo_X1::kLabelCount; ++label) {
        style.setLabelField(label, 0);
        style.setLabelFormat(label, QVariant());
    }
    style.setLabelField(CGanttBarRenderInfo_X1::LeftLabel, left);
    style.setLabelField(CGanttBarRenderInfo_X1::RightLabel, right);
}

// The milestone style: a dark gradient diamond with the start date on its right.
class CMilestoneRenderInfo final : public CGanttBarRenderInfo_X1 {
public:
    // The constructor and setDefaults share applyDefaults, so a new style and a reset one get the
    // same values on top of the base.
    CMilestoneRenderInfo() { applyDefaults(); }
    void setDefaults() override {
        // The base is reset first; in the other order it could overwrite the style's own colours.
        CGanttBarRenderInfo_X1::setDefaults();
        applyDefaults();
    }
    CBaseBrushRenderInfo *clone() const override { return new CMilestoneRenderInfo(*this); }

private:
    CMilestoneRenderInfo(const CMilestoneRenderInfo &other) = default;
    void applyDefaults() {
        setDefaultLabels(*this, 0, kStartField);
        setLabelFormat(RightLabel, kDefaultDateFormat);
        setGradientColors(QColor(0, 0, 0), QColor(128, 128, 128, 140));
    }
};

// The summary-task style: a dark red gradient; the pen colour has no default.
class CParentTaskRenderInfo final : public CGanttBarRenderInfo_X3 {
public:
    CParentTaskRenderInfo() { applyDefaults(); }
    void setDefaults() override {
        CGanttBarRenderInfo_X3::setDefaults();
        applyDefaults();
    }
    // Starts from a default style and copies over it. Both sides have the same type and parts, so
    // no check in copyFrom turns the copy away.
    CBaseBrushRenderInfo *clone() const override {
        auto *copy = new CParentTaskRenderInfo;
        copy->copyFrom(this);
        return copy;
    }

private:
    void applyDefaults() {
        setDefaultLabels(*this, kPercentCompleteField, kResourceNamesField);
        const QColor first(128, 0, 0, 144);
        const QColor second(255, 255, 255);
        setGradientColors(first, second);
        // The caps have brushes of their own and do not follow the middle, so the gradient is set
        // on all three.
        startPart()->setGradientColors(first, second);
        endPart()->setGradientColors(first, second);
    }
};

// A normal-task style of one of four colour schemes.
class CNormalTaskRenderInfo final : public CGanttBarRenderInfo_X4 {
public:
    // m_variant is initialised before the body runs, and applyDefaults depends on it to choose the
    // colours.
    explicit CNormalTaskRenderInfo(int variant) : m_variant(variant) { applyDefaults(); }
    // Leaves m_variant alone, so a reset returns to the defaults of the style's own scheme.
    void setDefaults() override {
        CGanttBarRenderInfo_X4::setDefaults();
        applyDefaults();
    }
    // The scheme travels with the look, so that a later setDefaults restores the source's colours.
    // A plain X4 source has no scheme; its look is copied and m_variant stays.
    void copyFrom(const CBaseBrushRenderInfo *other) override {
        CGanttBarRenderInfo_X4::copyFrom(other);
        if (const auto *normal = dynamic_cast<const CNormalTaskRenderInfo *>(other))
            m_variant = normal->m_variant;
    }
    CBaseBrushRenderInfo *clone() const override { return new CNormalTaskRenderInfo(*this); }
    int variant() const { return m_variant; }

private:
    CNormalTaskRenderInfo(const CNormalTaskRenderInfo &other) = default;
    void applyDefaults() {
        setDefaultLabels(*this, kPercentCompleteField, kResourceNamesField);
        const QColor pen = m_variant == 0 ? QColor(0, 0, 255) : QColor(0, 0, 0);
        // The casts give the style and its parts one common type, which the braced list needs. The
        // style itself stands for the middle of the bar.
        for (CBaseRenderInfo *part : {static_cast<CBaseRenderInfo *>(this), static_cast<CBaseRenderInfo *>(startPart()),
                                      static_cast<CBaseRenderInfo *>(endPart()),
                                      static_cast<CBaseRenderInfo *>(progressPart())}) {
            part->setPenColor(pen);
            part->setPenStyle(Qt::SolidLine);
            part->setPenWidth(1.0);
        }
        const QColor light(212, 212, 212);
        // Scheme 0 has a blue pen and green caps and is the one scheme that sets a progress
        // gradient here; the others leave that gradient as the base made it.
        if (m_variant == 0) {
            setGradientColors(QColor(21, 21, 250, 176), light);
            startPart()->setGradientColors(light, QColor(0, 255, 0, 241));
            endPart()->setGradientColors(light, QColor(0, 255, 0, 241));
            progressPart()->setGradientColors(QColor(255, 255, 0), QColor(128, 128, 0));
            return;
        }
        // Schemes 1 to 3 share this translucent start colour and the grey caps; they differ in the
        // second colour of the middle: grey, green or magenta.
        const QColor dark(21, 21, 21, 176);
        if (m_variant == 1)
            setGradientColors(dark, light);
        else if (m_variant == 2)
            setGradientColors(dark, QColor(0, 255, 0, 105));
        else
            setGradientColors(dark, QColor(255, 0, 255, 105));
        startPart()->setGradientColors(light, QColor(160, 160, 160));
        endPart()->setGradientColors(light, QColor(160, 160, 160));
    }

    int m_variant;  // colour scheme 0 to 3
};

// Compares fields and formats pairwise, so the same two fields on swapped sides count as
// different.
bool sameLabels(const CGanttBarRenderInfo_X1 &a, const CGanttBarRenderInfo_X1 &b) {
    for (int label = 0; label < CGanttBarRenderInfo_X1::kLabelCount; ++label)
        if (a.labelField(label) != b.labelField(label) || a.labelFormat(label) != b.labelFormat(label))
            return false;
    return true;
}

bool sameParts(const CBaseBrushRenderInfo *a, const CBaseBrushRenderInfo *b) { return a->isEqual(b); }
}  // namespace

// --- CGanttBarRenderInfo ----------------------------------------------------------------------

CGanttBarRenderInfo::CGanttBarRenderInfo(int barPart) : m_barPart(barPart) {}

// Does nothing for null, for itself, for another kind of brush or for a different bar part; a
// start cap, for example, does not take the look of an end cap. The caller gets no sign that the
// copy was refused.
void CGanttBarRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    const auto *bar = dynamic_cast<const CGanttBarRenderInfo *>(other);
    if (!bar || bar == this || bar->m_barPart != m_barPart)
        return;
    CBaseRenderInfo::copyFrom(other);
}

CBaseBrushRenderInfo *CGanttBarRenderInfo::clone() const { return new CGanttBarRenderInfo(*this); }

bool CGanttBarRenderInfo::isEqual(const CBaseBrushRenderInfo *other) const {
    const auto *bar = dynamic_cast<const CGanttBarRenderInfo *>(other);
    return bar && CBaseRenderInfo::isEqual(other) && bar->m_barPart == m_barPart;
}

// --- CGanttBarRenderInfo_X1 -------------------------------------------------------------------

CGanttBarRenderInfo_X1::CGanttBarRenderInfo_X1() : CGanttBarRenderInfo(Middle) {}

// A source with fewer parts than this style is refused as a whole, so that a style is not left
// with a new middle and old caps. The derived levels make the same test before calling down, and
// it then passes here again.
void CGanttBarRenderInfo_X1::copyFrom(const CBaseBrushRenderInfo *other) {
    const auto *style = dynamic_cast<const CGanttBarRenderInfo_X1 *>(other);
    if (!style || style == this || style->barPart() != barPart() || style->partCount() < partCount())
        return;
    CGanttBarRenderInfo::copyFrom(other);
    m_labelFields = style->m_labelFields;
    m_labelFormats = style->m_labelFormats;
}

// The layout is the base data, then all fields, then all formats. load reads in this order, so a
// change here needs the same change there. Fields are written as qint32 to fix their width.
void CGanttBarRenderInfo_X1::save(QDataStream &out) const {
    CGanttBarRenderInfo::save(out);
    for (int field : m_labelFields)
        out << qint32(field);
    for (const QVariant &format : m_labelFormats)
        out << format;
}

void CGanttBarRenderInfo_X1::load(QDataStream &in) {
    CGanttBarRenderInfo::load(in);
    // Labels are read into locals and stored after the status check, so a truncated stream leaves
    // the labels as they were. The base part has been loaded by then; X16::read protects the whole
    // set by loading into a copy.
    std::array<qint32, kLabelCount> fields{};
    std::array<QVariant, kLabelCount> formats;
    for (qint32 &field : fields)
        in >> field;
    for (QVariant &format : formats)
        readPlainVariant(in, format);
    if (in.status() != QDataStream::Ok)
        return;
    for (int label = 0; label < kLabelCount; ++label) {
        m_labelFields[label] = fields[label];
        m_labelFormats[label] = formats[label];
    }
}

CBaseBrushRenderInfo *CGanttBarRenderInfo_X1::clone() const { return new CGanttBarRenderInfo_X1(*this); }

bool CGanttBarRenderInfo_X1::isEqual(const CBaseBrushRenderInfo *other) const {
    const auto *style = dynamic_cast<const CGanttBarRenderInfo_X1 *>(other);
    return style && CGanttBarRenderInfo::isEqual(other) && sameLabels(*this, *style);
}

// Keeps the rule that a date field has a string format: a label switched to a date field with an
// empty format gets the default one, while an existing string is kept. load and copyFrom write the
// arrays directly and so take the formats as they come.
void CGanttBarRenderInfo_X1::setLabelField(int label, int field) {
    if (m_labelFields.at(label) == field)
        return;
    m_labelFields[label] = field;
    if (isDateField(e_ColumnType(field)) && m_labelFormats[label].typeId() != QMetaType::QString)
        m_labelFormats[label] = kDefaultDateFormat;
}

// --- CGanttBarRenderInfo_X3 -------------------------------------------------------------------

CGanttBarRenderInfo_X3::CGanttBarRenderInfo_X3()
    : m_startPart(std::make_unique<CGanttBarRenderInfo>(StartCap)),
      m_endPart(std::make_unique<CGanttBarRenderInfo>(EndCap)) {}

// The parts are held by unique_ptr and have to be cloned, so that changing a cap of the copy
// leaves the source alone. The cast holds because the constructors create the parts as plain
// CGanttBarRenderInfo objects, whose clone has the same type.
CGanttBarRenderInfo_X3::CGanttBarRenderInfo_X3(const CGanttBarRenderInfo_X3 &other)
    : CGanttBarRenderInfo_X1(other),
      m_startPart(static_cast<CGanttBarRenderInfo *>(other.m_startPart->clone())),
      m_endPart(static_cast<CGanttBarRenderInfo *>(other.m_endPart->clone())) {}

CGanttBarRenderInfo_X3::~CGanttBarRenderInfo_X3() = default;

void CGanttBarRenderInfo_X3::setDefaults() {
    CGanttBarRenderInfo_X1::setDefaults();
    m_startPart->setDefaults();
    m_endPart->setDefaults();
}

// Copies into the existing caps and does not replace them, so pointers obtained from startPart and
// endPart stay valid.
void CGanttBarRenderInfo_X3::copyFrom(const CBaseBrushRenderInfo *other) {
    const auto *style = dynamic_cast<const CGanttBarRenderInfo_X3 *>(other);
    if (!style || style == this || style->barPart() != barPart() || style->partCount() < partCount())
        return;
    CGanttBarRenderInfo_X1::copyFrom(other);
    m_startPart->copyFrom(style->m_startPart.get());
    m_endPart->copyFrom(style->m_endPart.get());
}

// The stream holds the middle with its labels, the start cap, then the end cap, with no marks
// between them.
void CGanttBarRenderInfo_X3::save(QDataStream &out) const {
    CGanttBarRenderInfo_X1::save(out);
    m_startPart->save(out);
    m_endPart->save(out);
}

void CGanttBarRenderInfo_X3::load(QDataStream &in) {
    CGanttBarRenderInfo_X1::load(in);
    m_startPart->load(in);
    m_endPart->load(in);
}

CBaseBrushRenderInfo *CGanttBarRenderInfo_X3::clone() const { return new CGanttBarRenderInfo_X3(*this); }

// The caps are compared by value through their own isEqual; two styles never share cap objects, so
// comparing pointers would fail for equal looks.
bool CGanttBarRenderInfo_X3::isEqual(const CBaseBrushRenderInfo *other) const {
    const auto *style = dynamic_cast<const CGanttBarRenderInfo_X3 *>(other);
    return style && CGanttBarRenderInfo_X1::isEqual(other) && sameParts(m_startPart.get(), style->m_startPart.get()) &&
           sameParts(m_endPart.get(), style->m_endPart.get());
}

// --- CGanttBarRenderInfo_X4 -------------------------------------------------------------------

CGanttBarRenderInfo_X4::CGanttBarRenderInfo_X4()
    : m_progressPart(std::make_unique<CGanttBarRenderInfo>(ProgressBar)) {}

// The base copy constructor has already cloned the caps; the progress part is the one left to
// clone.
CGanttBarRenderInfo_X4::CGanttBarRenderInfo_X4(const CGanttBarRenderInfo_X4 &other)
    : CGanttBarRenderInfo_X3(other),
      m_progressPart(static_cast<CGanttBarRenderInfo *>(other.m_progressPart->clone())) {}

CGanttBarRenderInfo_X4::~CGanttBarRenderInfo_X4() = default;

void CGanttBarRenderInfo_X4::setDefaults() {
    CGanttBarRenderInfo_X3::setDefaults();
    m_progressPart->setDefaults();
}

void CGanttBarRenderInfo_X4::copyFrom(const CBaseBrushRenderInfo *other) {
    const auto *style = dynamic_cast<const CGanttBarRenderInfo_X4 *>(other);
    if (!style || style == this || style->barPart() != barPart() || style->partCount() < partCount())
        return;
    CGanttBarRenderInfo_X3::copyFrom(other);
    m_progressPart->copyFrom(style->m_progressPart.get());
}

// The progress part follows everything X3 writes, and load expects it there.
void CGanttBarRenderInfo_X4::save(QDataStream &out) const {
    CGanttBarRenderInfo_X3::save(out);
    m_progressPart->save(out);
}

void CGanttBarRenderInfo_X4::load(QDataStream &in) {
    CGanttBarRenderInfo_X3::load(in);
    m_progressPart->load(in);
}

CBaseBrushRenderInfo *CGanttBarRenderInfo_X4::clone() const { return new CGanttBarRenderInfo_X4(*this); }

bool CGanttBarRenderInfo_X4::isEqual(const CBaseBrushRenderInfo *other) const {
    const auto *style = dynamic_cast<const CGanttBarRenderInfo_X4 *>(other);
    return style && CGanttBarRenderInfo_X3::isEqual(other) &&
           sameParts(m_progressPart.get(), style->m_progressPart.get());
}

// --- CGanttBarRenderInfo_X16 ------------------------------------------------------------------

CGanttBarRenderInfo_X16::CGanttBarRenderInfo_X16() {
    // The type put in a slot is fixed here, and the casts in summary and normal rely on it.
    m_styles[Milestone] = std::make_unique<CMilestoneRenderInfo>();
    m_styles[Summary] = std::make_unique<CParentTaskRenderInfo>();
    // The four normal slots have to be consecutive, as they are reached by adding the scheme
    // number to Normal0.
    for (int variant = 0; variant < 4; ++variant)
        m_styles[Normal0 + variant] = std::make_unique<CNormalTaskRenderInfo>(variant);
}

CGanttBarRenderInfo_X16::~CGanttBarRenderInfo_X16() = default;

CGanttBarRenderInfo_X3 *CGanttBarRenderInfo_X16::summary() const {
    return static_cast<CGanttBarRenderInfo_X3 *>(m_styles[Summary].get());
}

// The variant has to be 0 to 3, since those four slots hold an X4; another index could reach a
// style of a different type.
CGanttBarRenderInfo_X4 *CGanttBarRenderInfo_X16::normal(int variant) const {
    return static_cast<CGanttBarRenderInfo_X4 *>(m_styles.at(Normal0 + variant).get());
}

void CGanttBarRenderInfo_X16::setDefaults() {
    for (const auto &style : m_styles)
        style->setDefaults();
}

// Builds a full default set and overwrites it slot by slot. The caller owns the result.
CGanttBarRenderInfo_X16 *CGanttBarRenderInfo_X16::clone() const {
    auto *copy = new CGanttBarRenderInfo_X16;
    copy->copyFrom(this);
    return copy;
}

// Copies into the styles already held, so a pointer returned by selectStyle stays valid and shows
// the new look. The slots of both sets hold matching types, which lets each copy go through.
void CGanttBarRenderInfo_X16::copyFrom(const CGanttBarRenderInfo_X16 *other) {
    if (!other || other == this)
        return;
    for (int index = 0; index < kStyleCount; ++index)
        m_styles[index]->copyFrom(other->m_styles[index].get());
}

bool CGanttBarRenderInfo_X16::isEqual(const CGanttBarRenderInfo_X16 *other) const {
    if (!other)
        return false;
    if (other == this)
        return true;
    for (int index = 0; index < kStyleCount; ++index)
        if (!m_styles[index]->isEqual(other->m_styles[index].get()))
            return false;
    return true;
}

// Neither a count nor a version is written, so the slot order and the layout of each style are the
// whole format; adding or moving a slot changes how existing data is read.
void CGanttBarRenderInfo_X16::write(QDataStream &out) const {
    for (const auto &style : m_styles)
        style->save(out);
}

bool CGanttBarRenderInfo_X16::read(QDataStream &in) {
    // Loads into a clone so that a failure halfway leaves this set unchanged. Starting from a
    // clone also keeps what the stream does not carry, such as the scheme number of the normal
    // styles.
    std::unique_ptr<CGanttBarRenderInfo_X16> copy(clone());
    for (const auto &style : copy->m_styles)
        style->load(in);
    // One check after all the loads is enough, because QDataStream keeps its first error until the
    // status is reset.
    if (in.status() != QDataStream::Ok)
        return false;
    copyFrom(copy.get());
    return true;
}

// The assignment and calendar answers come before the kind of task: a milestone whose assignments
// are not aligned gets Normal2 or Normal3, and a summary that is aligned but has no common
// calendar gets Normal1. Summary, Milestone and Normal0 are reached when both answers are true.
// The set keeps ownership of the returned style; a null unit gives null.
CGanttBarRenderInfo_X1 *CGanttBarRenderInfo_X16::selectStyle(IBaseGanttSceneUnit *unit) const {
    if (!unit)
        return nullptr;
    const bool aligned = unit->HasAlignedAssignments();
    const bool commonCalendar = unit->HasCommonCalendarWithResources();
    if (!aligned)
        return style(commonCalendar ? Normal2 : Normal3);
    if (!commonCalendar)
        return style(Normal1);
    // Summary is tested before milestone, so a unit that is both is drawn as a summary.
    if (unit->IsSummary())
        return style(Summary);
    if (unit->IsMilestone())
        return style(Milestone);
    return style(Normal0);
}
