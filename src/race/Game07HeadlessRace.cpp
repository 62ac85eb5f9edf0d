#include "race/Game07HeadlessRace.h"

#include "balls/Game07PlayerBallBot.h"
#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "race/Game07Scene.h"
#include "race/Game07StageItemCoin.h"
#include "race/Game07StageItemJump.h"
#include "race/Game07StageItemScratch.h"
#include "sound_vibration/SoundManager.h"
#include "sound_vibration/VibrationManager.h"

namespace Game07SceneGroup {

using platform::GameObject;
using platform::Prefab;
using platform::Transform;

namespace {

template <class T>
Prefab ComponentTemplate(const char* name) {
  return Prefab(name, [name](Transform* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->AddComponent<T>();
    return obj;
  });
}

}  // namespace

void Game07HeadlessRace::Build() {
  platform::BuildScope scope;
  if (!SoundManagerGroup::SoundManager::IsExist() &&
      !platform::FindFirstObjectOfType<SoundManagerGroup::SoundManager>())
    GameObject::Create("SoundManager")->AddComponent<SoundManagerGroup::SoundManager>();
  if (!platform::FindFirstObjectOfType<VibrationManagerGroup::VibrationManager>())
    GameObject::Create("VibrationManager")->AddComponent<VibrationManagerGroup::VibrationManager>();
  if (!platform::FindFirstObjectOfType<Game07Scene>()) GameObject::Create("Game07Scene")->AddComponent<Game07Scene>();

  _touchSensor = GameObject::Create("TouchSensor")->AddComponent<TouchSensor>();
  GameObject* managerObj = GameObject::Create("Game07Manager");
  _manager = managerObj->AddComponent<Game07Manager>();
  _manager->_prfbBall = ComponentTemplate<Game07StageBall>("Ball");
  _manager->_prfbItemScratch = ComponentTemplate<Game07StageItemScratch>("ItemScratch");
  _manager->_prfbItemCoin = ComponentTemplate<Game07StageItemCoin>("ItemCoin");
  _manager->_prfbItemJump = ComponentTemplate<Game07StageItemJump>("ItemJump");
  _manager->_touchSensor = _touchSensor;
}

void Game07HeadlessRace::AttachBot(int level) {
  GameObject::Create("PlayerBallBot")->AddComponent<Game07PlayerBallBot>(level);
}

long long Game07HeadlessRace::Run(const std::function<void()>& beforeFrame, long long maxFrames) {
  platform::Engine& engine = platform::Engine::Get();
  _results = {};
  // The manager takes the scene controller before its first frame.
  if (_manager->move() == 0 && !_manager->scene()) engine.Frame(FRAME_TIME);
  _manager->StartPlay();
  for (long long f = 0; f < maxFrames; ++f) {
    if (beforeFrame) beforeFrame();
    engine.Frame(FRAME_TIME);
    Observe();
    if (_manager->IsPlayEnd()) return f + 1;
  }
  return -1;
}

// A ball's final place is fixed when it finishes or falls; goal places count up from 1 and fall
// places down from 5, so the place tells which it was even after the race froze the ball.
void Game07HeadlessRace::Observe() {
  if (_manager->move() < 20) return;
  for (int i = 0; i < Game07Manager::BALL_MAX; ++i) {
    const Game07StageBall* b = _manager->ball(i);
    if (!b) continue;
    BallResult& r = _results[i];
    r.name = _manager->ballName(i);
    r.isPlayer = b->isPlayer();
    r.place = b->rankNow();
    r.maxCellY = b->maxCellY();
    if (r.end == BallResult::End::Racing && b->rankFix() != 0) {
      r.end = b->rankFix() < _manager->goalRank() ? BallResult::End::Goal : BallResult::End::Dead;
      r.time = Game07Manager::blockDownTimer();
    }
  }
}

}  // namespace Game07SceneGroup
