// The legend, the scale and the units label of the resource graph view.

#include "views/timephased/graph/ResourseGraphViewEx.h"

#include "engine/IDocument.h"
#include "model/DBOID.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSpacerItem>

#include <cmath>
#include <exception>

namespace {

// The translation context is fixed here, so the free helpers and the nested widget classes look
// their texts up in one place.
QString graphTr(const char *text) { return QCoreApplication::translate("CResourseGraphViewEx", text); }

// Fonts by style hint: the platform's sans-serif family.
QFont sansFont(int pointSize, bool bold) {
    // The style hint has to be set before defaultFamily() is asked, because that call answers with
    // the family matching the current hint.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(font.defaultFamily());
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// A colour sample: a 20 x 15 rectangle in the dense-4 pattern on a transparent ground.
QPixmap samplePixmap(const QColor &color) {
    QPixmap pixmap(20, 15);
    // A new pixmap has undefined content, so it is cleared before the pattern, which leaves gaps,
    // is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(color);
    painter.setBrush(QBrush(color, Qt::Dense4Pattern));
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so 19
    // by 14 fills the 20 by 15 pixmap to its edges.
    painter.drawRect(0, 0, 19, 14);
    return pixmap;
}

// Whether the project has a resource the graph can show: the placeholder "Unassigned" is none.
bool hasResourceToGraph(IProject *project) {
    // Null list entries are skipped, and a list holding only the resource with ID 1 counts as
    // empty. Refresh uses the answer to choose between its two explanations.
    for (IResource *resource : project->GetResourcesList())
        if (resource && resource->GetID() != DBOID(1))
            return true;
    return false;
}

QLabel *sampleLabel(QWidget *parent, const QColor &color) {
    auto *label = new QLabel(parent);
    label->setPixmap(samplePixmap(color));
    return label;
}

}  // namespace

// --- legend --------------------------------------------------------------------------------------------

CResourseGraphViewEx::CLegendDrawerWidget::CLegendDrawerWidget(QWidget *parent, e_ResourceGraphFieldType field)
    : QWidget(parent), m_field(field) {
    // A three by three grid with expanding spacers on all four sides keeps the framed box centred
    // as the widget grows.
    auto *outer = new QGridLayout(this);
    outer->addItem(new QSpacerItem(20, 94, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    auto *box = new QFrame(this);
    box->setMaximumWidth(240);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    outer->addWidget(box, 1, 1);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    outer->addItem(new QSpacerItem(20, 94, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    auto *grid = new QGridLayout(box);
    m_title = new QLabel(box);
    m_title->setWordWrap(true);
    // The label interprets its text as markup, so whatever Refresh puts into it must be escaped
    // first.
    m_title->setTextFormat(Qt::RichText);
    m_title->setFont(sansFont(10, true));
    // The title stays readable in a disabled legend: without a resource it says why none is graphed.
    QPalette titlePalette = m_title->palette();
    // Refresh disables the whole legend when no resource is found, which would grey the title too;
    // the disabled group therefore takes the active text colour.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        titlePalette.setColor(QPalette::Disabled, role, titlePalette.color(QPalette::Active, QPalette::WindowText));
    m_title->setPalette(titlePalette);
    grid->addWidget(m_title, 0, 0, 1, 2);
    // All three label and sample pairs are created once, and Refresh shows those that suit the
    // field. Allocated and Cost can share blue because no field shows both.
    m_overallocated = new QLabel(graphTr("Overallocated:"), box);
    m_overallocatedSample = sampleLabel(box, Qt::red);
    m_allocated = new QLabel(graphTr("Allocated:"), box);
    m_allocatedSample = sampleLabel(box, Qt::blue);
    m_cost = new QLabel(graphTr("Cost:"), box);
    m_costSample = sampleLabel(box, Qt::blue);
    grid->addWidget(m_overallocated, 1, 0);
    grid->addWidget(m_overallocatedSample, 1, 1);
    grid->addWidget(m_allocated, 2, 0);
    grid->addWidget(m_allocatedSample, 2, 1);
    grid->addWidget(m_cost, 3, 0);
    grid->addWidget(m_costSample, 3, 1);
    // No document is set yet, so this first call clears the title and disables the legend, but
    // already shows the right pairs for the field.
    Refresh();
}

void CResourseGraphViewEx::CLegendDrawerWidget::setFieldType(e_ResourceGraphFieldType field) {
    if (field != m_field) {
        m_field = field;
        update();
    }
    // Runs even for an unchanged field, so a document or resource number stored since the last
    // call is picked up as well.
    Refresh();
}

// Brings the legend in line with the stored document, number and field. The setters for document
// and number only store their values, so a caller must follow them with this call. Number 0 stands
// for no resource.
void CResourseGraphViewEx::CLegendDrawerWidget::Refresh() {
    IResource *resource = nullptr;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (project && m_number != 0) {
        // A lookup that throws is treated like a number without a resource: the legend is disabled
        // and the title gives the reason.
        try {
            resource = project->GetResourceByNumber(m_number);
        } catch (const std::exception &) {
            resource = nullptr;
        }
    }
    const bool enabled = resource != nullptr;
    setEnabled(enabled);
    // A child disabled explicitly stays disabled when its parent is enabled again, so the parts
    // get the same flag as the legend in both directions.
    for (QWidget *part : {static_cast<QWidget *>(m_overallocated), static_cast<QWidget *>(m_overallocatedSample),
                          static_cast<QWidget *>(m_allocated), static_cast<QWidget *>(m_allocatedSample),
                          static_cast<QWidget *>(m_cost), static_cast<QWidget *>(m_costSample)})
        part->setEnabled(enabled);
    // Work and peak units show Overallocated and Allocated, overallocation shows only
    // Overallocated, and cost shows only Cost.
    const bool over = m_field != RGF_Cost;
    const bool allocated = m_field == RGF_PeakUnits || m_field == RGF_Work;
    const bool cost = m_field == RGF_Cost;
    m_overallocated->setVisible(over);
    m_overallocatedSample->setVisible(over);
    m_allocated->setVisible(allocated);
    m_allocatedSample->setVisible(allocated);
    m_cost->setVisible(cost);
    m_costSample->setVisible(cost);
    // The name is the user's text: shown as written, never read as markup.
    if (resource)
        m_title->setText(QStringLiteral("<font color='red'>%2</font>").arg(resource->GetName().toHtmlEscaped()));
    else if (project)
        m_title->setText((hasResourceToGraph(project)
                              ? graphTr("No resource is graphed: choose one with Go To or the scroll bar.")
                              : graphTr("The plan has no resources to graph."))
                             .toHtmlEscaped());
    else
        m_title->clear();
}

// Lays the legend out in one row, title first, by rendering the same labels the screen uses, so
// the printout shows what Refresh last set up.
void CResourseGraphViewEx::CLegendDrawerWidget::PrintLegend(QPainter *painter, const QRect &band) {
    if (!painter || band.isEmpty())
        return;
    // Skips an item that is taller than the band or starts outside it, and reports whether it was
    // drawn, so that a skipped item takes no room. Only the start is checked against the right
    // edge, not the item's width.
    auto render = [&](QWidget *widget, int x, int y) {
        if (widget->height() > band.height() || x < band.left() || x > band.right())
            return false;
        // Leaving out the window background flag lets the page show through behind the texts.
        widget->render(painter, QPoint(x, y), QRegion(), QWidget::DrawChildren);
        return true;
    };
    // The title gets at most half the band: in a band of 600 by 55 it is limited to 300 by 55,
    // which leaves the rest for the samples.
    const QSize titleSize = m_title->sizeHint().boundedTo(QSize(std::max(1, band.width() / 2), band.height()));
    m_title->resize(titleSize);
    int x = band.left();
    render(m_title, x, band.top() + (band.height() - titleSize.height()) / 2);
    x += titleSize.width() + 5;
    const QPair<QLabel *, QLabel *> items[] = {{m_cost, m_costSample},
                                                {m_allocated, m_allocatedSample},
                                                {m_overallocated, m_overallocatedSample}};
    for (const auto &[label, sample] : items) {
        // isHidden() is true only for labels Refresh hid explicitly, whereas isVisible() would
        // also be false whenever the legend itself is not on screen, and printing would lose the
        // items.
        if (label->isHidden())
            continue;
        // The size must be settled before rendering, since the vertical centring and the advance
        // of x both read it.
        label->resize(label->sizeHint());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (render(label, x, band.top() + (band.height() - label->height()) / 2))
            x += label->width() + 5;
        sample->resize(sample->sizeHint());
        if (render(sample, x, band.top() + (band.height() - sample->height()) / 2))
            x += sample->width() + 5;
    }
}

// --- scale ---------------------------------------------------------------------------------------------

CResourseGraphViewEx::CScaleDrawerWidget::CScaleDrawerWidget(QWidget *parent, e_ResourceGraphFieldType field)
    : QWidget(parent), m_field(field) {}

void CResourseGraphViewEx::CScaleDrawerWidget::setFieldType(e_ResourceGraphFieldType field) {
    m_field = field;
    update();
}

void CResourseGraphViewEx::CScaleDrawerWidget::SetParameters(float limit, float scaleMax, int cellHeight,
                                                            int cellTop) {
    // qFuzzyCompare works relative to the values and is unsuited to comparisons with zero, hence
    // the added 1. Returning early avoids a repaint when the bar row announces unchanged
    // parameters.
    if (qFuzzyCompare(1.0f + limit, 1.0f + m_limit) && qFuzzyCompare(1.0f + scaleMax, 1.0f + m_scaleMax) &&
        cellHeight == m_cellHeight && cellTop == m_cellTop)
        return;
    m_limit = limit;
    m_scaleMax = scaleMax;
    m_cellHeight = cellHeight;
    m_cellTop = cellTop;
    update();
}

// Offsets are pixels above the bottom of the bar area. With a limit the ticks are aligned to it;
// without one the full scale is cut into tenths.
QList<QPair<QString, double>> CResourseGraphViewEx::CScaleDrawerWidget::ticks(int usable) const {
    QList<QPair<QString, double>> result;
    if (usable <= 0)
        return result;
    // The height in pixels at which the limit lies; 0 selects the division into tenths below.
    const double g = m_limit != 0 && m_scaleMax != 0 ? double(usable) * m_limit / m_scaleMax : 0.0;
    if (g != 0 && std::isfinite(g)) {
        // Four ticks up to the limit, but never closer than 100 pixels. With 400 usable pixels,
        // limit 100 and maximum 200, g is 200 and the step 100, giving 50, 100, 150 and 200.
        // Labels lose their fraction: limit 8 at 300 pixels gives 2, 5 and 8. Below 100 usable
        // pixels there is no tick.
        const double step = std::max(g / 4, 100.0);
        for (int k = 1; k * step <= usable; ++k)
            result.append({QString::number(qint64(std::trunc(k * double(m_limit) / (g / step)))), k * step});
        return result;
    }
    const double step = double(usable) / 10;
    // A zero scale (no value seen yet) has no labels to show.
    if (step < 1 || m_scaleMax == 0)
        return result;
    // Keeps up to six significant digits instead of truncating: 200 usable pixels and a maximum of
    // 7.5 put 0.75 at offset 20 and 1.5 at offset 40.
    for (int k = 1; k * step <= usable; ++k)
        result.append({QString::number(k * double(m_scaleMax) / 10, 'g', 6), k * step});
    return result;
}

// Serves both the widget and the printout. The rectangle gives the bar area's height and right
// edge, while cellTop moves the ticks down to where the bar row begins.
void CResourseGraphViewEx::CScaleDrawerWidget::paintScale(QPainter *painter, const QRect &rect, int cellTop) const {
    const QString unit = m_field == RGF_PeakUnits                                   ? QStringLiteral("%")
                         : m_field == RGF_Work || m_field == RGF_Overallocation ? QStringLiteral("h")
                                                                                  : QString();
    // The printing code goes on using this painter for the legend, so font and pen are restored at
    // the end.
    painter->save();
    painter->setFont(sansFont(8, false));
    painter->setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter->font());
    const int x = rect.right();
    for (const auto &[label, offset] : ticks(rect.height() - 5)) {
        // QRect::bottom() is the last row inside, so 1 is added to measure from the lower edge.
        // With height 305, cellTop 40 and offset 100, y is 40 + 305 - 100 = 245.
        const int y = int(std::trunc(cellTop + rect.bottom() + 1 - offset));
        painter->drawLine(x, y, x - 5, y);
        const QString text = label + unit;
        // The text ends two pixels left of the tick, and a quarter of the font height lowers the
        // baseline so that the label sits roughly centred on it.
        painter->drawText(QPoint(x - metrics.horizontalAdvance(text) - 7, y + metrics.height() / 4), text);
    }
    painter->restore();
}

void CResourseGraphViewEx::CScaleDrawerWidget::paintEvent(QPaintEvent *) {
    // The height stays 0 until SetParameters supplies one, so nothing is drawn before the bar row
    // has been measured.
    if (m_cellHeight <= 0)
        return;
    QPainter painter(this);
    paintScale(&painter, QRect(0, 0, width(), m_cellHeight), m_cellTop);
}

// --- units label ---------------------------------------------------------------------------------------

CResourseGraphViewEx::CUnitsLabel::CUnitsLabel(QWidget *parent, e_ResourceGraphFieldType field) : QLabel(parent) {
    setFieldType(field);
}

void CResourseGraphViewEx::CUnitsLabel::setFieldType(e_ResourceGraphFieldType field) {
    // A field without a text here yields null, and the label then keeps what it showed before. The
    // colon is added after translation, so it is not part of the translated text.
    const char *text = field == RGF_PeakUnits           ? "Peak Units"
                       : field == RGF_Work              ? "Work"
                       : field == RGF_Overallocation    ? "Overallocated Work"
                       : field == RGF_Cost              ? "Cost"
                                                        : nullptr;
    if (text)
        setText(graphTr(text) + QLatin1Char(':'));
}
