/*
 * Handles the look of a whole diagram as three parts: the object's own fill for the background and
 * two owned link styles. copyFrom, save, load and isEqual go through them in the same order, and
 * save and load must keep matching orders or stored records are misread. Cloning and loading both
 * end in copyFrom, which writes into the link styles already held, so pointers from childLinkStyle
 * and successorLinkStyle stay valid for the object's lifetime.
 */
#include "views/network/NetworkDiagramChartRenderInfo.h"

#include "views/framework/BaseRenderInfo.h"

#include <QDataStream>

#include <new>

namespace {
// One link style: its defaults take the colour it was made with for pen and arrow fill.
class CRelativeLinkInfo : public CBaseRenderInfo {
public:
    explicit CRelativeLinkInfo(const QColor &baseColor) : m_baseColor(baseColor) { linkDefaults(); }
    CRelativeLinkInfo(const CRelativeLinkInfo &) = delete;
    CRelativeLinkInfo &operator=(const CRelativeLinkInfo &) = delete;

    // The base reset runs first; the link's own colour, 2.0 width and flat caps are then laid over
    // it.
    void setDefaults() override {
        CBaseRenderInfo::setDefaults();
        linkDefaults();
    }
    // The base colour has to go in through the constructor, as copyFrom leaves it alone. A clone
    // of the red style therefore still returns to red on setDefaults.
    CBaseBrushRenderInfo *clone() const override {
        auto *copy = new CRelativeLinkInfo(m_baseColor);
        copy->copyFrom(this);
        return copy;
    }

private:
    void linkDefaults() {
        setPenColor(m_baseColor);
        setPenWidth(2.0);
        setCapStyle(Qt::FlatCap);
        setPenStyle(Qt::SolidLine);
        setJoinStyle(Qt::MiterJoin);
        if (color() != m_baseColor || style() != Qt::SolidPattern)
            setColorAndStyle(m_baseColor, Qt::SolidPattern);
    }

    QColor m_baseColor;  // neither streamed nor copied
};

const QColor kSuccessorLinkColor(64, 143, 194);
}  // namespace

CNetworkDiagramChartRenderInfo::CNetworkDiagramChartRenderInfo()
    : m_childLinkStyle(new CRelativeLinkInfo(QColor(Qt::red))),
      m_successorLinkStyle(new CRelativeLinkInfo(kSuccessorLinkColor)) {
    backgroundDefaults();
}

// Defined here, where CBaseRenderInfo is a complete type: unique_ptr cannot delete a class that is
// only forward-declared in the header.
CNetworkDiagramChartRenderInfo::~CNetworkDiagramChartRenderInfo() = default;

CBaseRenderInfo *CNetworkDiagramChartRenderInfo::childLinkStyle() const { return m_childLinkStyle.get(); }

CBaseRenderInfo *CNetworkDiagramChartRenderInfo::successorLinkStyle() const { return m_successorLinkStyle.get(); }

void CNetworkDiagramChartRenderInfo::backgroundDefaults() {
    if (color() != QColor(Qt::transparent) || style() != Qt::NoBrush)
        setColorAndStyle(QColor(Qt::transparent), Qt::NoBrush);
}

void CNetworkDiagramChartRenderInfo::setDefaults() {
    CBaseBrushRenderInfo::setDefaults();
    backgroundDefaults();
    m_childLinkStyle->setDefaults();
    m_successorLinkStyle->setDefaults();
}

// A source that is not a chart style supplies the background only, and both link styles keep their
// values. Null and self change nothing.
void CNetworkDiagramChartRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    if (!other || other == this)
        return;
    CBaseBrushRenderInfo::copyFrom(other);
    if (const auto *chart = dynamic_cast<const CNetworkDiagramChartRenderInfo *>(other)) {
        m_childLinkStyle->copyFrom(chart->m_childLinkStyle.get());
        m_successorLinkStyle->copyFrom(chart->m_successorLinkStyle.get());
    }
}

void CNetworkDiagramChartRenderInfo::save(QDataStream &out) const {
    CBaseBrushRenderInfo::save(out);
    m_childLinkStyle->save(out);
    m_successorLinkStyle->save(out);
}

void CNetworkDiagramChartRenderInfo::load(QDataStream &in) {
    std::unique_ptr<CNetworkDiagramChartRenderInfo> copy(static_cast<CNetworkDiagramChartRenderInfo *>(clone()));
    try {
        // The qualified call reads just the background fields; an unqualified one would dispatch
        // back to this override and recurse.
        copy->CBaseBrushRenderInfo::load(in);
        copy->m_childLinkStyle->load(in);
        copy->m_successorLinkStyle->load(in);
    } catch (const std::bad_alloc &) {
        // Running out of memory becomes a stream error, so the check below fails and the object
        // keeps its old values.
        in.setStatus(QDataStream::ReadCorruptData);
    }
    if (in.status() == QDataStream::Ok)
        copyFrom(copy.get());
}

CBaseBrushRenderInfo *CNetworkDiagramChartRenderInfo::clone() const {
    auto *copy = new CNetworkDiagramChartRenderInfo;
    copy->copyFrom(this);
    return copy;
}

bool CNetworkDiagramChartRenderInfo::isEqual(const CBaseBrushRenderInfo *other) const {
    if (!CBaseBrushRenderInfo::isEqual(other))
        return false;
    if (other == this)
        return true;
    const auto *chart = dynamic_cast<const CNetworkDiagramChartRenderInfo *>(other);
    return chart && m_childLinkStyle->isEqual(chart->m_childLinkStyle.get()) &&
           m_successorLinkStyle->isEqual(chart->m_successorLinkStyle.get());
}
