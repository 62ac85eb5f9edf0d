#pragma once
// A camera: looks along its transform's +z (left-handed, y up) and draws every active renderer
// it sees into its viewport, on the screen or into a render-target texture. Cameras draw in
// order of depth (lower first; equal depths in creation order), each clearing as it is told.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace platform {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

// A rectangle in normalised viewport units of the target (0..1, (0, 0) bottom-left).
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool o) { _orthographic = o; }
  // Vertical field of view in degrees (perspective), clamped to 1..179.
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = math::Clamp(degrees, 1.0f, 179.0f); }
  // Half the viewport's height in world units (orthographic).
  float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float s) { _orthographicSize = s > 1e-4f ? s : 1e-4f; }
  float nearClipPlane() const { return _near; }
  float farClipPlane() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);

  Color backgroundColor() const { return _background; }
  void SetBackgroundColor(Color c) { _background = c; }
  CameraClear clearFlags() const { return _clear; }
  void SetClearFlags(CameraClear c) { _clear = c; }
  ViewportRect rect() const { return _rect; }
  void SetRect(ViewportRect r);
  float depth() const { return _depth; }
  void SetDepth(float d) { _depth = d; }
  // Draws into the texture (a render target, see Texture::CreateRenderTarget) instead of the
  // screen; null for the screen.
  const TexturePtr& targetTexture() const { return _target; }
  void SetTargetTexture(TexturePtr t) { _target = std::move(t); }

  // The pixel size of the target (the screen's drawable size, or the texture's) and of the viewport.
  int targetWidth() const;
  int targetHeight() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 projectionMatrix() const;     // view space -> GL clip space
  Mat4 worldToCameraMatrix() const;  // world -> view space (left-handed, +z ahead)
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // x, y in 0..1 across the viewport ((0, 0) bottom-left), z the distance ahead of the camera in
  // world units (negative behind it).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // x, y in pixels of the target ((0, 0) bottom-left), z as above.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse of WorldToViewportPoint (z is the distance ahead).
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // The first active, enabled camera that draws to the screen (lowest depth), or nullptr.
  static Camera* main();
  // Every live camera, in creation order (the renderer sorts them).
  static const std::vector<Camera*>& all();

 private:
  bool _orthographic = false;
  float _fieldOfView = 60.0f;
  float _orthographicSize = 5.0f;
  float _near = 0.3f, _far = 1000.0f;
  Color _background{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear _clear = CameraClear::SolidColor;
  ViewportRect _rect;
  float _depth = 0.0f;
  TexturePtr _target;
};

}  // namespace platform
