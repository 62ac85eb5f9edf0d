// The race manager's post-race sequence: the clear or miss direction, the store-review prompt,
// the result window with the places and the winnings, the experience and coin count-ups, the
// new-tower popup, the reward-video offer and the scratch card. Every step that pays something
// saves and flushes before the next begins, so a game killed at any moment loses at most the
// step in progress, and nothing is paid twice.
//
//   22   clear direction (5.1 s): goal orbit, jingle, tower-top effects   -> 30, or 102 (once, rank >= 3)
//   23   miss direction (2 s)                                             -> 30
//   102  store-review prompt: review (opens the store page) or not now    -> 30 at once
//   30   result window: places, "+coins", "+exp"                          -> 100, then 31
//   100  experience count-up into the rank; saved                         -> _moveNext
//   101  coin count-up; saved                                             -> _moveNext
//   31   a tower opened?                                                  -> 32, else 33
//   32   new-tower popup (3 s)                                            -> 33 (from 45: 41)
//   33   reward-video offer; "No thanks" after 3 s                        -> 34, or 101 then 35
//   34   rewarded video: five times the coins if watched                  -> 101, then 35
//   35   three scratch items?                                             -> 36, else 37
//   36   scratch offer                                                    -> 40
//   37   result window closed                                             -> 50 at once
//   40   scratch card set-up: top prize, shuffle, seals                   -> 46
//   46   the card slides in (1 s)                                         -> 41
//   41   card ready: item / no-thanks / next buttons                      -> 42
//   42   waiting for a tap; a seal opens over 1 s                         -> 43, 100 (then 45), 101 (then 41),
//                                                                            44 (item button), 49 (leave)
//   43   skin won (saved at once), its notice                             -> 41
//   44   rewarded video for three scratch items                           -> 42
//   45   after an experience prize: a tower opened?                       -> 32 (then 41), else 41
//   49   card closed                                                      -> 50 at once
#include <algorithm>
#include <string>
#include <vector>

#include "balls/Game07StageBall.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Core.h"
#include "platform/device/Vibrator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/settings/AppSettings.h"
#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "race/Game07ResultPlayerFrame.h"
#include "race/Game07ScratchSelBtn.h"
#include "services/OrvoAdvManager.h"
#include "sound_vibration/SoundManager.h"
#include "ui/UIPopupCtrl.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;
using OrvoAdvManagerGroup::OrvoAdvManager;
using platform::Vec3;

const std::array<const char*, Game07Manager::BALL_MAX> Game07Manager::_strOrdinals = {"st", "nd", "rd", "th", "th"};
const std::array<int, Game07Manager::SCRT_SELECT_MAX> Game07Manager::_scrtSelectTblBase = {100, 10, 20,   30,   50,
                                                                                           60,  70, -500, -1000};
const std::array<int, 18> Game07Manager::_scrtBigWinSkinItemIdxs = {9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                                    27, 28, 29, 30, 31, 32, 33, 34, 35};

namespace {

void Show(platform::GameObject* obj, bool show) {
  if (obj && obj->activeSelf() != show) obj->SetActive(show);
}
bool Shown(const platform::GameObject* obj) { return obj && obj->activeSelf(); }
template <class C>
void ShowOf(C* c, bool show) {
  if (c) Show(&c->gameObject(), show);
}

void PlaySE(const char* key) {
  using SoundManagerGroup::SoundManager;
  if (SoundManager::IsExist())
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCmnSE(key, 1.0f, false);
}

// No advert manager (a bare headless race) reads as a video that could not be shown: over at
// once, without reward.
OrvoAdvManager* Adverts() { return OrvoAdvManager::IsExist() ? OrvoAdvManager::Instance() : nullptr; }

}  // namespace

const char* Game07Manager::GetOrdinal(int place) {
  return place >= 1 && place <= BALL_MAX ? _strOrdinals[static_cast<size_t>(place - 1)] : "";
}

