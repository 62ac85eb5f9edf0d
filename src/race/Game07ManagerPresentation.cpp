// The race manager's presentation: the race camera (fly-in, follow, goal orbit with the tower-top
// effects) and the in-race HUD (name labels, height markers, place icon, tutorial line, popup).
// Nothing here feeds back into the race: headless races run it without a camera or a canvas.
#include <algorithm>
#include <array>
#include <cmath>

#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"
#include "race/Game07NameLabelLayout.h"
#include "race/Game07PlayerRing.h"

namespace Game07SceneGroup {

using platform::Vec3;

namespace {
// Distance from the tower's axis, about 2.55 + 7 = 9.55, used both as the end of the fly-in and
// for the whole follow, so the camera doesn't jump outward or inward between the two.
constexpr float CAMERA_LEN = Game07Manager::TOWER_RADIUS + Game07Manager::CAMERA_OFS_R;
constexpr float CLEAR_TOWER_PTCL_RADIUS = Game07Manager::TOWER_RADIUS - 0.5f;
constexpr float NAME_FRAME_PADDING = 32.0f;  // reference px around a name

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

// The reference canvas grows along one axis to match the screen's shape. At 1080 x 2400 (ratio
// 0.45, below 1080/1920 = 0.5625) the y factor is 1.25 and the y offset -1200; at 1440 x 1920 the
// x factor is 1.33 and the x offset -720. Viewport 0.5 therefore lands on canvas 0 on both axes.
// Sizes below 1 count as 1, which keeps the divisions defined.
void Game07Manager::CalcBallTransFactors(int screenW, int screenH) {
  const float w = static_cast<float>(std::max(screenW, 1));
  const float h = static_cast<float>(std::max(screenH, 1));
  if (w / h < 0.5625f) {
    _ballTransPosScaleX = 1.0f;
    _ballTransPosScaleY = (UI_BASE_RES_X / w) * h / UI_BASE_RES_Y;
  } else {
    _ballTransPosScaleX = (UI_BASE_RES_Y / h) * w / UI_BASE_RES_X;
    _ballTransPosScaleY = 1.0f;
  }
  _ballTransOfsX = -UI_BASE_RES_X * 0.5f * _ballTransPosScaleX;
  _ballTransOfsY = -UI_BASE_RES_Y * 0.5f * _ballTransPosScaleY;
}

// Heights outside the tower are held at its ends. On 50 floors, height 25 gives 0.5 * 1006 + 22 =
// 525.
float Game07Manager::CalcMarkerPosY(float posY, int floorMax) {
  const float h = static_cast<float>(std::max(floorMax, 1));
  return std::clamp(posY, 0.0f, h) / h * MARKER_MAP_MOVE_LEN + MARKER_MAP_START_OFS;
}

// Column 4 is angle 0, so the camera stands at local (len, posY, 0). The position goes through the
// manager's transform, while the look point is taken as world space already. Both are stored
// before the camera check, so a headless race still has them for StartClearCamera.
void Game07Manager::CtrlCamera(float posX, float posY, float len, float lookX, float lookY, float lookZ) {
  const float th = CalcVrtlPosX2TowerAng(posX) * platform::DEG2RAD;
  _lastCameraPos = transform().TransformPoint(Vec3(std::cos(th) * len, posY, std::sin(th) * len));
  _lastLookAt = Vec3(lookX, lookY, lookZ);
  if (!_camera) return;
  platform::Transform& tr = _camera->transform();
  tr.SetPosition(_lastCameraPos);
  tr.LookAt(_lastLookAt);
}

// Sets both ends of the fly-in, so it must run before CtrlCameraFlyIn. Positions are held as
// (column, height, distance from the axis), look points in world space.
void Game07Manager::PrepareCameraFlyIn() {
  const Game07StageBall* p = _balls[_playerBallIdx];
  if (!p) return;
  const Vec3 camWorld = _camera ? _camera->transform().position() : _lastCameraPos;
  const Vec3 camFwd = _camera ? _camera->transform().forward() : Vec3(0, 0, 1);
  const Vec3 v = transform().InverseTransformPoint(camWorld);
  const float c = CalcVrtlTowerAng2PosX(std::atan2(v.z, v.x) * platform::RAD2DEG);
  const float dist = std::sqrt(v.x * v.x + v.z * v.z);
  // Picks the turn of the tower that starts the camera more than 8 columns below the ball's x, so
  // it swings round by over half a turn, towards rising x. With the ball at 2 and the camera at
  // column 12, 12 is not below 10, so the start is 12 - 16 - 16 = -20, a sweep of 22 columns.
  _cameraStartVrtlPos = Vec3((c < p->posX() + 8.0f ? c : c - 16.0f) - 16.0f, v.y, dist);
  // A point straight ahead of the camera's present view, so the first step of the flight doesn't
  // snap its direction.
  _cameraStartVrtlLook = camWorld + camFwd * dist;
  const Vec3 base = transform().position();
  _cameraEndVrtlPos = Vec3(p->posX(), p->posY() + CAMERA_OFS_Y0, CAMERA_LEN);
  _cameraEndVrtlLook = Vec3(base.x, p->posY() + CAMERA_OFS_Y1, base.z);
}

void Game07Manager::CtrlCameraFlyIn(float a) {
  // a runs from 1 (start) down to 0 (end); at 0.5 the flight is already 0.75 done, and it slows to
  // a stop. Blending column and distance rather than world points makes the camera circle the
  // tower instead of cutting through it.
  const float t = 1.0f - a * a;
  const Vec3 pos = Lerp(_cameraStartVrtlPos, _cameraEndVrtlPos, t);
  const Vec3 look = Lerp(_cameraStartVrtlLook, _cameraEndVrtlLook, t);
  CtrlCamera(pos.x, pos.y, pos.z, look.x, look.y, look.z);
}

// Follows the player's ball's height with a dead band from 0.25 below to 1.5 above; inside it the
// camera drifts slowly toward the top of the block the ball last landed on. Factors are per frame.
void Game07Manager::CtrlCameraFollow() {
  const Game07StageBall* p = _balls[_playerBallIdx];
  if (!p) return;
  // A reference, so the changes below persist in the field from frame to frame.
  float& f = _cameraDelayPosY;
  const float d = p->posY() - f;
  if (d > 1.5f) {
    // Only the part beyond the band is halved: a ball 2.5 above moves the camera height by 0.5
    // this frame.
    f += (d - 1.5f) * 0.5f;
  } else if (d < -0.25f) {
    f += (d + 0.25f) * 0.5f;
  } else {
    const float e = static_cast<float>(p->rankCellY() + 1) - f;
    // Block tops further away than this range are ignored, leaving the height where it is.
    if (e >= -0.5f && e <= 1.5f) f += e * 0.01f;
  }
  const Vec3 base = transform().position();
  CtrlCamera(p->posX(), f + CAMERA_OFS_Y0, CAMERA_LEN, base.x, f + CAMERA_OFS_Y1, base.z);
}

void Game07Manager::StartClearCamera() {
  if (_gobjCameraScreenEfct) _gobjCameraScreenEfct->SetActive(true);
  _clearCameraTimer = 0.0f;
  // From here the start and end fields hold world positions, not the fly-in's column, height and
  // distance. They begin at the last CtrlCamera result, so that call must have come first.
  _cameraStartVrtlPos = _lastCameraPos;
  _cameraStartVrtlLook = _lastLookAt;
  // The end point lies at half the present distance from the look point, turned 45 degrees about
  // the vertical.
  const Vec3 half = (_lastCameraPos - _lastLookAt) * 0.5f;
  _cameraEndVrtlPos =
      _lastLookAt + platform::math::AngleAxis(45.0f, Vec3(0, 1, 0)) * half + Vec3(0, CLEAR_CAMERA_OFS_Y, 0);
  // Zero keeps the tower effects off; CtrlClearCamera only runs them once the timer has been set
  // above zero.
  _clearTowerPtclTimer = 0.0f;
  _clearPtclSysAng = CalcVrtlPosX2TowerAng(_terrain.GetGoalVtrlX() + 0.5f);
}

void Game07Manager::CtrlClearCamera() {
  const float dt = platform::Time::deltaTime();
  _clearCameraTimer += dt;
  const float u = std::min(_clearCameraTimer / CLEAR_DRCT_TIME, 1.0f);
  // Eases out: halfway through the 5.1 s the move is 0.75 done.
  const float t = 1.0f - (u - 1.0f) * (u - 1.0f);
  const Game07StageBall* p = _balls[_playerBallIdx];
  // Read anew each frame, so the view settles on the ball even if it moves; without a ball the
  // look point stays fixed.
  const Vec3 ballPos = p ? p->transform().position() : _cameraStartVrtlLook;
  if (_camera) {
    platform::Transform& tr = _camera->transform();
    tr.SetPosition(Lerp(_cameraStartVrtlPos, _cameraEndVrtlPos, t));
    tr.LookAt(Lerp(_cameraStartVrtlLook, ballPos, t));
  }
  if (_clearTowerPtclTimer > 0.0f) {
    platform::ParticleSystem* ps0 = _psClearTowers[0];
    platform::ParticleSystem* ps1 = _psClearTowers[1];
    if (ps0 && !ps0->isPlaying()) {
      ps0->Play();
      if (ps1) ps1->Play();
    }
    // The timer counts down from 3 s, so the angle makes one full turn from the goal's column: at
    // 1.5 s left it has gone 180 degrees. The two emitters stay on opposite sides.
    const float ang =
        _clearPtclSysAng + CLEAR_TOWER_PTCL_MOVE_ANG * (1.0f - _clearTowerPtclTimer / CLEAR_TOWER_PTCL_TIME);
    const float h = static_cast<float>(_stageFloorMax);
    for (int k = 0; k < 2; ++k) {
      const float r = (ang + 180.0f * k) * platform::DEG2RAD;
      if (platform::ParticleSystem* ps = _psClearTowers[k])
        ps->transform().SetLocalPosition(
            Vec3(std::cos(r) * CLEAR_TOWER_PTCL_RADIUS, h, std::sin(r) * CLEAR_TOWER_PTCL_RADIUS));
    }
    _clearTowerPtclTimer -= dt;
    if (_clearTowerPtclTimer <= 0.0f) {
      _clearTowerPtclTimer = 0.0f;
      for (platform::ParticleSystem* ps : _psClearTowers)
        if (ps) ps->Stop();
    }
  }
}

void Game07Manager::UpdateGameLayer() {
  std::array<Game07NameLabelLayout::Label, BALL_MAX> labels{};
  for (int i = 0; i < BALL_MAX; ++i) {
    const Game07StageBall* b = _balls[i];
    // Widgets are indexed by label slot s, balls by i; the two orders differ.
    const int s = _nameMarkerPris[i];
    if (!b || s < 0 || s >= BALL_MAX) continue;
    if (platform::Image* frame = _imageBallNameFrames[s]; frame && _camera) {
      const Vec3 v = _camera->WorldToViewportPoint(b->transform().position() + Vec3(0.0f, 0.75f, 0.0f));
      // Behind the camera counts as off screen too.
      const bool off = v.y > 1.1f || v.y < -0.1f || v.x < -0.1f || v.x > 1.1f || v.z <= 0.0f;
      // A hidden label's entry stays unset, so the placement loop further down skips it.
      if (off) {
        if (frame->gameObject().activeSelf()) frame->gameObject().SetActive(false);
      } else {
        if (!frame->gameObject().activeSelf()) frame->gameObject().SetActive(true);
        if (platform::RectTransform* rt = _rtBallNames[s])
          labels[s] = {true,
                       platform::Vec2(_ballTransOfsX + v.x * UI_BASE_RES_X * _ballTransPosScaleX,
                                      _ballTransOfsY + v.y * UI_BASE_RES_Y * _ballTransPosScaleY),
                       rt->sizeDelta(), v.z};
      }
    }
    // Markers need no camera and move even while the ball's name is off screen; only y changes.
    if (platform::RectTransform* rt = _rtMarkers[s]) {
      const platform::Vec2 ap = rt->anchoredPosition();
      rt->SetAnchoredPosition(platform::Vec2(ap.x, CalcMarkerPosY(b->posY(), _stageFloorMax)));
    }
  }
  // The labels readable together: stacked apart, inside the screen, those behind the player's faded.
  const platform::UiRect screen{_ballTransOfsX, _ballTransOfsY, UI_BASE_RES_X * _ballTransPosScaleX,
                                UI_BASE_RES_Y * _ballTransPosScaleY};
  // The tutorial's line, while it shows, as wide as its words.
  platform::UiRect tuto{};
  const platform::RectTransform* tutoRt =
      _textTuto && _textTuto->gameObject().activeInHierarchy() ? _textTuto->rectTransform()->parentRect() : nullptr;
  if (tutoRt) {
    // The box is narrowed to the words, but never wider than the parent rectangle that holds the
    // line.
    const float w = std::min(_textTuto->preferredWidth(), tutoRt->sizeDelta().x);
    const platform::Vec2 c = tutoRt->anchoredPosition();
    tuto = {c.x - w * 0.5f, c.y - tutoRt->sizeDelta().y * 0.5f, w, tutoRt->sizeDelta().y};
  }
  // And the ring round the player's ball: another ball's name never covers it.
  std::array<platform::UiRect, 2> avoid{};
  size_t avoidCount = 0;
  // Entries are packed from the front, so the span passed to Arrange covers just the areas in use.
  if (tutoRt) avoid[avoidCount++] = tuto;
  platform::Vec2 ringAt{0, 0};
  float ring = 0;
  if (Game07PlayerRing::Place(*this, ringAt, ring))
    avoid[avoidCount++] = {ringAt.x - ring * 0.5f, ringAt.y - ring * 0.5f, ring, ring};
  Game07NameLabelLayout::Arrange(labels, _nameMarkerPris[_playerBallIdx], screen,
                                 std::span<const platform::UiRect>(avoid.data(), avoidCount));
  for (int s = 0; s < BALL_MAX; ++s) {
    if (!labels[s].shown) continue;
    if (platform::RectTransform* rt = _rtBallNames[s]) rt->SetAnchoredPosition(labels[s].pos);
    // The fade goes through the tint, apart from the colour that SyncHudLayers sets on the frame.
    const platform::Color tint(1.0f, 1.0f, 1.0f, labels[s].alpha);
    if (platform::Image* frame = _imageBallNameFrames[s]) frame->SetTint(tint);
    if (platform::Text* t = _textBallNameLabels[s]) t->SetTint(tint);
  }
  if (const Game07StageBall* p = _balls[_playerBallIdx]; p && p->rankNow() != _playerRankNowOld) {
    // The clamp protects the sprite index, while the unclamped place is remembered for the
    // comparison.
    const int r = std::clamp(p->rankNow(), 1, BALL_MAX);
    if (_imagePlayerRank && _sprPlayerRanks[r - 1]) _imagePlayerRank->SetSprite(_sprPlayerRanks[r - 1]);
    _playerRankNowOld = p->rankNow();
  }
}

// Mirrors the race's own HUD state (names, tutorial line, popup) into the widgets.
void Game07Manager::SyncHudLayers() {
  if (_hudNamesDirty) {
    _hudNamesDirty = false;
    for (int s = 0; s < BALL_MAX; ++s) {
      if (platform::Text* t = _textBallNameLabels[s]) {
        t->SetText(_textBallNames[s]);
        // The width is measured after SetText, so it fits the new name; UpdateGameLayer then lays
        // the labels out by this size.
        if (platform::RectTransform* rt = _rtBallNames[s])
          rt->SetSizeDelta(platform::Vec2(t->preferredWidth() + NAME_FRAME_PADDING, rt->sizeDelta().y));
      }
      if (platform::Image* frame = _imageBallNameFrames[s]) frame->SetColor(_imageBallNameFrameColors[s]);
      if (platform::Image* marker = _imageMarkers[s]) {
        platform::Color c = _imageBallNameFrameColors[s];
        // Markers are drawn opaque whatever alpha the frame colour has.
        c.a = 1.0f;
        marker->SetColor(c);
      }
    }
  }
  if (_textTuto) {
    if (_textTuto->gameObject().activeSelf() != _isTutoTextShown) _textTuto->gameObject().SetActive(_isTutoTextShown);
    if (_isTutoTextShown && _textTuto->text() != _tutoText) _textTuto->SetText(_tutoText);
  }
  if (_imageJumpExp) {
    const bool shown = _jumpExpPopupIdx >= 0;
    if (_imageJumpExp->gameObject().activeSelf() != shown) _imageJumpExp->gameObject().SetActive(shown);
    // shown is tested first because the index is -1 while the popup is hidden.
    if (shown && _sprJumpExps[_jumpExpPopupIdx] && _imageJumpExp->sprite() != _sprJumpExps[_jumpExpPopupIdx])
      _imageJumpExp->SetSprite(_sprJumpExps[_jumpExpPopupIdx]);
  }
}

}  // namespace Game07SceneGroup
