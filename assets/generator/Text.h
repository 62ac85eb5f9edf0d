#pragma once
// Text drawn from the packaged fonts (FreeType), as coverage masks the sheets paint with.
#include <memory>
#include <string>
#include <vector>

#include "Image.h"

namespace gen {

struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;  // coverage 0..1, row 0 at the top
  float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[size_t(y) * w + x]; }
};

class Font {
 public:
  explicit Font(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool ok() const { return _ok; }
  // The text set at `pixelSize` (em), with `pad` empty pixels around it; empty mask on failure.
  Mask Render(const std::string& text, int pixelSize, int pad = 0, float tracking = 0.0f) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  bool _ok = false;
};

// Grows a mask by `radius` pixels (round, anti-aliased): the outline behind a text.
Mask Dilate(const Mask& m, float radius);
// Paints a mask onto the canvas with its top-left at (x, y).
void DrawMask(Canvas& c, const Mask& m, float x, float y, const Paint& paint);
// Text centred on (cx, cy) with an outline and a drop shadow: the game's label style.
void DrawLabel(Canvas& c, const Font& font, const std::string& text, int size, Vec2 centre, Color fill, Color outline,
               float outlineWidth, float maxWidth = 0);

}  // namespace gen
