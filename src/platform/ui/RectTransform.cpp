/*
 * Turns anchors, pivot and size into each element's rectangle and writes the resulting local x, y
 * to its Transform. Every setter runs the same path: take in moves made through the Transform,
 * change the fields, then lay out this element and the elements below it. Rectangles are worked
 * out on demand by climbing the parents, while a layout pass hands them downwards. The screen
 * queries build on the same rectangle, carried through the world matrix and the canvas's fit.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  // Only a found parent element is served from the cache. A parent without one is looked up again
  // on each call, so a RectTransform added to it later is noticed.
  if (!p) return nullptr;
  // Layout asks for the parent all the time; the answer only changes with the parent itself.
  if (p == _parentSeen)
    if (RectTransform* r = _parentRect.get()) return r;
  RectTransform* r = p->gameObject().GetComponent<RectTransform>();
  _parentSeen = p;
  _parentRect = r;
  return r;
}

Canvas* RectTransform::canvas() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

// A move made through the Transform since the last layout shifts the anchored position by as much.
void RectTransform::SyncFromTransform() const {
  if (parentRect()) SyncWithParent();
}

void RectTransform::SyncWithParent() const {
  Vec3 lp = transform().localPosition();
  Vec2 now(lp.x, lp.y);
  // Example: last written (10, 0), Transform now at (15, 0), so the anchored position grows by (5,
  // 0). Updating _written keeps the same move from being counted twice.
  if (now != _written) {
    _anchoredPosition += now - _written;
    _written = now;
  }
}

Vec2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return _anchoredPosition;
}

UiRect RectTransform::rect() const {
  if (RectTransform* p = parentRect()) {
    const UiRect pr = p->rect();
    return RectUnder(&pr);
  }
  return RectUnder(nullptr);
}

UiRect RectTransform::RectUnder(const UiRect* parent) const {
  Vec2 size = _sizeDelta;
  // Example: parent width 200, anchors 0.25 to 0.75 and sizeDelta 20 give 100 + 20 = 120; with
  // pivot 0.5 the rectangle starts at x = -60.
  if (parent) size += parent->size() * (_anchorMax - _anchorMin);
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::UpdateLayout() {
  if (RectTransform* p = parentRect()) {
    const UiRect pr = p->rect();
    LayoutUnder(&pr);
  } else {
    LayoutUnder(nullptr);
  }
}

// Without a parent element the Transform is left alone and only the children are placed. Children
// lacking a RectTransform are skipped together with everything below them.
void RectTransform::LayoutUnder(const UiRect* parent) {
  if (parent) {
    SyncWithParent();
    const Vec2 anchorRef = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    // The parent's min is measured from its pivot, the origin of the child's local position.
    // Example: parent width 200, pivot 0.5, both anchors 0, anchored x 10: -100 + 0 + 10 = -90.
    const Vec2 lp = parent->min() + parent->size() * anchorRef + _anchoredPosition;
    const Vec3 cur = transform().localPosition();
    transform().SetLocalPosition({lp.x, lp.y, cur.z});
    _written = lp;
  }
  const Transform& t = transform();
  if (t.children().empty()) return;
  const UiRect own = RectUnder(parent);
  for (Transform* child : t.children())
    if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->LayoutUnder(&own);
}

void RectTransform::Changed() { UpdateLayout(); }

void RectTransform::SetAnchorMin(Vec2 v) {
  SyncFromTransform();
  _anchorMin = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  SyncFromTransform();
  _anchorMax = v;
  Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SyncFromTransform();
  _anchorMin = min;
  _anchorMax = max;
  Changed();
}
void RectTransform::SetPivot(Vec2 v) {
  SyncFromTransform();
  _pivot = v;
  Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // The sync must come before the assignment; otherwise LayoutUnder would add a pending Transform
  // move on top of the new position.
  SyncFromTransform();
  _anchoredPosition = v;
  Changed();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  SyncFromTransform();
  _sizeDelta = v;
  Changed();
}

void RectTransform::Stretch() {
  SyncFromTransform();
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _sizeDelta = {0, 0};
  _anchoredPosition = {0, 0};
  Changed();
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot) {
  SyncFromTransform();
  _anchorMin = _anchorMax = anchor;
  _sizeDelta = size;
  _anchoredPosition = position;
  _pivot = pivot;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  SyncFromTransform();
  int a = axis == 0 ? 0 : 1;
  float parentSize = 0;
  if (RectTransform* p = parentRect()) parentSize = p->rect().size()[a];
  // RectUnder solved for sizeDelta. Example: parent 200, anchors 0 to 1, wanted size 150 gives
  // -50. With no parent element sizeDelta becomes the size itself.
  _sizeDelta[a] = size - parentSize * (_anchorMax[a] - _anchorMin[a]);
  Changed();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  UiRect r = rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint({r.x, r.y, 0});
  out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
  out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
  Vec3 w[4];
  GetWorldCorners(w);
  Canvas* c = canvas();
  // With no canvas above, world x, y are passed on as they are.
  for (int i = 0; i < 4; ++i) out[i] = c ? c->WorldToScreen(w[i]) : Vec2(w[i].x, w[i].y);
}

UiRect RectTransform::screenRect() const {
  Vec2 s[4];
  GetScreenCorners(s);
  Vec2 lo = s[0], hi = s[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, s[i]);
    hi = glm::max(hi, s[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  Canvas* c = canvas();
  if (!c) return false;
  // screen = centre + scale * (canvasInv * world)(xy); solve the 2x2 affine of this element.
  Mat4 m = c->transform().worldToLocalMatrix() * transform().localToWorldMatrix();
  float s = c->scaleFactor();
  Vec2 o = c->screenCenter() + s * Vec2(m[3].x, m[3].y);
  Vec2 ax = s * Vec2(m[0].x, m[0].y), ay = s * Vec2(m[1].x, m[1].y);
  float det = ax.x * ay.y - ax.y * ay.x;
  // A zero determinant means the element is flattened on screen, for instance by a zero scale, and
  // has no inverse. local is left unset on both false returns.
  if (std::fabs(det) < 1e-12f) return false;
  Vec2 d = screen - o;
  // Cramer's rule for o + local.x * ax + local.y * ay = screen.
  local = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  // Testing in local space keeps the hit exact for rotated elements, where screenRect() would be
  // too large.
  return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace platform
