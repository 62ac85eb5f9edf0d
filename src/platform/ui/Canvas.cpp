/*
 * Fits trees of UI elements to the screen and paints all enabled canvases into one shared draw
 * list per frame. Enabling a canvas adds it to a registry and claims the engine's canvas frame
 * slot; the slot's function sorts the live canvases, has each lay itself out and walk its active
 * objects depth-first, then submits the list. Painting and the collection of raycast targets share
 * that walk, so both see the same order and mask clips.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

struct CanvasRegistry {
  std::vector<Canvas*> live;  // enabled canvases, in the order they were enabled
  long long nextOrder = 0;
  UiPainter frame;
};
CanvasRegistry& R() {
  static CanvasRegistry* r = new CanvasRegistry();  // outlives components destroyed at exit
  return *r;
}

// An absent `a` means unclipped. Rectangles that don't overlap give a zero size, not an absent
// clip: x spans 0..10 and 20..30 give x0 = 20, x1 = 10 and width 0.
std::optional<UiRect> Intersect(const std::optional<UiRect>& a, const UiRect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
  return UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The frame's canvas slot: every canvas paints into one list, drawn over the cameras.
void DrawCanvases() {
  if (!Renderer::IsInstalled()) return;  // nobody would see the list (a race simulated without a screen)
  Canvas::PaintAll(R().frame);
  SubmitUiDrawList(R().frame.list());
}

}  // namespace

// Compares aspect ratios by cross-multiplying. On a 540 x 1920 screen 540 * 1920 is below 1920 *
// 1080, so the factor is 540 / 1080 = 0.5. A screen without size gets 1, which keeps
// ScreenToCanvas from dividing by zero.
float Canvas::ScaleFactorFor(int w, int h) {
  if (w <= 0 || h <= 0) return 1.0f;
  // Narrower than the reference: match width; otherwise match height.
  if (static_cast<float>(w) * REFERENCE_HEIGHT < static_cast<float>(h) * REFERENCE_WIDTH)
    return static_cast<float>(w) / REFERENCE_WIDTH;
  return static_cast<float>(h) / REFERENCE_HEIGHT;
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Input::screenWidth(), Input::screenHeight()); }

Vec2 Canvas::screenCenter() const {
  return {static_cast<float>(Input::screenWidth()) * 0.5f, static_cast<float>(Input::screenHeight()) * 0.5f};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  Vec3 local = transform().InverseTransformPoint(world);
  return CanvasToScreen({local.x, local.y});
}

RectTransform* Canvas::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

UiAffine Canvas::ElementToScreen(const Transform& element) const {
  return ElementToScreen(element, transform().worldToLocalMatrix());
}

UiAffine Canvas::ElementToScreen(const Transform& element, const Mat4& canvasWorldToLocal) const {
  // Takes the element's local space through the world into the canvas's: columns 0 and 1 hold the
  // axes, column 3 the origin, and z is dropped.
  Mat4 m = canvasWorldToLocal * element.localToWorldMatrix();
  float s = scaleFactor();
  UiAffine a;
  a.origin = screenCenter() + s * Vec2(m[3].x, m[3].y);
  a.ax = s * Vec2(m[0].x, m[0].y);
  a.ay = s * Vec2(m[1].x, m[1].y);
  return a;
}

void Canvas::OnCreate() {
  _order = R().nextOrder++;  // creation order breaks ties of sort order
  RectTransform* rt = rectTransform();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({REFERENCE_WIDTH, REFERENCE_HEIGHT});
}

void Canvas::OnEnabled() {
  auto& r = R();
  r.live.push_back(this);
  Engine::Get().SetFrameSlot(FrameSlot::Canvases, DrawCanvases);
}

void Canvas::OnDisabled() {
  auto& r = R();
  r.live.erase(std::remove(r.live.begin(), r.live.end(), this), r.live.end());
  if (r.live.empty()) Engine::Get().SetFrameSlot(FrameSlot::Canvases, nullptr);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : R().live)
    if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
  // A camera canvas whose camera is gone draws as an overlay.
  auto camera = [](const Canvas* c) -> const Camera* {
    return c->_renderMode == RenderMode::Camera ? dynamic_cast<const Camera*>(c->_worldCamera.get()) : nullptr;
  };
  // Equal camera depths fall through to the sorting order and then the creation number, so the
  // result doesn't depend on when canvases were enabled.
  std::stable_sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) {
    const Camera *ca = camera(a), *cb = camera(b);
    if ((ca != nullptr) != (cb != nullptr)) return ca != nullptr;  // camera canvases under overlays
    if (ca && cb && ca != cb && ca->depth() != cb->depth()) return ca->depth() < cb->depth();
    if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
    return a->_order < b->_order;
  });
  return out;
}

const UiPainter& Canvas::lastFrame() { return R().frame; }

void Canvas::PaintAll(UiPainter& painter) {
  // Must come before any painting: it may empty or replace the glyph atlas, and glyphs already
  // painted would keep texture coordinates into the old one.
  Font::BeginFrame();
  painter.Clear();
  for (Canvas* c : SortedCanvases()) c->Paint(painter);
}

namespace {

// Depth-first over active objects; `visit` gets each graphic with the clip of the masks above it.
template <class Fn>
void Walk(const Canvas& canvas, Transform& t, std::optional<UiRect> clip, Fn&& visit) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy() || !o.IsAlive()) return;
  // Masks get a pass of their own, so a mask also clips graphics on its own object, whatever the
  // component order. `clip` is a copy, so siblings are unaffected.
  for (auto& c : o.components())
    if (c->IsAlive() && c->enabled())
      if (dynamic_cast<RectMask*>(c.get()))
        if (auto* rt = o.GetComponent<RectTransform>()) clip = Intersect(clip, rt->screenRect());
  for (auto& c : o.components())
    if (c->IsAlive() && c->enabled())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) visit(g, clip);
  for (Transform* child : t.children()) Walk(canvas, *child, clip, visit);
}

}  // namespace

void Canvas::Paint(UiPainter& painter) {
  // Layout runs first because the mask rectangles and element matrices read below depend on it.
  if (RectTransform* rt = rectTransform()) rt->UpdateLayout();
  const Mat4 inv = transform().worldToLocalMatrix();
  Walk(*this, transform(), std::nullopt, [&](Graphic* g, const std::optional<UiRect>& clip) {
    if (!g->rectTransform()) return;
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    painter.SetElement(ElementToScreen(g->transform(), inv));
    painter.SetScissor(clip);
    g->Populate(painter);
  });
  painter.SetScissor(std::nullopt);
}

void Canvas::CollectTargets(std::vector<Target>& out) {
  if (RectTransform* rt = rectTransform()) rt->UpdateLayout();
  const Mat4 inv = transform().worldToLocalMatrix();
  Walk(*this, transform(), std::nullopt, [&](Graphic* g, const std::optional<UiRect>& clip) {
    // Unlike Paint, keeps targets whose clip is empty; the clip travels along for the hit test.
    if (g->raycastTarget() && g->rectTransform()) out.push_back({g, clip, ElementToScreen(g->transform(), inv)});
  });
}

}  // namespace platform