std::vector<int> Game07Manager::ListBigWinSkinCandidates() {
  std::vector<int> list;
  for (int idx : _scrtBigWinSkinItemIdxs)
    if (!LocalUserData::IsGetG07SkinItem(idx)) list.push_back(idx);
  return list;
}

void Game07Manager::GoTo(int move, int step) {
  _move = move;
  _step = step;
}

bool Game07Manager::TickResult(float dt) {
  switch (_move) {
    case 22: TickClearDrct(dt); break;
    case 23: TickMissDrct(dt); break;
    case 30: SetupResult(); break;
    case 31: GoTo(_openStageIdxMaxOld >= Game07Scene::openStageIdxMax() ? 33 : 32); break;
    case 32: TickOpenStage(33); break;
    case 33: TickRewardOffer(dt); break;
    case 34: TickRewardVideo(); break;
    case 35: GoTo(_scene && _scene->IsScratchItemFull() ? 36 : 37); break;
    case 36:
      if (_step == 0) {
        Show(_gobjRsltScratchBtn, true);
        Game07Scene::_onClickButtonIdx = -1;
        _step = 1;
      } else if (Game07Scene::_onClickButtonIdx >= 0) {
        GoTo(40);
      }
      break;
    case 37:
      Show(_gobjResultLayer, false);
      GoTo(50);
      return true;
    case 40: SetupScratchCard(); break;
    case 41: ReadyScratchCard(); break;
    case 42: TickScratchTap(dt); break;
    case 43: TickScratchSkinWon(); break;
    case 44: TickScratchItemVideo(); break;
    case 45:
      // The popup of a tower the prize's experience opened, before the card takes taps again.
      if (_step == 0 && _openStageIdxMaxOld >= Game07Scene::openStageIdxMax()) {
        GoTo(41);
      } else {
        TickOpenStage(41);
      }
      break;
    case 46: TickScratchSlideIn(dt); break;
    case 49:
      Show(_gobjScratchLayer, false);
      GoTo(50);
      return true;
    case 100: TickExpCountUp(); break;
    case 101: TickCoinCountUp(); break;
    case 102: return TickReviewDlg();
    default: break;
  }
  return false;
}

// --- The clear and the miss ---

void Game07Manager::TickClearDrct(float dt) {
  switch (_step) {
    case 0:
      StartClearCamera();
      PlaySE("CLEAR_JINGLE");
      _timer = 0.0f;
      _step = 1;
      break;
    case 1: {
      const float before = _timer;
      _timer += dt;
      if (before <= CLEAR_TOWER_PTCL_START_TIME && _timer > CLEAR_TOWER_PTCL_START_TIME)
        _clearTowerPtclTimer = CLEAR_TOWER_PTCL_TIME;
      if (_timer >= CLEAR_DRCT_TIME) {
        if (_gobjCameraScreenEfct) _gobjCameraScreenEfct->SetActive(false);
        const int rank = _scene ? _scene->GetRankExp_rank() : LocalUserData::_g07Rank;
        if (rank < REVIEW_RANK_MIN || LocalUserData::_g07ReviewFlag) {
          GoTo(30);
        } else {
          // Saved before the prompt shows: asked once per installation, whatever the answer.
          LocalUserData::_g07ReviewFlag = true;
          LocalUserData::SaveG07ReviewFlag();
          LocalUserData::ExecSave();
          GoTo(102);
        }
      }
      break;
    }
    default: break;
  }
  CtrlClearCamera();
}

void Game07Manager::TickMissDrct(float dt) {
  if (_step == 0) {
    _step = 1;
    _timer = MISS_DRCT_TIME;
  } else {
    _timer -= dt;
    if (_timer < 0.0f) GoTo(30);
  }
}

