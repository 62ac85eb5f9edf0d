#pragma once
// A 2D texture: RGBA8 pictures made from ImageData, blank atlases the UI fills glyph by glyph, and
// render targets (colour + depth) that cameras draw into and the UI shows as raw images.
//
// Texture coordinates: (0, 0) is the bottom-left of the picture, (1, 1) its top-right, for every
// kind of texture (so a render target and a loaded picture sample the same way). ImageData keeps
// row 0 at the top, so the picture's row 0 is v = 1.
//
// Works without a GL context: the pixels stay on the CPU (pixels()), sizes are answered, and the
// GPU copy is made on first use once a context exists. Textures may outlive the context.
//
// One copy of each picture: once the GPU holds a texture's pixels, the CPU copy goes. A texture
// made from a source (a packaged picture, see Assets::LoadTexture) reads them again from there
// when a new context needs them; any other is read back from the GPU before its context goes
// (KeepPixelsOverContextLoss, which the backends call through the renderer).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/ImageData.h"

namespace platform {

// Trilinear keeps mipmaps: for textures seen small or at a slant in 3D (tiled tower walls), where
// plain Linear would shimmer. UI textures (and glyph atlases, which change often) use Linear.
enum class TextureFilter { Nearest, Linear, Trilinear };
enum class TextureWrap { Clamp, Repeat };
// Rgba8: four bytes a pixel. Coverage8: one byte a pixel that samples as white with that alpha
// (a glyph atlas: a quarter of the memory on both sides of the bus).
enum class TextureFormat { Rgba8, Coverage8 };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // Where a picture can be read again (nullptr when it cannot be read).
  using ImageSource = std::function<std::shared_ptr<const ImageData>()>;

  // A picture. An empty image gives a 1 x 1 white texture (and a warning), never a crash.
  explicit Texture(const ImageData& image, TextureFilter filter = TextureFilter::Linear,
                   TextureWrap wrap = TextureWrap::Clamp);
  // The same, taking the pixels over instead of copying them.
  explicit Texture(ImageData&& image, TextureFilter filter = TextureFilter::Linear,
                   TextureWrap wrap = TextureWrap::Clamp);
  // Blank (transparent) texture of the size, e.g. a glyph atlas; sizes are clamped to 1..8192.
  Texture(int width, int height, TextureFilter filter = TextureFilter::Linear,
          TextureFormat format = TextureFormat::Rgba8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> FromImage(const ImageData& image, TextureFilter filter = TextureFilter::Linear,
                                            TextureWrap wrap = TextureWrap::Clamp);
  static std::shared_ptr<Texture> FromImage(ImageData&& image, TextureFilter filter = TextureFilter::Linear,
                                            TextureWrap wrap = TextureWrap::Clamp);
  // A picture read from `source` now (for its size) and again whenever a new context needs it; its
  // pixels are held only until the GPU has them. A source that gives nothing makes a white texture.
  static std::shared_ptr<Texture> FromSource(ImageSource source, TextureFilter filter = TextureFilter::Linear,
                                             TextureWrap wrap = TextureWrap::Clamp);
  // The same for a picture whose size is known beforehand: nothing is read until the GPU first
  // needs the pixels, so a screen's pictures take no memory before it is first drawn. Such a
  // picture counts as not opaque (it is drawn blended, which shows an opaque one the same). A
  // source that then gives nothing of that size draws white.
  static std::shared_ptr<Texture> FromSource(ImageSource source, int width, int height,
                                             TextureFilter filter = TextureFilter::Linear,
                                             TextureWrap wrap = TextureWrap::Clamp);
  static std::shared_ptr<Texture> CreateBlank(int width, int height, TextureFilter filter = TextureFilter::Linear,
                                              TextureFormat format = TextureFormat::Rgba8);
  // A render target with a depth buffer (cameras render into it; sample it like any texture).
  // Its pixels live on the GPU only; pixels() is empty.
  static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);

  // Unique for the texture's life (never reused), and a count of the changes to what it shows
  // (pixels, filter, wrap): together they tell the renderer whether a frame would look different.
  uint64_t serial() const { return _serial; }
  uint64_t version() const { return _version; }
  // True when every pixel of the picture is fully opaque (blank textures, coverage and render
  // targets count as not opaque): the UI draws such pictures without blending.
  bool opaque() const { return _opaque; }

