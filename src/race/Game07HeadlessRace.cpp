#include "race/Game07HeadlessRace.h"

#include "balls/Game07PlayerBallBot.h"
#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"

namespace Game07SceneGroup {

bool Game07HeadlessRace::Attach() {
  _manager = platform::FindFirstObjectOfType<Game07Manager>();
  _touchSensor = _manager ? _manager->touchSensor() : nullptr;
  return _manager != nullptr;
}

void Game07HeadlessRace::AttachBot(int level) {
  platform::GameObject::Create("PlayerBallBot")->AddComponent<Game07PlayerBallBot>(level);
}

long long Game07HeadlessRace::Run(const std::function<void()>& beforeFrame, long long maxFrames) {
  platform::Engine& engine = platform::Engine::Get();
  _results = {};
  // The manager takes the scene controller before its first frame.
  if (_manager->IsPlayEnd() && !_manager->scene()) engine.Frame(FRAME_TIME);
  _manager->StartPlay();
  for (long long f = 0; f < maxFrames; ++f) {
    if (beforeFrame) beforeFrame();
    AnswerResult(_manager);
    engine.Frame(FRAME_TIME);
    Observe();
    if (_manager->IsPlayEnd()) return f + 1;
  }
  return -1;
}

void Game07HeadlessRace::AnswerResult(const Game07Manager* m) {
  if (!m || !m->IsResult()) return;
  if (m->IsSkinNoticeWait() && m->scene()) m->scene()->OnClickButtonNewGetSkinClose();
  if (Game07Scene::_onClickButtonIdx >= 0) return;
  int answer = -1;
  if (m->IsReviewDlgWait()) {
    answer = Game07Manager::BTN_IDX_NOT_NOW;
  } else if (m->IsRewardOfferWait()) {
    answer = Game07Manager::BTN_IDX_NO_THANKS;
  } else if (m->IsScratchOfferWait()) {
    answer = Game07Manager::BTN_IDX_SCRATCH;
  } else if (m->IsScratchCardWait()) {
    // The seals in order: the next one to open is the count of those opened.
    const bool item = LocalUserDataGroup::LocalUserData::_g07ScratchItem > 0;
    answer = item && m->scrtSelectCount() < Game07Manager::SCRT_SELECT_MAX ? m->scrtSelectCount()
                                                                           : Game07Manager::BTN_IDX_NO_THANKS;
  }
  if (answer >= 0) Game07Scene::_onClickButtonIdx = answer;
}

// A ball's final place is fixed when it finishes or falls; goal places count up from 1 and fall
// places down from 5, so the place tells which it was even after the race froze the ball.
void Game07HeadlessRace::Observe() {
  if (!_manager->IsRaceStarted()) return;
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