bool Game07Manager::TickReviewDlg() {
  switch (_step) {
    case 0:
      Show(_gobjGameLayer, false);  // the race's labels would show through round the prompt
      Show(_gobjReviewDlgLayer, true);
      Game07Scene::_onClickButtonIdx = -1;
      _step = 1;
      return false;
    case 1:
      if (Game07Scene::_onClickButtonIdx == BTN_IDX_REVIEW) {
        _step = 2;
      } else if (Game07Scene::_onClickButtonIdx == BTN_IDX_NOT_NOW) {
        _step = 3;
      }
      return false;
    case 2:
      // The store listing of the settings, in the desktop's browser.
      platform::HostActivity::currentActivity()->OpenURL(platform::AppSettings::Current().storeUrl);
      _step = 3;
      return false;
    default:
      Show(_gobjReviewDlgLayer, false);
      GoTo(30);
      return true;
  }
}

// --- The result window ---

void Game07Manager::SetupResult() {
  Show(_gobjGameLayer, false);
  if (_scene) {
    // The counters the winnings fly into.
    Show(_scene->_gobjCoinLayer, true);
    Show(_scene->_gobjScratchItemLayer, true);
  }
  // Every race pays something: at least 1 coin and 10 experience (shown as 1).
  _playGetCoin = std::max(_playGetCoin, 1);
  if (_playGetExp <= 9) _playGetExp = 10;

  const Game07StageBall* player = _balls[_playerBallIdx];
  const int place = player ? std::clamp(player->rankNow(), 1, BALL_MAX) : BALL_MAX;
  if (place == 1) {
    Show(_gobjRsltRank1st, true);
    Show(_gobjRsltRankWnd, false);
  } else {
    if (_textRsltRank) _textRsltRank->SetText(std::to_string(place));
    if (_textRsltOrdinal) _textRsltOrdinal->SetText(GetOrdinal(place));
    Show(_gobjRsltRankWnd, true);
    Show(_gobjRsltRank1st, false);
  }
  // The places list: by place, and balls sharing a place in index order under the same number.
  int row = 0;
  for (int p = 1; p <= BALL_MAX && row < BALL_MAX; ++p)
    for (int j = 0; j < BALL_MAX && row < BALL_MAX; ++j) {
      const Game07StageBall* b = _balls[j];
      if (!b || b->rankNow() != p) continue;
      if (Game07ResultPlayerFrame* frame = _resultPlayerFrames[static_cast<size_t>(row)])
        frame->Init(j == _playerBallIdx, _sprResultPlayerFramePlayer, _sprResultPlayerFrameNonPlayer, p,
                    _resultBallNames[j], _scene ? _scene->GetSprSkinItemIcon(_resultBallSkinIdxs[j]) : nullptr);
      ++row;
    }
  if (_textRsltGetCoin) _textRsltGetCoin->SetText("+" + std::to_string(_playGetCoin));
  if (_textRsltGetExp) _textRsltGetExp->SetText("+" + std::to_string(_playGetExp / 10));
  Show(_gobjOpenStageLayer, false);
  Show(_gobjRsltRewardBtn, false);
  Show(_gobjRsltNoThanksBtn, false);
  Show(_gobjRsltScratchBtn, false);
  Show(_gobjResultLayer, true);
  _openStageIdxMaxOld = Game07Scene::openStageIdxMax();
  _moveNext = 31;
  GoTo(100);
}

void Game07Manager::TickExpCountUp() {
  if (_step == 0) {
    _rankOld = _scene ? _scene->GetRankExp_rank() : 0;
    if (_resultEfctMng) {
      _resultEfctMng->Init(Game07ResultEfctMng::ItemType::Exp, _playGetExp);
    } else if (_scene) {
      _scene->AddExp(_playGetExp);  // nothing to fly: all of it at once
    }
    _step = 1;
    return;
  }
  if (_resultEfctMng && !_resultEfctMng->IsEnd()) return;
  if (_scene) _scene->SaveRankExp();
  LocalUserData::ExecSave();
  if (_scene && _scene->GetRankExp_rank() > _rankOld) platform::Analytics::TrackEvent(EVENT_TOKEN_RANK_UP);
  GoTo(_moveNext);
  _timer = 0.0f;
}

