#pragma once
// A canvas: the root of a tree of UI elements, laid out in canvas units of the 1080 x 1920
// portrait reference and fitted into the screen (width matched on screens narrower than 9:16,
// height otherwise; the reference area is centred and whatever lies outside it still shows).
//
// The canvas object needs a RectTransform; the canvas sets it to the reference size. Canvases are
// drawn every frame after the 3D cameras: those drawn by a camera first (by the camera's depth),
// then the overlays, each group by sortingOrder and then in creation order; later ones are on top
// and hit first. Both kinds fill the whole screen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace platform {

class Graphic;

class Canvas : public Component {
 public:
  enum class RenderMode { Overlay, Camera };
  static constexpr float REFERENCE_WIDTH = static_cast<float>(REFERENCE_SCREEN_WIDTH);
  static constexpr float REFERENCE_HEIGHT = static_cast<float>(REFERENCE_SCREEN_HEIGHT);

  RenderMode renderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode m) { _renderMode = m; }
  // The camera that draws a Camera-mode canvas (a platform::Camera orders such canvases by depth).
  Component* worldCamera() const { return _worldCamera.get(); }
  void SetWorldCamera(Component* camera) {
    _worldCamera = camera;
    if (camera) _renderMode = RenderMode::Camera;
  }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  static float ScaleFactorFor(int screenWidth, int screenHeight);
  // Pixel position of the canvas's origin (the centre of the reference area).
  Vec2 screenCenter() const;
  // World point (in this canvas's tree) -> screen pixels, and canvas-local units -> pixels.
  Vec2 WorldToScreen(Vec3 world) const;
  Vec2 CanvasToScreen(Vec2 canvasLocal) const { return screenCenter() + canvasLocal * scaleFactor(); }
  Vec2 ScreenToCanvas(Vec2 screen) const { return (screen - screenCenter()) / scaleFactor(); }
  RectTransform* rectTransform() const;
  // local units of `element` -> pixels.
  UiAffine ElementToScreen(const Transform& element) const;
  UiAffine ElementToScreen(const Transform& element, const Mat4& canvasWorldToLocal) const;

  // Live, active canvases in drawing order (bottom first).
  static std::vector<Canvas*> SortedCanvases();
  // Lays out every canvas and paints them all into `painter` (cleared first). The engine's draw
  // phase does this every frame; tests and tools may call it directly.
  static void PaintAll(UiPainter& painter);
  void Paint(UiPainter& painter);
  // Graphics of this canvas that are raycast targets, in drawing order, with their clip (pixels).
  struct Target {
    Graphic* graphic;
    std::optional<UiRect> clip;
    UiAffine toScreen;  // the graphic's local units -> pixels
  };
  void CollectTargets(std::vector<Target>& out);
  // The last UI frame painted by the draw phase (for tests: what went to the screen).
  static const UiPainter& lastFrame();

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  RenderMode _renderMode = RenderMode::Overlay;
  Ref<Component> _worldCamera;
  int _sortingOrder = 0;
  long long _order = 0;
};

}  // namespace platform
