#pragma once
// How a surface looks: a colour, an optional texture with tiling and offset, lit (the soft
// directional look of Renderer.h) or unlit (flat colour), opaque or alpha-blended.
// Renderers that share one Material object (and one Mesh) are drawn together in one instanced
// call, so give a tower's blocks the same Material rather than copies.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"
#include "platform/render/Texture.h"

namespace platform {

class Material {
 public:
  Material() = default;
  explicit Material(Color color, bool lit = true) : _color(color), _lit(lit) {}
  // From a model file's description; the texture (by path) is the asset loader's to set.
  explicit Material(const MaterialData& d)
      : _color(d.color), _lit(d.lit), _transparent(d.transparent), _glossiness(d.glossiness) {}
  static std::shared_ptr<Material> Create(Color color, bool lit = true) {
    return std::make_shared<Material>(color, lit);
  }

  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  const TexturePtr& mainTexture() const { return _texture; }
  void SetMainTexture(TexturePtr t) { _texture = std::move(t); }
  // uv' = uv * scale + offset (scale 2 repeats the texture twice; the texture should use Repeat).
  Vec2 mainTextureScale() const { return _scale; }
  void SetMainTextureScale(Vec2 s) { _scale = s; }
  Vec2 mainTextureOffset() const { return _offset; }
  void SetMainTextureOffset(Vec2 o) { _offset = o; }
  // A pattern worked out per pixel in place of the main texture: GLSL defining
  // `vec4 Pattern(vec2 uv)`, uv being the texture's coordinates (after scale and offset). A few
  // comparisons cost a software rasteriser less than a texture read, which counts on a surface
  // that covers half the screen.
  const std::shared_ptr<const std::string>& pattern() const { return _pattern; }
  void SetPattern(std::shared_ptr<const std::string> glsl) { _pattern = std::move(glsl); }
  bool lit() const { return _lit; }
  void SetLit(bool lit) { _lit = lit; }
  // Transparent materials blend with what is behind them (colour alpha times texture alpha) and
  // are drawn after the opaque ones, farthest first.
  bool transparent() const { return _transparent; }
  void SetTransparent(bool t) { _transparent = t; }
  // 0 matte .. 1 a small shiny highlight.
  float glossiness() const { return _glossiness; }
  void SetGlossiness(float g) { _glossiness = math::Clamp01(g); }

 private:
  Color _color = Color::White();
  TexturePtr _texture;
  std::shared_ptr<const std::string> _pattern;
  Vec2 _scale{1, 1};
  Vec2 _offset{0, 0};
  bool _lit = true;
  bool _transparent = false;
  float _glossiness = 0.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