  int width() const { return _width; }
  int height() const { return _height; }
  bool isRenderTarget() const { return _renderTarget; }
  TextureFormat format() const { return _format; }
  TextureFilter filter() const { return _filter; }
  void SetFilter(TextureFilter f);
  TextureWrap wrap() const { return _wrap; }
  void SetWrap(TextureWrap w);

  // Replaces the pixels of the rectangle at (x, y) (pixels from the top-left, like ImageData) of
  // size w x h with `data`, top row first: w * h * 4 bytes of RGBA, or w * h coverage bytes for
  // Coverage8. False, changing nothing, when the rectangle is not fully inside the texture, the
  // data is null, or this is a render target.
  bool UpdateRegion(int x, int y, int w, int h, const uint8_t* data);

  // The CPU copy (row 0 at the top) of an RGBA texture; empty for render targets, Coverage8, and
  // once the GPU has the pixels (ReadPixels() still shows them).
  const ImageData& pixels() const { return _source ? *_source : _pixels; }
  // The CPU copy of a Coverage8 texture: width * height bytes, row 0 at the top; empty otherwise,
  // and once the GPU has them.
  const std::vector<uint8_t>& coverage() const { return _coverage; }
  // What the texture shows, as RGBA (row 0 at the top): a render target read back from the GPU,
  // e.g. to save an icon sheet (empty without a context); otherwise the CPU copy, coverage
  // expanded to white with that alpha.
  ImageData ReadPixels() const;

  // Renderer side: GL names (0 without a context). Uploads pending changes first.
  unsigned glTexture() const;
  unsigned glFramebuffer() const;  // render targets only

  // Brings the pixels that only the GPU holds back into memory, while the context is still current
  // (the renderer calls this when its context is about to go).
  static void KeepPixelsOverContextLoss();

  // For a process that will never make a GL context (a headless run that draws nothing): textures
  // made from then on keep none of their pixels, as a window's keep none once the driver has them,
  // only their size, settings and opacity (edits are checked and counted, then let go). pixels()
  // and coverage() are then empty; ReadPixels() reads a picture from its source again, and shows
  // any other as white. Tests and tools that look at pixels leave it off (the default).
  static void KeepNoPixels(bool on);
  static bool keepsNoPixels();

 private:
  void Init(int width, int height);
  void DropPixelsIfKeptNowhere();
  int bytesPerPixel() const;
  unsigned glFormat() const;
  uint8_t* cpuData() { return _format == TextureFormat::Coverage8 ? _coverage.data() : _pixels.rgba.data(); }
  const uint8_t* cpuData() const {
    return _format == TextureFormat::Coverage8 ? _coverage.data() : _pixels.rgba.data();
  }
  void ReleaseGl() const;
  void EnsureGl() const;
  void Upload() const;
  // The GPU's copy of the pixels, row 0 at the top (width * height * bytesPerPixel()).
  std::vector<uint8_t> ReadBack() const;
  void RestoreCpuCopy() const;

  int _width = 1;
  int _height = 1;
  TextureFilter _filter = TextureFilter::Linear;
  TextureWrap _wrap = TextureWrap::Clamp;
  TextureFormat _format = TextureFormat::Rgba8;
  bool _renderTarget = false;
  bool _opaque = false;
  uint64_t _serial = 0;
  uint64_t _version = 0;
  // The CPU copy, until the GPU has the pixels (then _gpuOnly).
  mutable ImageData _pixels;
  mutable std::vector<uint8_t> _coverage;
  mutable bool _gpuOnly = false;
  mutable bool _noPixels = false;  // made under KeepNoPixels: nothing anywhere
  // Source-backed pictures: where to read them, and the pixels while the GPU lacks them.
  ImageSource _reader;
  mutable std::shared_ptr<const ImageData> _source;
  // GPU side, made lazily (hence mutable): texture, depth renderbuffer and framebuffer.
  mutable unsigned _glTex = 0, _glDepth = 0, _glFbo = 0;
  mutable int _glGeneration = -1;     // the context the names belong to
  mutable bool _dirty = true;         // the pixels changed since the upload
  mutable bool _samplerDirty = true;  // filter or wrap changed since the upload
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform
