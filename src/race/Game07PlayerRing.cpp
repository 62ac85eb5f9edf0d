#include "race/Game07PlayerRing.h"

#include "balls/Game07StageBall.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

using platform::Vec3;

Game07PlayerRing::Game07PlayerRing(Game07Manager* manager, platform::Image* image) : _manager(manager), _image(image) {}

void Game07PlayerRing::OnLateTick() {
  platform::Image* image = _image.get();
  Game07Manager* m = _manager.get();
  if (!image) return;
  const Game07StageBall* b = m ? m->ball(m->playerBallIdx()) : nullptr;
  const platform::GameObject* model = b ? b->gobjModel() : nullptr;
  platform::Camera* cam = m ? m->_camera : nullptr;
  bool shown = cam && model && model->activeInHierarchy();
  Vec3 c{0, 0, 0}, e{0, 0, 0};
  if (shown) {
    // The model's origin is the ball's centre; its edge a ball's radius to the camera's right.
    const Vec3 centre = model->transform().position();
    c = cam->WorldToViewportPoint(centre);
    e = cam->WorldToViewportPoint(centre + cam->transform().right() * BALL_RADIUS);
    shown = c.z > 0.0f && c.x > -0.1f && c.x < 1.1f && c.y > -0.1f && c.y < 1.1f;
  }
  if (image->gameObject().activeSelf() != shown) image->gameObject().SetActive(shown);
  if (!shown) return;
  const platform::Vec2 scale = m->ballTransPosScale(), ofs = m->ballTransOfs();
  const float w = Game07Manager::UI_BASE_RES_X * scale.x;
  const float d = 2.0f *
                  glm::length(platform::Vec2(e.x - c.x, (e.y - c.y) * Game07Manager::UI_BASE_RES_Y * scale.y / w)) * w *
                  RING_SCALE;
  platform::RectTransform* rt = image->rectTransform();
  rt->SetAnchoredPosition(platform::Vec2(ofs.x + c.x * w, ofs.y + c.y * Game07Manager::UI_BASE_RES_Y * scale.y));
  rt->SetSizeDelta(platform::Vec2(d, d));
}

}  // namespace Game07SceneGroup
