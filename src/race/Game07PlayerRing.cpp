/*
 * Projects the player's ball through the race camera each late tick, turns the result into canvas
 * units and fits the ring's picture to it. OnLateTick decides whether the ring shows; the static
 * Place does the geometry and keeps no state between calls.
 */
#include "race/Game07PlayerRing.h"

#include "balls/Game07StageBall.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

using platform::Vec3;

Game07PlayerRing::Game07PlayerRing(Game07Manager* manager, platform::Image* image) : _manager(manager), _image(image) {}

bool Game07PlayerRing::Place(const Game07Manager& m, platform::Vec2& centre, float& diameter) {
  const Game07StageBall* b = m.ball(m.playerBallIdx());
  const platform::GameObject* model = b ? b->gobjModel() : nullptr;
  platform::Camera* cam = m._camera;
  if (!cam || !model || !model->activeInHierarchy()) return false;
  // The model's origin is the ball's centre; its edge a ball's radius to the camera's right.
  const Vec3 at = model->transform().position();
  const Vec3 c = cam->WorldToViewportPoint(at);
  const Vec3 e = cam->WorldToViewportPoint(at + cam->transform().right() * BALL_RADIUS);
  // A ball behind the camera has c.z at or below 0 and is refused. The 0.1 margin keeps the ring
  // up while the ball's centre is just past the screen's edge.
  if (!(c.z > 0.0f && c.x > -0.1f && c.x < 1.1f && c.y > -0.1f && c.y < 1.1f)) return false;
  const platform::Vec2 scale = m.ballTransPosScale(), ofs = m.ballTransOfs();
  const float w = Game07Manager::UI_BASE_RES_X * scale.x, h = Game07Manager::UI_BASE_RES_Y * scale.y;
  // Viewport y is a share of the height, so h / w restates it in widths before the length is
  // taken. With w 1000 and an edge 0.02 to the right, the radius is 20 and the diameter 2 * 20 *
  // 1.45 = 58.
  diameter = 2.0f * glm::length(platform::Vec2(e.x - c.x, (e.y - c.y) * h / w)) * w * RING_SCALE;
  centre = platform::Vec2(ofs.x + c.x * w, ofs.y + c.y * h);
  return true;
}

void Game07PlayerRing::OnLateTick() {
  platform::Image* image = _image.get();
  const Game07Manager* m = _manager.get();
  if (!image) return;
  platform::Vec2 centre{0, 0};
  float diameter = 0;
  const bool shown = m && Place(*m, centre, diameter);
  if (image->gameObject().activeSelf() != shown) image->gameObject().SetActive(shown);
  if (!shown) return;
  platform::RectTransform* rt = image->rectTransform();
  rt->SetAnchoredPosition(centre);
  rt->SetSizeDelta(platform::Vec2(diameter, diameter));
}

}  // namespace Game07SceneGroup
