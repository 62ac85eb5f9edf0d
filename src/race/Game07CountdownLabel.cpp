#include "race/Game07CountdownLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Text.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

Game07CountdownLabel::Game07CountdownLabel(Game07Manager* manager, platform::Text* text)
    : _manager(manager), _text(text) {}

void Game07CountdownLabel::OnLateTick() {
  Game07Manager* m = _manager.get();
  platform::Text* t = _text.get();
  if (!m || !t || !m->IsCountdown()) return;
  const float left = std::max(m->timer(), 0.0f);
  const int n = std::clamp(static_cast<int>(std::ceil(left)), 1, 3);
  const std::string s = std::to_string(n);
  if (t->text() != s) t->SetText(s);
  // Each number fades out at the end of its second. (Not scaled: glyphs are rasterised at their
  // on-screen size, and a size per frame would fill the glyph atlas.)
  const float phase = left - static_cast<float>(n - 1);  // 1 -> 0 over each number's second
  platform::Color c = t->color();
  c.a = std::clamp(phase * 3.0f, 0.0f, 1.0f);  // solid, then gone in the last third
  t->SetColor(c);
}

}  // namespace Game07SceneGroup
