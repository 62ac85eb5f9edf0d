/*
 * Each late tick turns the race clock into a number of crumbled rows and sets the fill's height to
 * the marker position for that row, leaving its width alone.
 */
#include "race/Game07CrumbleGauge.h"

#include <algorithm>

#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

Game07CrumbleGauge::Game07CrumbleGauge(Game07Manager* manager, platform::RectTransform* fill)
    : _manager(manager), _fill(fill) {}

float Game07CrumbleGauge::CrumbledRows(float blockDownTimer, int floorMax) {
  const float rows = (blockDownTimer - Game07Manager::BLOCK_ERASE_TIME_START) / Game07Manager::BLOCK_ERASE_Y_SCALE;
  // A negative floorMax is raised to 0 first, since std::clamp needs an upper bound no lower than
  // its lower one.
  return std::clamp(rows, 0.0f, static_cast<float>(std::max(floorMax, 0)));
}

void Game07CrumbleGauge::OnLateTick() {
  Game07Manager* m = _manager.get();
  platform::RectTransform* fill = _fill.get();
  if (!m || !fill) return;
  const float rows = m->IsRaceStarted() ? CrumbledRows(Game07Manager::blockDownTimer(), m->stageFloorMax()) : 0.0f;
  // Up to where a marker at that height sits; nothing before the first row goes.
  const float h = rows > 0.0f ? Game07Manager::CalcMarkerPosY(rows, m->stageFloorMax()) : 0.0f;
  fill->SetSizeDelta(platform::Vec2(fill->sizeDelta().x, h));
}

}  // namespace Game07SceneGroup
