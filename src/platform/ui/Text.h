#pragma once
// A text label: UTF-8 text in a font, size (canvas units per em), colour and alignment inside its
// rectangle, optionally wrapped at the rectangle's width, with an optional outline or drop shadow.
// Text that does not fit spills over the rectangle (nothing is cut). Lines break at '\n'.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return _text; }
  // Malformed UTF-8 shows as U+FFFD; nothing is refused.
  void SetText(std::string s);
  const FontPtr& font() const { return _font; }
  void SetFont(FontPtr f);
  float fontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size > 0 ? size : 0; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  // Wraps lines at the rectangle's width (between words; a word longer than a line is cut).
  bool wrap() const { return _wrap; }
  void SetWrap(bool w) { _wrap = w; }
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s) { _lineSpacing = s; }

  // Outline: `color` round the text as far as eight copies shifted `distance` canvas units in
  // eight directions would reach (drawn as one quad a glyph).
  void SetOutline(Color color, float distance);
  // Shadow: one copy in `color` shifted by `offset` canvas units (e.g. {3, -3}).
  void SetShadow(Color color, Vec2 offset);
  void ClearEffects();

  // Width of the longest line as written (no wrapping) and the height of the text as laid out
  // in the current rectangle, in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  // Where a caret before code point `index` (clamped; the end is text length) sits, in this
  // element's local units: the baseline point, and the line's ascender and descender heights.
  Vec2 CaretLocal(size_t index, float* ascent = nullptr, float* descent = nullptr) const;

  void Populate(UiPainter& painter) override;

  // One laid-out character (for tests and the input field).
  struct Glyph {
    char32_t cp;
    size_t index;  // in the code points of text()
    Vec2 pen;      // baseline origin, local units
  };
  const std::vector<Glyph>& glyphs() const;
  int lineCount() const;

 private:
  struct Line {
    size_t first = 0, count = 0;  // in _layout
    float width = 0;              // ems
    float y = 0;                  // baseline, local units
    size_t endIndex = 0;          // code point index after the line
  };
  void Layout() const;
  // An outline `distance` local units round each glyph, in a colour of `alpha`.
  struct Outline {
    float distance, alpha;
  };
  // The run's glyphs shifted by `offsetLocal`, or with `outline` the outline round each.
  void DrawRun(UiPainter& painter, Vec2 offsetLocal, Color color, int pixelSize, float quadScale,
               const Outline* outline = nullptr);

  std::string _text;
  std::u32string _cps;
  FontPtr _font;
  float _fontSize = 40.0f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  float _lineSpacing = 1.0f;
  enum class Effect { None, Outline, Shadow } _effect = Effect::None;
  Color _effectColor = Color(0, 0, 0, 0.5f);
  Vec2 _effectOffset{2, -2};

  // Layout cache, rebuilt when what it depends on changes.
  mutable std::vector<Glyph> _layout;
  mutable std::vector<Line> _lines;
  mutable bool _dirty = true;
  mutable UiRect _layoutRect;
  mutable float _layoutSize = -1, _layoutSpacing = -1;
  mutable bool _layoutWrap = false;
  mutable TextAnchor _layoutAlign = TextAnchor::UpperLeft;
  mutable const Font* _layoutFont = nullptr;
};

}  // namespace platform