void Game07Manager::TickCoinCountUp() {
  if (_step == 0) {
    if (_resultEfctMng) {
      _resultEfctMng->Init(Game07ResultEfctMng::ItemType::Coin, _playGetCoin);
    } else if (_scene) {
      _scene->AddCoin(_playGetCoin);
    }
    _step = 1;
    return;
  }
  if (_resultEfctMng && !_resultEfctMng->IsEnd()) return;
  if (_scene) _scene->SaveCoin();
  LocalUserData::ExecSave();
  GoTo(_moveNext);
  _timer = 0.0f;
}

void Game07Manager::TickOpenStage(int moveAfter) {
  if (_step == 0) {
    if (_gobjOpenStageLayer) {
      if (auto* popup = _gobjOpenStageLayer->GetComponent<UIPopupCtrlGroup::UIPopupCtrl>()) {
        popup->StartMove(OPEN_STAGE_POPUP_TIME);
      } else {
        _gobjOpenStageLayer->SetActive(true);
      }
    }
    if (_imageOpenStageTower && _scene)
      _imageOpenStageTower->SetSprite(_scene->GetSprStageSelSideTowers(Game07Scene::openStageIdxMax()));
    PlaySE("OPEN_DIALOG");
    platform::Analytics::TrackEvent(EVENT_TOKEN_OPEN_STAGE);
    _step = 1;
  } else if (!Shown(_gobjOpenStageLayer)) {
    GoTo(moveAfter);
  }
}

void Game07Manager::TickRewardOffer(float dt) {
  if (_step == 0) {
    Show(_gobjRsltRewardBtn, true);
    Game07Scene::_onClickButtonIdx = -1;
    _btnDelaySetTimer = BTN_DELAY_TIME;
    _step = 1;
    return;
  }
  CountDownNoThanks(dt, _gobjRsltNoThanksBtn);
  const int b = Game07Scene::_onClickButtonIdx;
  if (b < 0) return;
  Show(_gobjRsltRewardBtn, false);
  Show(_gobjRsltNoThanksBtn, false);
  if (b == BTN_IDX_REWARD) {
    GoTo(34);
  } else {
    _moveNext = 35;
    GoTo(101);
  }
}

void Game07Manager::CountDownNoThanks(float dt, platform::GameObject* noThanks) {
  if (_btnDelaySetTimer <= 0.0f) return;
  _btnDelaySetTimer -= dt;
  if (_btnDelaySetTimer <= 0.0f) {
    _btnDelaySetTimer = 0.0f;
    Show(noThanks, true);
  }
}

bool Game07Manager::PollRewardVideo(bool* rewarded) {
  OrvoAdvManager* adv = Adverts();
  if (_step == 0) {
    if (adv) adv->ShowRewardedVideo();
    _step = 1;
    return false;
  }
  if (adv && !adv->isRewardAdEnd()) return false;
  *rewarded = adv && adv->isRewardAdGetReward();
  return true;
}

void Game07Manager::TickRewardVideo() {
  bool rewarded = false;
  if (!PollRewardVideo(&rewarded)) return;
  if (rewarded) {
    _playGetCoin *= REWARD_AD_COIN_RATE;
    if (_textRsltGetCoin) _textRsltGetCoin->SetText("+" + std::to_string(_playGetCoin));
  }
  _moveNext = 35;
  GoTo(101);
}

// --- The scratch card ---

void Game07Manager::UpdateScrtScratchItems() {
  Game07Scene::UpdateDispScratchItem(_imageScrtScratchItems, _sprScrtScratchItemOn, _sprScrtScratchItemOff);
}

