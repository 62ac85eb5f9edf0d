#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !_sprite) return;
  Vec2 s = _sprite->size();
  rt->SetSizeWithCurrentAnchors(0, s.x);
  rt->SetSizeWithCurrentAnchors(1, s.y);
}

void Image::SetRoundedRect(float radius, Color color) {
  _sprite = Sprite::RoundedRect(radius);
  _type = Type::Sliced;
  SetColor(color);
}

void Image::Populate(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  const Color c = drawColor();
  const Texture* tex = _sprite ? _sprite->texture.get() : nullptr;
  auto uv = [&](Vec2 f) { return _sprite ? _sprite->Uv(f) : f; };

  Vec2 lo = r.min(), hi = r.max();
  if (_preserveAspect && _sprite && _type != Type::Sliced && _sprite->rect.height > 0 && _sprite->rect.width > 0) {
    float aspect = static_cast<float>(_sprite->rect.width) / static_cast<float>(_sprite->rect.height);
    Vec2 size = r.size();
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    Vec2 pivot = rt->pivot();
    lo = r.min() + (r.size() - size) * pivot;
    hi = lo + size;
  }

  if (_type == Type::Sliced && _sprite && _sprite->hasBorder()) {
    Vec4 b = _sprite->border();  // left, bottom, right, top in canvas units
    // Borders wider than the rectangle shrink together so the corners still meet.
    float sx = (b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f;
    float sy = (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f;
    const float xs[4] = {lo.x, lo.x + b.x * sx, hi.x - b.z * sx, hi.x};
    const float ys[4] = {lo.y, lo.y + b.y * sy, hi.y - b.w * sy, hi.y};
    const float w = static_cast<float>(_sprite->rect.width), h = static_cast<float>(_sprite->rect.height);
    const float fx[4] = {0, _sprite->rect.borderLeft / w, 1 - _sprite->rect.borderRight / w, 1};
    const float fy[4] = {0, _sprite->rect.borderBottom / h, 1 - _sprite->rect.borderTop / h, 1};
    // A piece of the picture: local corners and the sprite fractions they show.
    auto cell = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
      if (x1 > x0 && y1 > y0) painter.AddRect(tex, {x0, y0}, {x1, y1}, uv({u0, v0}), uv({u1, v1}), c);
    };
    const std::optional<Color> solid = _sprite->solidMiddle();
    if (!solid) {
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) cell(xs[i], ys[j], xs[i + 1], ys[j + 1], fx[i], fy[j], fx[i + 1], fy[j + 1]);
      return;
    }
    // A middle of one colour needs no texture read: the tint times that colour is what the texture
    // would give, there and as far into each border as it shows the same colour (on a rounded
    // rectangle, all of a straight edge but the outer texel and a half). The corners and the rest of
    // the borders read the texture as before; no two pieces overlap, so blending sees every pixel once.
    const Vec4 reach = _sprite->solidBorderShare();
    const float xl = xs[1] - (xs[1] - xs[0]) * reach.x, ul = fx[1] - (fx[1] - fx[0]) * reach.x;
    const float xr = xs[2] + (xs[3] - xs[2]) * reach.z, ur = fx[2] + (fx[3] - fx[2]) * reach.z;
    const float yb = ys[1] - (ys[1] - ys[0]) * reach.y, vb = fy[1] - (fy[1] - fy[0]) * reach.y;
    const float yt = ys[2] + (ys[3] - ys[2]) * reach.w, vt = fy[2] + (fy[3] - fy[2]) * reach.w;
    for (int j : {0, 2})
      for (int i : {0, 2}) cell(xs[i], ys[j], xs[i + 1], ys[j + 1], fx[i], fy[j], fx[i + 1], fy[j + 1]);
    cell(xs[0], ys[1], xl, ys[2], fx[0], fy[1], ul, fy[2]);
    cell(xr, ys[1], xs[3], ys[2], ur, fy[1], fx[3], fy[2]);
    cell(xs[1], ys[0], xs[2], yb, fx[1], fy[0], fx[2], vb);
    cell(xs[1], yt, xs[2], ys[3], fx[1], vt, fx[2], fy[3]);
    const Color plain(c.r * solid->r, c.g * solid->g, c.b * solid->b, c.a * solid->a);
    auto fill = [&](float x0, float y0, float x1, float y1) {
      if (x1 > x0 && y1 > y0) painter.AddRect(nullptr, {x0, y0}, {x1, y1}, {0, 0}, {1, 1}, plain);
    };
    fill(xl, ys[1], xr, ys[2]);
    fill(xs[1], yb, xs[2], ys[1]);
    fill(xs[1], ys[2], xs[2], yt);
    return;
  }

  Vec2 f0{0, 0}, f1{1, 1};
  if (_type == Type::Filled) {
    if (_fillAmount <= 0) return;
    int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
    float len = hi[axis] - lo[axis];
    if (_fillOrigin == 0) {
      hi[axis] = lo[axis] + len * _fillAmount;
      f1[axis] = _fillAmount;
    } else {
      lo[axis] = hi[axis] - len * _fillAmount;
      f0[axis] = 1 - _fillAmount;
    }
  }
  painter.AddRect(tex, lo, hi, uv(f0), uv(f1), c);
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !_texture) return;
  rt->SetSizeWithCurrentAnchors(0, static_cast<float>(_texture->width()) * _uvRect.width);
  rt->SetSizeWithCurrentAnchors(1, static_cast<float>(_texture->height()) * _uvRect.height);
}

void RawImage::Populate(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  painter.AddRect(_texture.get(), r.min(), r.max(), _uvRect.min(), _uvRect.max(), drawColor());
}

}  // namespace platform
