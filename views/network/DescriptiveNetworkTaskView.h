#pragma once
// CDescriptiveNetworkTaskView: the descriptive network diagram: the network view on a
// CDescriptiveNetWorkTaskSceneEx, whose wider boxes say in their first row what kind of task
// they show ("Critical Task: Build"). Commands, selection and printing are the network view's.

#include "views/network/NetworkTaskView.h"

class CDescriptiveNetWorkTaskSceneEx;

class CDescriptiveNetworkTaskView : public CNetworkTaskView {
    Q_OBJECT

public:
    explicit CDescriptiveNetworkTaskView(QWidget *parent = nullptr);

    CDescriptiveNetWorkTaskSceneEx *descriptiveScene() const;
    const QUuid &getViewClassId() override;
};
