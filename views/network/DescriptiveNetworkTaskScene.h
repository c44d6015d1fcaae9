#pragma once
// CDescriptiveNetWorkTaskSceneEx: the scene of the descriptive network diagram: the network
// scene on a grid of 494 x 211 with a box margin of 50 (boxes of 394 x 111), with the descriptive
// default styles and templates.

#include "views/network/DescriptiveNetworkBoxes.h"
#include "views/network/NetworkTaskScene.h"

class CDescriptiveNetWorkTaskSceneEx : public CNetWorkTaskSceneEx {
    Q_OBJECT

public:
    explicit CDescriptiveNetWorkTaskSceneEx(QObject *parent = nullptr);

    static constexpr int kDescriptiveColumnWidth = 494;
    static constexpr int kDescriptiveRowHeight = 211;
    static constexpr int kDescriptiveBoxMargin = 50;

    int columnWidth() const override { return kDescriptiveColumnWidth; }
    int rowHeight() const override { return kDescriptiveRowHeight; }
    int boxMargin() const override { return kDescriptiveBoxMargin; }
    CNetworkDiagramRenderInfo *defaultStyleForTask(const ITask *task) const override;
    QList<CNetworkDiagramRenderInfo *> legendStyles() const override;
    CBaseNetworkGraphTaskItem *createTaskItem(ITask *task, CNetworkDiagramRenderInfo *style) override;

protected:
    std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> createTemplates(IDocument *document) const override;

private:
    CDescriptiveNetworkBoxStyles m_descriptiveStyles;
};
