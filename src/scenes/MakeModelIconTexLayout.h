#pragma once
#include <vector>

#include "tools/MakeModelIconTexScene.h"

namespace scenes {

// The scene "MakeModelIconTex": the skin icon render tool (no scene change of the game leads here).
void BuildMakeModelIconTexScene();

// The poses of the icon sheet: a slight tilt for the balls, a three-quarter view from above for
// the blocks, each scaled to fill most of a 64-unit cell.
std::vector<MakeModelIconTexSceneGroup::MakeModelIconTexScene::ModelGroup> IconModelGroups();

}  // namespace scenes
