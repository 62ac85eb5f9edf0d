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
    // A middle of one colour needs no texture read: the tint times that colour is what the texture
    // would give. It comes last (the nine cells do not overlap), so the other eight stay one run.
    const std::optional<Color> solid = _sprite->solidMiddle();
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || (i == 1 && j == 1 && solid)) continue;
        painter.AddRect(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uv({fx[i], fy[j]}), uv({fx[i + 1], fy[j + 1]}), c);
      }
    if (solid && xs[2] > xs[1] && ys[2] > ys[1])
      painter.AddRect(nullptr, {xs[1], ys[1]}, {xs[2], ys[2]}, {0, 0}, {1, 1},
                      Color(c.r * solid->r, c.g * solid->g, c.b * solid->b, c.a * solid->a));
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
