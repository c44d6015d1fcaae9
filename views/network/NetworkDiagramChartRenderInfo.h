#pragma once
// CNetworkDiagramChartRenderInfo: how a network diagram looks as a whole: its own brush fills the
// scene background; two link styles draw the lines from a summary task to its children (red by
// default) and from a predecessor to its successor (blue by default). A link style's pen draws
// the line and the arrow head's outline, its brush fills the arrow head.
// Stream (view stream version, 22 fields): the background brush (4 fields), then the child link
// style and the successor link style (9 render-info fields each). load reads the record into a
// copy and takes it only when the stream stayed Ok.

#include "views/framework/BaseBrushRenderInfo.h"

#include <memory>

class CBaseRenderInfo;

class CNetworkDiagramChartRenderInfo : public CBaseBrushRenderInfo {
public:
    CNetworkDiagramChartRenderInfo();
    ~CNetworkDiagramChartRenderInfo() override;

    void setDefaults() override;
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;
    bool isEqual(const CBaseBrushRenderInfo *other) const override;

    // Lines from a summary task to its children.
    CBaseRenderInfo *childLinkStyle() const;
    // Lines from a predecessor to its successor.
    CBaseRenderInfo *successorLinkStyle() const;

private:
    void backgroundDefaults();

    std::unique_ptr<CBaseRenderInfo> m_childLinkStyle;      // owned
    std::unique_ptr<CBaseRenderInfo> m_successorLinkStyle;  // owned
};