void Game07Manager::SetScrtButtonsIntrct(bool b) {
  if (_btnScrtItem) _btnScrtItem->SetInteractable(b);
  if (_btnScrtNoThanks) _btnScrtNoThanks->SetInteractable(b);
}

void Game07Manager::SetupScratchCard() {
  Show(_gobjResultLayer, false);
  if (_scene) Show(_scene->gobjScratchItemLayer(), false);
  UpdateScrtScratchItems();
  ShowOf(_btnScrtItem, false);
  ShowOf(_btnScrtNoThanks, false);
  Show(_gobjScrtNextBtn, false);

  _scrtSelectTbl = _scrtSelectTblBase;
  const std::vector<int> candidates = ListBigWinSkinCandidates();
  auto amountOf = [](int v) { return v > 0 ? v : -v / 10; };
  if (candidates.empty()) {
    _scrtBigWinSkinItemIdx = -1;
    if (_scrtSelBtnBigWin)
      _scrtSelBtnBigWin->Init(_sprScrtOpenCoin, _sprScrtBtnSeals[0], _sprScrtPeelOffSeals[0],
                              amountOf(_scrtSelectTbl[0]), false);
  } else {
    _scrtSelectTbl[0] = 0;  // the skin takes the 100 coins' place
    _scrtBigWinSkinItemIdx =
        candidates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())))];
    if (_scrtSelBtnBigWin)
      _scrtSelBtnBigWin->Init(_scene ? _scene->GetSprSkinItemIcon(_scrtBigWinSkinItemIdx) : nullptr,
                              _sprScrtBtnSeals[0], _sprScrtPeelOffSeals[0], -1, false);
  }
  // 900 random swaps: every prize about equally likely behind any seal.
  for (int k = 0; k < 900; ++k)
    std::swap(_scrtSelectTbl[static_cast<size_t>(platform::Random::Range(0, SCRT_SELECT_MAX))],
              _scrtSelectTbl[static_cast<size_t>(platform::Random::Range(0, SCRT_SELECT_MAX))]);
  for (int i = 0; i < SCRT_SELECT_MAX; ++i) {
    Game07ScratchSelBtn* btn = _scrtSelBtns[static_cast<size_t>(i)];
    if (!btn) continue;
    const int v = _scrtSelectTbl[static_cast<size_t>(i)];
    std::shared_ptr<platform::Sprite> icon = v > 0 ? _sprScrtOpenCoin : v < 0 ? _sprScrtOpenExp : nullptr;
    if (v == 0 && _scene) icon = _scene->GetSprSkinItemIcon(_scrtBigWinSkinItemIdx);
    btn->Init(icon, _sprScrtBtnSeals[static_cast<size_t>(i % 2)], _sprScrtPeelOffSeals[static_cast<size_t>(i % 2)],
              v == 0 ? -1 : amountOf(v), true);
  }
  if (_transScrtSelectWnd) _transScrtSelectWnd->SetLocalPosition(Vec3(0.0f, SCRT_WND_START_Y, 0.0f));
  Show(_gobjScratchLayer, true);
  _scrtSelectCount = 0;
  _btnDelaySetTimer = 0.0f;
  PlaySE("SCRATCH_START");
  _timer = 1.0f;
  GoTo(46);
}

void Game07Manager::TickScratchSlideIn(float dt) {
  _timer -= dt;
  if (_timer <= 0.0f) {
    _timer = 0.0f;
    GoTo(41);
  }
  if (_transScrtSelectWnd)
    _transScrtSelectWnd->SetLocalPosition(
        Vec3(0.0f, (1.0f - _timer * _timer) * SCRT_WND_MOVE_Y + SCRT_WND_START_Y, 0.0f));
}

