/*
 * Replaces the network scene's default styles, legend, box items and templates with the
 * descriptive ones. The styles live inside the scene, so the pointers it returns must not outlive
 * it.
 */
#include "views/network/DescriptiveNetworkTaskScene.h"

#include "views/network/NetworkTaskBox.h"

CDescriptiveNetWorkTaskSceneEx::CDescriptiveNetWorkTaskSceneEx(QObject *parent) : CNetWorkTaskSceneEx(parent) {}

CNetworkDiagramRenderInfo *CDescriptiveNetWorkTaskSceneEx::defaultStyleForTask(const ITask *task) const {
    return m_descriptiveStyles.styleForTask(task);
}

QList<CNetworkDiagramRenderInfo *> CDescriptiveNetWorkTaskSceneEx::legendStyles() const {
    return m_descriptiveStyles.legendStyles();
}

CBaseNetworkGraphTaskItem *CDescriptiveNetWorkTaskSceneEx::createTaskItem(ITask *task, CNetworkDiagramRenderInfo *style) {
    if (!task || !style)
        return nullptr;
    // The outline symbol flag is read once, at creation, and the new item is handed to the caller.
    return new CDescriptiveNetworkGraphTaskItem(task, style, showOutlineSymbolsFlag());
}

std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>>
CDescriptiveNetWorkTaskSceneEx::createTemplates(IDocument *document) const {
    return createDescriptiveNetworkBoxTemplates(document);
}
