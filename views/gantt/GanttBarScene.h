#pragma once
// TGanttBarScene: the scene of a Gantt-like chart, which makes one bar item of class Item for each
// visible milestone, summary task or task with segments, styled by the view's bar-style set of
// the task. The Gantt chart uses CBaseGanttTaskItemEx, the roll-up charts their roll-up bars.

#include "model/ITask.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/IRenderInfoContainer.h"

template <class Item>
class TGanttBarScene : public CBaseGanttScene {
public:
    using CBaseGanttScene::CBaseGanttScene;

    void createTaskItem(int, ITask *task) override {
        if (!wantsTaskItem(task))
            return;
        IRenderInfoContainer *styles = renderInfoContainer();
        if (!styles)
            return;
        auto *bar = new Item(task, getContentPainter(), getDocument(), styles->getRenderInfo(task->GetID(), nullptr));
        addItem(bar);
        bar->rebuildChildren();
        bar->updateGeometry();
    }
};
