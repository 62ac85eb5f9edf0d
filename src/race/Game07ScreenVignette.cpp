#include "race/Game07ScreenVignette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/ImageData.h"
#include "platform/render/Texture.h"

namespace Game07SceneGroup {

using platform::Vec2;

namespace {

constexpr int SIZE = 64;  // texels a side

// The picture: alpha grows with the square of the distance past 45 % of the half-diagonal.
platform::ImageData Picture() {
  platform::ImageData img{SIZE, SIZE, std::vector<uint8_t>(SIZE * SIZE * 4)};
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const float dx = (x + 0.5f) / SIZE * 2.0f - 1.0f, dy = (y + 0.5f) / SIZE * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / 1.4142f;
      const float a = platform::math::Clamp01((d - 0.45f) / 0.55f);
      uint8_t* p = &img.rgba[(y * SIZE + x) * 4];
      p[0] = 255;
      p[1] = 214;
      p[2] = 90;
      p[3] = static_cast<uint8_t>(a * a * 200.0f);
    }
  return img;
}

// The nearest texel centre with any alpha, less the reach of bilinear filtering (a texel's
// diagonal), as a radius in the picture's half-size.
float ClearRadius(const platform::ImageData& img) {
  float nearest = 2.0f;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 0) {
        const float dx = (x + 0.5f) / img.width * 2.0f - 1.0f, dy = (y + 0.5f) / img.height * 2.0f - 1.0f;
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
      }
  const float texel = std::hypot(2.0f / img.width, 2.0f / img.height);
  return std::max(0.0f, nearest - texel);
}

}  // namespace

Game07ScreenVignette::Game07ScreenVignette() {
  platform::ImageData img = Picture();
  _clearRadius = ClearRadius(img);
  _sprite = platform::Sprite::Create(platform::Texture::FromImage(std::move(img)));
  SetRaycastTarget(false);
}

// Quads from the hole's outline (a polygon inside the clear circle) out to the rectangle's
// edge along the same rays; uvs follow the position, as on the whole quad.
void Game07ScreenVignette::Populate(platform::UiPainter& painter) {
  platform::RectTransform* rt = rectTransform();
  if (!rt || !_sprite) return;
  const platform::UiRect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  const Vec2 centre = r.min() + r.size() * 0.5f, half = r.size() * 0.5f;
  const platform::Texture* tex = _sprite->texture.get();
  const platform::Color c = drawColor();
  // A point in the rectangle's half-size units (-1..1 each way) as a local point and its uv.
  auto local = [&](Vec2 n) { return centre + n * half; };
  auto uv = [&](Vec2 n) { return _sprite->Uv(n * 0.5f + 0.5f); };
  Vec2 inner[SEGMENTS + 1], outer[SEGMENTS + 1];
  for (int i = 0; i <= SEGMENTS; ++i) {
    const float a = 2.0f * platform::PI * static_cast<float>(i % SEGMENTS) / SEGMENTS;
    const Vec2 dir(std::cos(a), std::sin(a));
    inner[i] = dir * _clearRadius;
    outer[i] = dir / std::max(std::fabs(dir.x), std::fabs(dir.y));  // where the ray meets the edge
  }
  for (int i = 0; i < SEGMENTS; ++i) {
    const Vec2 n[4] = {inner[i], outer[i], outer[i + 1], inner[i + 1]};
    const Vec2 pos[4] = {local(n[0]), local(n[1]), local(n[2]), local(n[3])};
    const Vec2 uvs[4] = {uv(n[0]), uv(n[1]), uv(n[2]), uv(n[3])};
    painter.AddQuad(tex, pos, uvs, c);
  }
}

}  // namespace Game07SceneGroup
