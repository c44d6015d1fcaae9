/*
 * Sets up the network view on a descriptive scene and gives it its own class identifier.
 */
#include "views/network/DescriptiveNetworkTaskView.h"

#include "ui/ViewIds.h"
#include "views/network/DescriptiveNetworkTaskScene.h"

CDescriptiveNetworkTaskView::CDescriptiveNetworkTaskView(QWidget *parent)
    : CNetworkTaskView(new CDescriptiveNetWorkTaskSceneEx, parent) {}

CDescriptiveNetWorkTaskSceneEx *CDescriptiveNetworkTaskView::descriptiveScene() const {
    // The unchecked cast relies on the constructor having passed exactly this scene type.
    return static_cast<CDescriptiveNetWorkTaskSceneEx *>(scene());
}

const QUuid &CDescriptiveNetworkTaskView::getViewClassId() { return ViewId::DescriptiveNetworkTaskView; }
