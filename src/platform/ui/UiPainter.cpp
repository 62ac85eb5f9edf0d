/*
 * Turns quads given in an element's local units, or directly in pixels, into one indexed triangle
 * list. The element placement and the clip are state that must be set before the quads they apply
 * to. All quads end up in Push, which extends the last draw command or starts a new one. Commands
 * keep the order of the calls, so a quad can only join the command right before it.
 */
#include "platform/ui/UiPainter.h"

#include <cmath>

namespace platform {

void UiPainter::Clear() {
  _list.Clear();
  _scissor.reset();
  _scissorPx.reset();
  _affine = {};
}

void UiPainter::SetScissor(std::optional<UiRect> s) {
  _scissor = s;
  _scissorPx.reset();
  if (s) {
    // Whole pixels that the clip rectangle covers at least half of.
    int x0 = static_cast<int>(std::lround(s->x)), y0 = static_cast<int>(std::lround(s->y));
    // The edges are rounded, not the size: x 10.4 with width 5.2 runs from 10 to 16, which is 6
    // pixels wide.
    int x1 = static_cast<int>(std::lround(s->x + s->width)), y1 = static_cast<int>(std::lround(s->y + s->height));
    // A rectangle of negative size becomes an empty clip, which is still a clip, unlike no value.
    _scissorPx = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
}

// Lengths of the mapped unit axes, so that rotation does not change the result.
float UiPainter::pixelsPerUnit() const { return std::max(glm::length(_affine.ax), glm::length(_affine.ay)); }

bool UiPainter::axisAligned() const {
  const float eps = 1e-4f;
  return std::fabs(_affine.ax.y) < eps && std::fabs(_affine.ay.x) < eps && _affine.ax.x > 0 && _affine.ay.y > 0;
}

void UiPainter::Push(const Texture* texture, const Vec2 px[4], const Vec2 uv[4], Color color) {
  if (color.a <= 0.0f) return;  // invisible: nothing to blend
  auto& cmds = _list.commands;
  // Clips are compared after rounding, so different rectangles that land on the same pixels share
  // a command.
  bool same = !cmds.empty() && cmds.back().texture == texture && cmds.back().scissor == _scissorPx.has_value() &&
              (!_scissorPx || cmds.back().scissorRect == *_scissorPx);
  if (!same) {
    UiDrawCommand c;
    c.texture = texture;
    c.firstIndex = static_cast<uint32_t>(_list.indices.size());
    c.scissor = _scissorPx.has_value();
    if (_scissorPx) c.scissorRect = *_scissorPx;
    cmds.push_back(c);
  }
  auto base = static_cast<uint32_t>(_list.vertices.size());
  for (int i = 0; i < 4; ++i) _list.vertices.push_back({px[i], uv[i], color});
  // Indices count from the start of the whole list: the second quad gets 4, 5, 6, 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _list.indices.push_back(base + i);
  cmds.back().indexCount += 6;
}

void UiPainter::AddQuad(const Texture* texture, const Vec2 local[4], const Vec2 uv[4], Color color) {
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = _affine.Apply(local[i]);
  Push(texture, px, uv, color);
}

void UiPainter::AddRect(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  const Vec2 local[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  AddQuad(texture, local, uv, color);
}

void UiPainter::AddScreenRect(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  const Vec2 px[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  Push(texture, px, uv, color);
}

}  // namespace platform
