#include "balls/Game07PlayerBallBot.h"

#include <algorithm>
#include <cmath>

#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

Game07PlayerBallBot::Game07PlayerBallBot(int aiLevel, bool seekScratch) : _seekScratch(seekScratch) {
  _ai.aiLevel = std::clamp(aiLevel, 0, Game07StageBall::AI_LEVEL_MAX - 1);
}

void Game07PlayerBallBot::AimAtScratchItem(const Game07Terrain& terrain, int jumpCellX, int jumpCellY) {
  constexpr int REACH_X = 3;  // columns either side a player would swerve for a ticket
  const int reachY = Game07StageBall::_jumpBlocks.back();
  const int w = std::max(terrain.cellSizeX(), 1);
  for (int iy = jumpCellY + 1; iy <= jumpCellY + 1 + reachY; ++iy)
    for (int dx = 0; dx <= REACH_X; ++dx)
      for (int x : {jumpCellX + dx, jumpCellX - dx}) {
        const int ix = (x % w + w) % w;
        if (terrain.GetCell(ix, iy) != static_cast<int>(CellType::Scratch)) continue;
        // Aim as if for a block just under the ticket: the bounces build up until it is in
        // reach, and the steering carries the ball through its cell.
        _ai.aiTgtCellX = ix;
        _ai.aiTgtCellY = iy - 1;
        return;
      }
}

void Game07PlayerBallBot::Release() {
  if (_down)
    if (TouchSensor* sensor = _sensor.get()) Lift(*sensor);
  _down = _dragging = _pressPending = false;
  _ai.aiMove = 0;
}

void Game07PlayerBallBot::Press(TouchSensor& sensor, float dirX) {
  // Start where the swipe has room: the finger moves left to send the ball toward +x.
  const float w = static_cast<float>(platform::Input::screenWidth());
  const float h = static_cast<float>(platform::Input::screenHeight());
  const bool mirrored = Game07Scene::_debugMoveScaleX < 0.0f;
  const bool fingerGoesLeft = (dirX >= 0.0f) != mirrored;
  _fingerPos = platform::Vec2(fingerGoesLeft ? w * 0.78f : w * 0.22f, h * 0.3f);
  sensor.OnPointerDown({_fingerPos});
  _sensor = &sensor;
  _down = true;
  _dragging = false;
  _pressPending = false;
  _downFrames = 0;
  ++_pressCount;
}

void Game07PlayerBallBot::Lift(TouchSensor& sensor) {
  sensor.OnPointerUp({_fingerPos});
  if (_dragging) sensor.OnEndDrag({_fingerPos});
  _down = _dragging = false;
}

void Game07PlayerBallBot::OnInputTick() {
  if (!_manager) _manager = platform::FindFirstObjectOfType<Game07Manager>();
  Game07Manager* manager = _manager.get();
  if (!manager) {
    Release();
    return;
  }
  TouchSensor* sensor = manager->touchSensor();
  const int playerIdx = manager->playerBallIdx();
  Game07StageBall* ball = (playerIdx >= 0 && playerIdx < Game07Manager::BALL_MAX) ? manager->ball(playerIdx) : nullptr;
  if (!sensor || !sensor->isActiveAndEnabled() || !ball || !ball->gobjModel() || ball->move() != 1) {
    Release();
    return;
  }
  if (_down && _sensor.get() != sensor) _down = _dragging = false;  // a new sensor: the old finger is gone
  if (ball->wallBoundTimer() > 0.0f) {
    // A wall hit makes the ball re-plan, and no control runs while it rebounds.
    _ai.aiMove = 0;
    if (_down) Lift(*sensor);
    return;
  }

  const float dt = platform::Time::deltaTime();
  Game07StageBall::AIView v;
  v.posX = ball->posX();
  v.posY = ball->posY();
  v.vlcY = ball->vlcY();
  v.jumpLevel = ball->jumpLevel();
  v.jumpCellX = ball->jumpCellX();
  v.jumpCellY = ball->jumpCellY();
  v.itemJumpFlag = ball->itemJumpFlag();
  v.aiExecJump = ball->aiExecJump();
  v.possiJumpPosY = ball->possiJumpPosY();
  v.possiJumpVlc = ball->possiJumpVlc();
  const bool planning = _ai.aiMove == 0;
  Game07StageBall::ThinkAI(_ai, v, manager->terrain(), dt);
  if (_seekScratch && planning && _ai.aiMove == 1) AimAtScratchItem(manager->terrain(), v.jumpCellX, v.jumpCellY);

  // A finger-down is the tap; a finger already down has to come up first.
  if (v.tap || v.possiJump || _pressPending) {
    if (_down) {
      Lift(*sensor);
      _pressPending = true;
    } else {
      Press(*sensor, v.vlcX);
    }
    return;
  }

  const float want = v.vlcX;
  if (want == 0.0f) {
    // Nothing to steer: rest the finger a moment, then lift it.
    if (_down && ++_downFrames >= TAP_HOLD_FRAMES) Lift(*sensor);
    return;
  }
  if (!_down) {
    Press(*sensor, want);  // steering needs a finger on the glass; the touch itself is a tap
    return;
  }
  // Drag so that the ball's steering target leads its current speed toward what the opponent
  // logic wants, at a finger speed a person could manage.
  const float scale = Game07StageBall::MOVE_DRAG_VLC_SCALE * Game07Scene::_debugMoveScaleX;
  const float lead = want + (want - ball->vlcX());
  float fingerSpeed = scale != 0.0f ? lead / scale : 0.0f;  // reference px/s, positive = moving left
  fingerSpeed = std::clamp(fingerSpeed, -MAX_FINGER_SPEED, MAX_FINGER_SPEED);
  const float pxPerRef = sensor->flickLenScale() > 0.0f ? 1.0f / sensor->flickLenScale() : 1.0f;
  const platform::Vec2 next(_fingerPos.x - fingerSpeed * dt * pxPerRef, _fingerPos.y);
  const float w = static_cast<float>(platform::Input::screenWidth());
  if (next.x < w * EDGE_MARGIN || next.x > w * (1.0f - EDGE_MARGIN)) {
    Lift(*sensor);  // out of room: lift and put the finger back down on the other side
    return;
  }
  _fingerPos = next;
  if (!_dragging) {
    sensor->OnBeginDrag({_fingerPos});
    _dragging = true;
  }
  sensor->OnDrag({_fingerPos});
  _downFrames = 0;
}

}  // namespace Game07SceneGroup
