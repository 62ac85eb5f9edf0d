#include "race/Game07NameLabelLayout.h"

#include <algorithm>

namespace Game07SceneGroup {

using platform::Vec2;
using Label = Game07NameLabelLayout::Label;

namespace {

// The nearest position to `p` that keeps a label of `size` inside the screen's margins (and above
// the banner's strip).
Vec2 KeepInside(Vec2 p, Vec2 size, const platform::UiRect& screen) {
  const float m = Game07NameLabelLayout::MARGIN;
  const float left = screen.x + m + size.x * 0.5f, right = screen.x + screen.width - m - size.x * 0.5f;
  const float bottom = screen.y + m + Game07NameLabelLayout::FOOT_CLEAR, top = screen.y + screen.height - m - size.y;
  return {left <= right ? std::clamp(p.x, left, right) : screen.x + screen.width * 0.5f,
          bottom <= top ? std::clamp(p.y, bottom, top) : bottom};
}

// Whether two labels at these positions come closer than the gap.
bool Overlap(Vec2 a, Vec2 sa, Vec2 b, Vec2 sb) {
  const float g = Game07NameLabelLayout::GAP;
  return a.x - sa.x * 0.5f < b.x + sb.x * 0.5f + g && b.x - sb.x * 0.5f < a.x + sa.x * 0.5f + g &&
         a.y < b.y + sb.y + g && b.y < a.y + sa.y + g;
}

}  // namespace

void Game07NameLabelLayout::Arrange(std::array<Label, LABEL_MAX>& labels, int player, platform::UiRect screen,
                                    std::span<const platform::UiRect> avoid) {
  const bool playerShown = player >= 0 && player < LABEL_MAX && labels[player].shown;
  std::array<int, LABEL_MAX> order{};
  int count = 0;
  if (playerShown) order[count++] = player;
  std::array<int, LABEL_MAX> others{};
  int otherCount = 0;
  for (int i = 0; i < LABEL_MAX; ++i)
    if (labels[i].shown && i != player) others[otherCount++] = i;
  std::stable_sort(others.begin(), others.begin() + otherCount,
                   [&](int a, int b) { return labels[a].depth < labels[b].depth; });
  for (int k = 0; k < otherCount; ++k) order[count++] = others[k];

  const float top = screen.y + screen.height - MARGIN;
  for (int k = 0; k < count; ++k) {
    Label& l = labels[order[k]];
    Vec2 p = KeepInside(l.anchor, l.size, screen);
    bool down = false;  // no room left above: stack below instead
    // Each step clears one placed label, so there are at most as many steps as labels twice over.
    for (int step = 0; step < 2 * LABEL_MAX + 2; ++step) {
      // What it runs into: a label placed before it, or a rectangle to avoid (not the player's own label).
      Vec2 hitPos{0, 0}, hitSize{0, 0};
      bool hit = false;
      for (int j = 0; j < k && !hit; ++j)
        if (Overlap(p, l.size, labels[order[j]].pos, labels[order[j]].size)) {
          hit = true;
          hitPos = labels[order[j]].pos;
          hitSize = labels[order[j]].size;
        }
      if (order[k] != player)
        for (const platform::UiRect& r : avoid) {
          const Vec2 ap(r.x + r.width * 0.5f, r.y), as(r.width, r.height);
          if (!hit && Overlap(p, l.size, ap, as)) {
            hit = true;
            hitPos = ap;
            hitSize = as;
          }
        }
      if (!hit) break;
      if (!down && hitPos.y + hitSize.y + GAP + l.size.y <= top) {
        p.y = hitPos.y + hitSize.y + GAP;
      } else {
        down = true;
        p.y = hitPos.y - GAP - l.size.y;
      }
    }
    l.pos = KeepInside(p, l.size, screen);
    l.alpha = playerShown && order[k] != player && l.depth > labels[player].depth + BEHIND_DEPTH ? BEHIND_ALPHA : 1.0f;
  }
  for (Label& l : labels)
    if (!l.shown) l.alpha = 1.0f;
}

}  // namespace Game07SceneGroup
