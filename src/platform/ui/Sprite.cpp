#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

Vec4 Sprite::border() const {
  return Vec4(rect.borderLeft, rect.borderBottom, rect.borderRight, rect.borderTop) / pixelsPerUnit;
}

Vec2 Sprite::Uv(Vec2 f) const {
  float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
  float th = texture ? static_cast<float>(texture->height()) : 1.0f;
  // SpriteRect counts y from the top; texture v runs up from the bottom.
  float px = static_cast<float>(rect.x) + f.x * static_cast<float>(rect.width);
  float pyTop = static_cast<float>(rect.y) + (1.0f - f.y) * static_cast<float>(rect.height);
  return {px / tw, 1.0f - pyTop / th};
}

std::optional<Color> Sprite::solidMiddle() const {
  if (!_middle || !texture || texture->version() != _middleVersion) return std::nullopt;
  return _middle;
}

void Sprite::FindSolidMiddle() {
  _middle.reset();
  _middleReach = Vec4(0, 0, 0, 0);
  if (!texture || texture->format() != TextureFormat::Rgba8 || texture->wrap() != TextureWrap::Clamp ||
      texture->filter() == TextureFilter::Trilinear || !hasBorder())
    return;
  const ImageData& img = texture->pixels();
  if (img.width != texture->width() || img.height != texture->height() || img.rgba.empty()) return;
  // Rows count from the top here, as in the rectangle. A linear filter at the middle's outer
  // pixels blends in the border texel next to it, so one more on every side.
  const int x0 = std::max(rect.x + rect.borderLeft - 1, 0);
  const int x1 = std::min(rect.x + rect.width - rect.borderRight, img.width - 1);
  const int y0 = std::max(rect.y + rect.borderTop - 1, 0);
  const int y1 = std::min(rect.y + rect.height - rect.borderBottom, img.height - 1);
  if (x0 > x1 || y0 > y1) return;
  const uint8_t* first = &img.rgba[(static_cast<size_t>(y0) * img.width + x0) * 4];
  auto alike = [&](int ax, int ay, int bx, int by) {
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x)
        if (!std::equal(first, first + 4, &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4])) return false;
    return true;
  };
  if (!alike(x0, y0, x1, y1)) return;
  _middle = Color::Bytes(first[0], first[1], first[2], first[3]);
  _middleVersion = texture->version();
  // Each border's columns (rows) across the middle's rows (columns), from the middle outward, while
  // they match. With n matching, the filter reads only matching texels up to half a texel short of
  // the n-th one's outer side.
  auto reach = [](int n, int border) {
    return border > 0 && n > 0 ? std::clamp((static_cast<float>(n) - 0.5f) / static_cast<float>(border), 0.0f, 1.0f)
                               : 0.0f;
  };
  const int left = rect.x + rect.borderLeft - 1, right = rect.x + rect.width - rect.borderRight;
  const int top = rect.y + rect.borderTop - 1, bottom = rect.y + rect.height - rect.borderBottom;
  int n = 0;
  while (n < rect.borderLeft && left - n >= 0 && alike(left - n, y0, left - n, y1)) ++n;
  _middleReach.x = reach(n, rect.borderLeft);
  n = 0;
  while (n < rect.borderRight && right + n < img.width && alike(right + n, y0, right + n, y1)) ++n;
  _middleReach.z = reach(n, rect.borderRight);
  n = 0;
  while (n < rect.borderTop && top - n >= 0 && alike(x0, top - n, x1, top - n)) ++n;
  _middleReach.w = reach(n, rect.borderTop);
  n = 0;
  while (n < rect.borderBottom && bottom + n < img.height && alike(x0, bottom + n, x1, bottom + n)) ++n;
  _middleReach.y = reach(n, rect.borderBottom);
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, SpriteRect rect, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  if (texture && (rect.width <= 0 || rect.height <= 0)) {
    rect.x = rect.y = 0;
    rect.width = texture->width();
    rect.height = texture->height();
  }
  s->texture = std::move(texture);
  s->rect = rect;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  s->FindSolidMiddle();
  return s;
}

std::vector<std::shared_ptr<Sprite>> Sprite::FromSheet(TexturePtr sheet, const std::vector<SpriteRect>& rects) {
  std::vector<std::shared_ptr<Sprite>> out;
  out.reserve(rects.size());
  for (const SpriteRect& r : rects) out.push_back(Create(sheet, r));
  return out;
}

ImageData Sprite::RoundedRectImage(int radiusPx) {
  const int r = std::max(1, radiusPx);
  const int n = 2 * r + 2;  // two corners and a stretchable middle of 2 pixels
  ImageData img;
  img.width = img.height = n;
  img.rgba.assign(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance from the pixel centre to the nearest corner circle's centre, outside the middle cross.
      float cx = std::clamp(x + 0.5f, static_cast<float>(r), static_cast<float>(n - r));
      float cy = std::clamp(y + 0.5f, static_cast<float>(r), static_cast<float>(n - r));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      float a = std::clamp(static_cast<float>(r) - d + 0.5f, 0.0f, 1.0f);
      img.rgba[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  return img;
}

std::shared_ptr<Sprite> Sprite::RoundedRect(float radius) {
  constexpr int R = 32;  // texture corner radius in pixels: enough for crisp corners on big screens
  static auto* cache = new std::map<float, std::shared_ptr<Sprite>>();
  static TexturePtr texture;
  // The first sprite looks at the texels while they are still on the CPU (they go once the GPU
  // has them); every later radius copies what it found.
  static SpritePtr first;
  const SpriteRect rect{"RoundedRect", 0, 0, 2 * R + 2, 2 * R + 2, R, R, R, R};
  if (!texture) {
    texture = Texture::FromImage(RoundedRectImage(R));
    first = Create(texture, rect);
  }
  if (radius <= 0) radius = 1;
  auto& s = (*cache)[radius];
  if (!s) {
    s = std::make_shared<Sprite>(*first);
    s->pixelsPerUnit = static_cast<float>(R) / radius;
  }
  return s;
}

}  // namespace platform
