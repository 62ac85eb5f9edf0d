/*
 * Converts points between world, viewport and screen, builds the matching matrices, and keeps the
 * list of existing cameras that main() searches. Sizes run from the target through the rect to
 * pixelWidth() and pixelHeight(), whose ratio is the aspect shared by the matrices and the point
 * conversions. The screen conversions wrap the viewport ones, adding or removing the rect's offset
 * and pixel size.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

namespace platform {
namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> r;
  return r;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }
Camera::~Camera() {
  auto& r = Registry();
  // Keeps the remaining cameras in creation order, which settles ties in main().
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::all() { return Registry(); }

Camera* Camera::main() {
  Camera* best = nullptr;
  // The strict comparison lets the earlier created of two cameras at equal depth win.
  for (Camera* c : Registry())
    if (c->IsAlive() && c->isActiveAndEnabled() && !c->_target && (!best || c->_depth < best->_depth)) best = c;
  return best;
}

void Camera::SetClipPlanes(float n, float f) {
  _near = std::max(n, 1e-4f);
  // Measured from the near plane just stored, so SetClipPlanes(5, 2) gives 5 and 5.001 rather than
  // an inverted range.
  _far = std::max(f, _near + 1e-3f);
}

void Camera::SetRect(ViewportRect r) {
  r.x = math::Clamp01(r.x);
  r.y = math::Clamp01(r.y);
  // Relies on x being clamped already: x 0.75 with width 0.5 leaves 0.25, ending at the target's
  // right edge.
  r.width = math::Clamp(r.width, 0.0f, 1.0f - r.x);
  r.height = math::Clamp(r.height, 0.0f, 1.0f - r.y);
  _rect = r;
}

int Camera::targetWidth() const { return _target ? _target->width() : std::max(1, Input::screenWidth()); }
int Camera::targetHeight() const { return _target ? _target->height() : std::max(1, Input::screenHeight()); }
// At least one pixel even for an empty rect, so aspect() and ScreenToWorldPoint() never divide by
// zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(_rect.width * targetWidth()))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(_rect.height * targetHeight()))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::projectionMatrix() const {
  if (_orthographic) {
    float h = _orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
  }
  return glm::perspectiveLH_NO(_fieldOfView * DEG2RAD, aspect(), _near, _far);
}

Mat4 Camera::worldToCameraMatrix() const {
  // Scale does not change what a camera sees; the inverse of translate * rotate needs no general
  // 4x4 inverse.
  const Transform& t = transform();
  return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

// What projectionMatrix() * worldToCameraMatrix() gives, without building either (HUD labels
// follow the balls through this every frame).
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 view = glm::inverse(t.rotation()) * (world - t.position());
  float x, y;
  if (_orthographic) {
    x = view.x / (_orthographicSize * aspect());
    y = view.y / _orthographicSize;
  } else {
    const float focal = 1.0f / std::tan(_fieldOfView * DEG2RAD * 0.5f);
    // Keeps a point level with the camera from dividing by zero. Behind the camera w is negative
    // and x and y come out mirrored, so callers must check the sign of the returned z. At 60
    // degrees focal is about 1.732: a point 1 up and 1.732 ahead gives y = 1, the top edge.
    const float w = std::fabs(view.z) > 1e-8f ? view.z : 1e-8f;
    x = view.x * focal / aspect() / w;
    y = view.y * focal / w;
  }
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  // With rect x and width both 0.5 on an 800 pixel target, v.x = 0.5 lands at 400 + 200 = 600.
  return {_rect.x * targetWidth() + v.x * pixelWidth(), _rect.y * targetHeight() + v.y * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  Vec3 view;
  if (_orthographic) {
    view = {nx * _orthographicSize * aspect(), ny * _orthographicSize, vp.z};
  } else {
    // Half the view's height at distance 1, so the offsets below grow with vp.z; at vp.z = 0 every
    // x and y gives the camera's own position.
    float t = std::tan(_fieldOfView * DEG2RAD * 0.5f);
    view = {nx * vp.z * t * aspect(), ny * vp.z * t, vp.z};
  }
  const Transform& tr = transform();
  return tr.position() + tr.rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  float vx = (s.x - _rect.x * targetWidth()) / pixelWidth();
  float vy = (s.y - _rect.y * targetHeight()) / pixelHeight();
  return ViewportToWorldPoint({vx, vy, s.z});
}

}  // namespace platform
