#pragma once
// CBaseChartScene: the scene base of the time-scaled charts; it adds nothing to the graphics
// scene base yet.

#include "views/framework/BaseGraphicsScene.h"

class CBaseChartScene : public CBaseGraphicsScene {
public:
    using CBaseGraphicsScene::CBaseGraphicsScene;
};