void Game07Manager::ReadyScratchCard() {
  if (_scrtSelectCount >= SCRT_SELECT_MAX) {
    ShowOf(_btnScrtItem, false);
    ShowOf(_btnScrtNoThanks, false);
    Show(_gobjScrtNextBtn, true);
  } else if (LocalUserData::_g07ScratchItem <= 0) {
    ShowOf(_btnScrtItem, true);
    if (_btnScrtNoThanks && !_btnScrtNoThanks->gameObject().activeSelf() && _btnDelaySetTimer <= 0.0f)
      _btnDelaySetTimer = BTN_DELAY_TIME;
  }
  Game07Scene::_onClickButtonIdx = -1;
  _openStageIdxMaxOld = Game07Scene::openStageIdxMax();
  for (Game07ScratchSelBtn* btn : _scrtSelBtns)
    if (btn) btn->SetSealBtnInter(true);
  SetScrtButtonsIntrct(true);
  GoTo(42);
}

void Game07Manager::TickScratchTap(float dt) {
  CountDownNoThanks(dt, _btnScrtNoThanks ? &_btnScrtNoThanks->gameObject() : nullptr);
  if (_step == 0) {
    const int b = Game07Scene::_onClickButtonIdx;
    if (b < 0) return;
    if (b < SCRT_SELECT_MAX) {
      // A seal: opened only with a scratch item in hand (and only once).
      const bool sealed =
          !_scrtSelBtns[static_cast<size_t>(b)] || !_scrtSelBtns[static_cast<size_t>(b)]->sealOpenFlag();
      if (LocalUserData::_g07ScratchItem <= 0 || !sealed) {
        Game07Scene::_onClickButtonIdx = -1;
        return;
      }
      for (Game07ScratchSelBtn* btn : _scrtSelBtns)
        if (btn) btn->SetSealBtnInter(false);
      PlaySE("SCRATCH_TAP");
      if (_scene) _scene->AddSaveExecScratchItem(-1);
      UpdateScrtScratchItems();
      ++_scrtSelectCount;
      SetScrtButtonsIntrct(false);
      if (Game07ScratchSelBtn* btn = _scrtSelBtns[static_cast<size_t>(b)]) btn->StartSealOpen();
      _scrtOpenIdx = b;
      _timer = 0.0f;
      _step = 1;
    } else if (b == BTN_IDX_ITEM) {
      GoTo(44);
    } else {
      GoTo(49);
    }
    return;
  }
  _timer += dt;
  if (_timer < SCRT_SEAL_OPEN_TIME) return;
  const int v = _scrtSelectTbl[static_cast<size_t>(std::clamp(_scrtOpenIdx, 0, SCRT_SELECT_MAX - 1))];
  if (v == 0) {
    // Owned from this moment, before its notice shows.
    LocalUserData::SaveG07SkinItem(_scrtBigWinSkinItemIdx);
    LocalUserData::ExecSave();
    GoTo(43);
  } else if (v < 0) {
    _playGetExp = -v;
    _moveNext = 45;
    GoTo(100);
  } else {
    _playGetCoin = v;
    _moveNext = 41;
    GoTo(101);
  }
}

void Game07Manager::TickScratchSkinWon() {
  if (_step == 0) {
    if (_scene) _scene->OpenNewGetSkinLayer(_scrtBigWinSkinItemIdx);
    _step = 1;
  } else if (!_scene || !Shown(_scene->gobjNewGetSkinLayer())) {
    GoTo(41);
  }
}

void Game07Manager::TickScratchItemVideo() {
  bool rewarded = false;
  if (!PollRewardVideo(&rewarded)) return;
  if (rewarded) {
    if (_scene) _scene->AddSaveExecScratchItem(Game07Scene::SCRATCH_ITEM_MAX);
    UpdateScrtScratchItems();
    ShowOf(_btnScrtItem, false);
    ShowOf(_btnScrtNoThanks, false);
    _btnDelaySetTimer = 0.0f;
  }
  Game07Scene::_onClickButtonIdx = -1;
  GoTo(42);
  _timer = 0.0f;
}

}  // namespace Game07SceneGroup
