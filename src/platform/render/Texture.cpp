/*
 * Pairs a picture with a GL texture that is created and filled lazily: setters and edits mark
 * _dirty or _samplerDirty, and glTexture() or glFramebuffer() settles them through EnsureGl. The
 * pixels live in _pixels or _coverage, behind _reader (with _source holding a picture already
 * read), on the GPU alone (_gpuOnly) or nowhere (_noPixels), and Upload, UpdateRegion and
 * ReadPixels branch on which it is. On the desktop an upload gives the CPU copy away, so
 * KeepPixelsOverContextLoss has to run while the old context still works. A changed
 * gl::Generation() means the stored GL names are dead and the upload starts afresh.
 */
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"

namespace platform {
namespace {
// An image with a longer side counts as unusable and becomes white, while a size passed as numbers
// is clamped to this.
constexpr int MAX_SIZE = 8192;

// GL keeps row 0 at the bottom; our pictures keep it at the top.
std::vector<uint8_t> FlipRows(const uint8_t* data, int w, int h, int bytesPerPixel = 4) {
  // With h = 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0; the same turn serves
  // uploads and read-backs.
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * bytesPerPixel);
  const size_t row = static_cast<size_t>(w) * bytesPerPixel;
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + (h - 1 - y) * row, data + y * row, row);
  return out;
}
// WebGL2 has no texture swizzle: there a coverage texture (one byte a pixel) goes up as white
// with the coverage as alpha, which samples as the swizzle does on the desktop.
#ifdef __EMSCRIPTEN__
std::vector<uint8_t> CoverageAsRgba(const uint8_t* coverage, int w, int h) {
  // Filled with 255 first, so the loop has only the alpha bytes left to write.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) rgba[i * 4 + 3] = coverage[i];
  return rgba;
}
#endif

// Works on the texture currently bound. Null data allocates the level without filling it, which
// UploadTurnedOver relies on. In the browser a bpp of 1 overrides the caller's internalFormat and
// format.
void TexImage(int lod, GLint internalFormat, int w, int h, GLenum format, const uint8_t* data, int bpp) {
#ifdef __EMSCRIPTEN__
  if (bpp == 1) {
    const std::vector<uint8_t> rgba = data ? CoverageAsRgba(data, w, h) : std::vector<uint8_t>();
    glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data ? rgba.data() : nullptr);
    return;
  }
#endif
  (void)bpp;
  glTexImage2D(GL_TEXTURE_2D, lod, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, data);
}

// Writes into a level 0 that must already have storage. Unlike TexImage it needs real data, since
// the browser's coverage path reads it unconditionally.
void TexSubImage(int x, int y, int w, int h, GLenum format, const uint8_t* data, int bpp) {
#ifdef __EMSCRIPTEN__
  if (bpp == 1) {
    const std::vector<uint8_t> rgba = CoverageAsRgba(data, w, h);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return;
  }
#endif
  (void)bpp;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, GL_UNSIGNED_BYTE, data);
}

// A browser may take the GL context away at any moment, and reading a texture back is not in
// its GL: there every texture keeps its pixels on this side too.
#ifdef __EMSCRIPTEN__
constexpr bool KEEP_CPU_COPIES = true;
#else
// False lets Upload hand the CPU copy to the driver and list the texture in GpuOnly().
constexpr bool KEEP_CPU_COPIES = false;
#endif

// The same rows, bottom row first, turned over where they are.
void FlipRowsInPlace(std::vector<uint8_t>& pixels, int w, int h, int bytesPerPixel) {
  const size_t row = static_cast<size_t>(w) * bytesPerPixel;
  // Stops at the middle so that no pair is swapped back: with h = 5, rows 0 and 4 then 1 and 3
  // change places, and row 2 stays.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row));
}
// Level 0 from rows top row first (the driver wants the bottom one first), turned over a band at a
// time: the driver's copy is the only whole one made.
void UploadTurnedOver(const uint8_t* data, int w, int h, int bpp, GLint internalFormat, GLenum format) {
  // Storage comes first, because glTexSubImage2D can only write into a level that exists.
  TexImage(0, internalFormat, w, h, format, nullptr, bpp);
  const size_t row = static_cast<size_t>(w) * bpp;
  // A band is about 256 KB: a 1024 pixel wide RGBA row takes 4096 bytes, which gives 64 rows. The
  // minimum of one row keeps the loop below advancing.
  const int bandRows = std::max(1, static_cast<int>((256 * 1024) / row));
  std::vector<uint8_t> band(row * static_cast<size_t>(std::min(bandRows, h)));
  for (int top = 0; top < h; top += bandRows) {
    const int n = std::min(bandRows, h - top);
    for (int i = 0; i < n; ++i) std::memcpy(band.data() + (n - 1 - i) * row, data + (top + i) * row, row);
    // The band's place counted from the bottom: with h = 100 and 64 rows a band, the first goes to
    // row 36 and the last, of 36 rows, to row 0.
    TexSubImage(0, h - top - n, w, n, format, band.data(), bpp);
  }
}
// Box-filters the level chain on the CPU and uploads it. glGenerateMipmap would do the same, but
// software rasterisers compile a blit shader for it, which costs tens of milliseconds at start-up.
void UploadMipmaps(std::vector<uint8_t> level, int w, int h, int bpp, GLint internalFormat, GLenum format) {
  // The level passed in must be level 0 in the row order it was uploaded in, as the smaller ones
  // inherit that order. The chain runs down to 1x1, as GL needs for a complete mipmapped texture:
  // 8x2 gives 4x1, 2x1 and 1x1.
  for (int lod = 1; w > 1 || h > 1; ++lod) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> next(static_cast<size_t>(nw) * nh * bpp);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // The clamp matters once a side is down to 1: both samples then take the same pixel. On a
        // longer odd side the last column or row is left out, so 5 pixels become 2 made from the
        // first 4.
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int c = 0; c < bpp; ++c) {
          int sum = level[(static_cast<size_t>(y0) * w + x0) * bpp + c] +
                    level[(static_cast<size_t>(y0) * w + x1) * bpp + c] +
                    level[(static_cast<size_t>(y1) * w + x0) * bpp + c] +
                    level[(static_cast<size_t>(y1) * w + x1) * bpp + c];
          // Adding 2 rounds to nearest: a sum of 10 gives 3. The largest sum, 1020, gives 255, so
          // the cast loses nothing.
          next[(static_cast<size_t>(y) * nw + x) * bpp + c] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    TexImage(lod, internalFormat, nw, nh, format, next.data(), bpp);
    level = std::move(next);
    w = nw;
    h = nh;
  }
}

// More bytes than the size needs are accepted; the constructor trims them.
bool Usable(const ImageData& image) {
  return !image.empty() && image.width <= MAX_SIZE && image.height <= MAX_SIZE &&
         image.rgba.size() >= static_cast<size_t>(image.width) * image.height * 4;
}

// Indexes without a bounds check, so the image must have passed Usable first.
bool AllOpaque(const ImageData& image) {
  const size_t n = static_cast<size_t>(image.width) * image.height * 4;
  for (size_t i = 3; i < n; i += 4)
    if (image.rgba[i] != 255) return false;
  return true;
}

// Applies to the whole process but is consulted only while a texture is being made, so switching
// it leaves existing textures as they are.
bool g_keepNoPixels = false;

// Starts at 1, so no texture gets serial 0 from here.
uint64_t NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

// Textures whose pixels only the GPU holds (read back before their context goes).
std::vector<const Texture*>& GpuOnly() {
  // Allocated once and never deleted, so a texture destroyed during program exit can still take
  // itself off the list.
  static auto* live = new std::vector<const Texture*>();
  return *live;
}
// Harmless for a texture that is not listed.
void Forget(const Texture* t) {
  auto& live = GpuOnly();
  live.erase(std::remove(live.begin(), live.end(), t), live.end());
}

}  // namespace

void Texture::Init(int width, int height) {
  _serial = NextSerial();
  _width = std::clamp(width, 1, MAX_SIZE);
  _height = std::clamp(height, 1, MAX_SIZE);
}

void Texture::KeepNoPixels(bool on) { g_keepNoPixels = on; }
bool Texture::keepsNoPixels() { return g_keepNoPixels; }

// Leaves _reader in place: a texture with a source can be read again at upload, while one without
// is drawn white if a context turns up.
void Texture::DropPixelsIfKeptNowhere() {
  if (!g_keepNoPixels) return;
  _pixels = {};
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<uint8_t>().swap(_coverage);
  _source.reset();
  _noPixels = true;
}

// Copies the picture only if it is usable; otherwise an empty one goes on, and the moving
// constructor turns it into white.
Texture::Texture(const ImageData& image, TextureFilter filter, TextureWrap wrap)
    : Texture(Usable(image) ? ImageData(image) : ImageData{}, filter, wrap) {}

Texture::Texture(ImageData&& image, TextureFilter filter, TextureWrap wrap) : _filter(filter), _wrap(wrap) {
  if (!Usable(image)) {
    Log::Warning("texture: empty or malformed image, using white");
    // Returns before DropPixelsIfKeptNowhere, so this one white pixel is held even when the
    // process keeps none.
    Init(1, 1);
    _pixels = {1, 1, {255, 255, 255, 255}};
    _opaque = true;
    return;
  }
  Init(image.width, image.height);
  _pixels = std::move(image);
  // Usable has checked that there are enough bytes, so this can only cut off a surplus.
  _pixels.rgba.resize(static_cast<size_t>(_width) * _height * 4);
  _opaque = AllOpaque(_pixels);
  DropPixelsIfKeptNowhere();
}

Texture::Texture(int width, int height, TextureFilter filter, TextureFormat format) : _filter(filter), _format(format) {
  Init(width, height);
  // Checked before the buffers are assigned, so a process that keeps no pixels does not allocate
  // them even briefly. Otherwise the texture starts as zeros, which is fully transparent in both
  // formats.
  if (g_keepNoPixels) {
    DropPixelsIfKeptNowhere();
  } else if (format == TextureFormat::Coverage8) {
    _coverage.assign(static_cast<size_t>(_width) * _height, 0);
  } else {
    _pixels.width = _width;
    _pixels.height = _height;
    _pixels.rgba.assign(static_cast<size_t>(_width) * _height * 4, 0);
  }
}

Texture::~Texture() {
  // GpuOnly() holds plain pointers, so a listed texture must leave it before it dies.
  if (_gpuOnly) Forget(this);
  ReleaseGl();
}

std::shared_ptr<Texture> Texture::FromImage(const ImageData& image, TextureFilter filter, TextureWrap wrap) {
  return std::make_shared<Texture>(image, filter, wrap);
}

std::shared_ptr<Texture> Texture::FromImage(ImageData&& image, TextureFilter filter, TextureWrap wrap) {
  return std::make_shared<Texture>(std::move(image), filter, wrap);
}

// Runs the source at once to learn the size and whether the picture is opaque, and keeps the
// result in _source so that the first upload need not read it again.
std::shared_ptr<Texture> Texture::FromSource(ImageSource source, TextureFilter filter, TextureWrap wrap) {
  std::shared_ptr<const ImageData> image = source ? source() : nullptr;
  if (!image || !Usable(*image)) return FromImage(ImageData{}, filter, wrap);  // white, with the warning
  // Made as 1x1 so that no full-size buffer is allocated; the real size is set below.
  auto t = std::make_shared<Texture>(1, 1, filter);
  t->_wrap = wrap;
  t->_pixels = {};
  t->_width = image->width;
  t->_height = image->height;
  t->_opaque = AllOpaque(*image);
  t->_reader = std::move(source);
  // Moved last, since the size and opacity above are taken from it.
  t->_source = std::move(image);
  t->DropPixelsIfKeptNowhere();
  return t;
}

// Leaves the source unread until Upload or ReadPixels needs it. The size must be the picture's
// own, for a picture of another size is replaced by white.
std::shared_ptr<Texture> Texture::FromSource(ImageSource source, int width, int height, TextureFilter filter,
                                             TextureWrap wrap) {
  if (!source) return FromImage(ImageData{}, filter, wrap);  // white, with the warning
  auto t = std::make_shared<Texture>(1, 1, filter);
  t->_width = std::clamp(width, 1, MAX_SIZE);
  t->_height = std::clamp(height, 1, MAX_SIZE);
  t->_wrap = wrap;
  t->_pixels = {};
  t->_reader = std::move(source);
  return t;
}

std::shared_ptr<Texture> Texture::CreateBlank(int width, int height, TextureFilter filter, TextureFormat format) {
  return std::make_shared<Texture>(width, height, filter, format);
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
  auto t = std::make_shared<Texture>(width, height, TextureFilter::Linear);
  t->_renderTarget = true;
  // A target's content exists only on the GPU, and ReadPixels fetches it through the framebuffer.
  t->_pixels = {};
  return t;
}

void Texture::SetFilter(TextureFilter f) {
  if (f == _filter) return;
  // Trilinear keeps a chain of mipmap levels: switching to or from it sends the pixels again.
  if ((f == TextureFilter::Trilinear) != (_filter == TextureFilter::Trilinear)) _dirty = true;
  _samplerDirty = true;
  ++_version;
  _filter = f;
}

void Texture::SetWrap(TextureWrap w) {
  if (w == _wrap) return;
  // Wrapping is sampler state, so _dirty is left alone and no pixels are sent again.
  _samplerDirty = true;
  ++_version;
  _wrap = w;
}

// Takes tightly packed rows, top row first, in the texture's own format. False means nothing was
// changed. Comparing x with _width - w avoids overflowing x + w: in a 64 wide texture a 16 wide
// region may start at 48 at most.
bool Texture::UpdateRegion(int x, int y, int w, int h, const uint8_t* data) {
  if (_renderTarget || _reader || !data || w <= 0 || h <= 0 || x < 0 || y < 0 || x > _width - w || y > _height - h)
    return false;
  ++_version;
  if (_format == TextureFormat::Rgba8) _opaque = false;  // not worth a scan per glyph-sized edit
  const int bpp = bytesPerPixel();
  const size_t src = static_cast<size_t>(w) * bpp;
  // A direct edit needs a texture of the current context with no upload pending. Trilinear is
  // excluded because the edit would reach level 0 only and leave the smaller levels showing the
  // old picture.
  const bool direct =
      _glTex && _glGeneration == gl::Generation() && gl::Available() && !_dirty && _filter != TextureFilter::Trilinear;
  if (_gpuOnly && !direct) RestoreCpuCopy();  // the edit needs the whole picture on this side
  // When the GPU holds the only copy, the edit goes there alone, through the direct path below.
  if (!_gpuOnly && !_noPixels)
    for (int r = 0; r < h; ++r)
      std::memcpy(cpuData() + ((static_cast<size_t>(y) + r) * _width + x) * bpp, data + r * src, src);
  if (direct) {
    // Small edits (glyphs) go straight up instead of re-sending the whole atlas.
    std::vector<uint8_t> flipped = FlipRows(data, w, h, bpp);
    glBindTexture(GL_TEXTURE_2D, _glTex);
    // GL assumes rows padded to 4 bytes unless told otherwise, which would skew coverage rows
    // whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The region's lowest row counted from the bottom: in a 256 high texture, y = 10 and h = 20
    // give 226.
    TexSubImage(x, _height - y - h, w, h, glFormat(), flipped.data(), bpp);
  } else {
    _dirty = true;
  }
  return true;
}

int Texture::bytesPerPixel() const { return _format == TextureFormat::Coverage8 ? 1 : 4; }
unsigned Texture::glFormat() const { return _format == TextureFormat::Coverage8 ? GL_RED : GL_RGBA; }

void Texture::ReleaseGl() const {
  // Names from an earlier context are only forgotten, since in the present one the same numbers
  // may belong to other objects.
  if (_glGeneration == gl::Generation() && gl::Available()) {
    if (_glFbo) glDeleteFramebuffers(1, &_glFbo);
    if (_glDepth) glDeleteRenderbuffers(1, &_glDepth);
    if (_glTex) glDeleteTextures(1, &_glTex);
  }
  _glTex = _glDepth = _glFbo = 0;
  _glGeneration = -1;
  _dirty = _samplerDirty = true;
}

// Cheap to call when nothing is pending. When there is work, it leaves this texture bound to the
// active unit.
void Texture::EnsureGl() const {
  if (!gl::Available()) return;
  if (_glGeneration != gl::Generation()) {
    _glTex = _glDepth = _glFbo = 0;  // names of a dead context
    _glGeneration = gl::Generation();
    _dirty = _samplerDirty = true;
  }
  if (!_dirty && !_samplerDirty && _glTex) return;
  if (!_glTex) glGenTextures(1, &_glTex);
  glBindTexture(GL_TEXTURE_2D, _glTex);
  if (_samplerDirty) {
    const GLint filter = _filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // A render target has level 0 only, so a mipmapped filter would make it incomplete to sample.
    // Magnifying has no mipmapped modes in GL, so trilinear uses plain linear there.
    const bool mipmaps = _filter == TextureFilter::Trilinear && !_renderTarget;
    const GLint wrap = _wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
#ifndef __EMSCRIPTEN__
    if (_format == TextureFormat::Coverage8) {
      // Samples as white with the stored byte as alpha.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
#endif
    _samplerDirty = false;
  }
  if (!_dirty) return;
  if (_renderTarget) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &_glDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _glDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    // The texture may be asked for while something else is being drawn into, so the caller's
    // framebuffer is put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_glFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _glFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _glTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _glDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Warning("texture: render target incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
  } else {
    Upload();
  }
  _dirty = false;
}

void Texture::Upload() const {
  const int bpp = bytesPerPixel();
  const GLint internalFormat = _format == TextureFormat::Coverage8 ? GL_R8 : GL_RGBA8;
  const uint8_t* data = cpuData();
  std::shared_ptr<const ImageData> read;
  ImageData white;
  if (_gpuOnly || (_noPixels && !_reader)) {
    // Only a context that went without KeepPixelsOverContextLoss loses pixels like this (or one
    // that came after all to a process that keeps none).
    Log::Warning("texture: its pixels went with their context; drawn white");
    // From here the white picture is an ordinary CPU copy. Clearing _gpuOnly along with the list
    // entry keeps the two in step, and the upload below may list the texture again without a
    // duplicate.
    _noPixels = false;
    Forget(this);
    _gpuOnly = false;
    if (_format == TextureFormat::Coverage8)
      _coverage.assign(static_cast<size_t>(_width) * _height, 255);
    else
      _pixels = {_width, _height, std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4, 255)};
    // The buffer was replaced just above, so the pointer taken earlier no longer serves.
    data = cpuData();
  }
  if (_reader) {
    // Prefers the picture already read. Holding it in read keeps data valid until the upload has
    // copied it.
    read = _source ? _source : _reader();
    if (!read || read->width != _width || read->height != _height || !Usable(*read)) {
      Log::Warning("texture: its picture can no longer be read; drawn white");
      white = {_width, _height, std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4, 255)};
      data = white.rgba.data();
    } else {
      data = read->rgba.data();
    }
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool mipmaps = _filter == TextureFilter::Trilinear;
  // Textures with a source skip this, as their pixels can be had again from _reader.
  if (!_reader && !KEEP_CPU_COPIES) {
    // The GPU's copy becomes the one copy: the CPU one is turned over where it is, handed to the
    // driver and let go, so no third copy is ever made.
    std::vector<uint8_t> own = std::move(_format == TextureFormat::Coverage8 ? _coverage : _pixels.rgba);
    _coverage = {};
    _pixels = {};
    FlipRowsInPlace(own, _width, _height, bpp);
    TexImage(0, internalFormat, _width, _height, glFormat(), own.data(), bpp);
    // May consume own, because glTexImage2D has taken its copy by the time it returns.
    if (mipmaps) UploadMipmaps(std::move(own), _width, _height, bpp, internalFormat, glFormat());
    // The flag and the list entry are set together; RestoreCpuCopy and the destructor count on
    // that.
    _gpuOnly = true;
    GpuOnly().push_back(this);
  } else if (mipmaps) {
    std::vector<uint8_t> flipped = FlipRows(data, _width, _height, bpp);
    // Only possible once FlipRows has made its copy, since data may point into this picture.
    // Letting go here keeps it from staying in memory through the mipmap work.
    read.reset();
    _source.reset();  // the GPU has them now; read again from the source if a new context needs them
    TexImage(0, internalFormat, _width, _height, glFormat(), flipped.data(), bpp);
    UploadMipmaps(std::move(flipped), _width, _height, bpp, internalFormat, glFormat());
  } else {
    UploadTurnedOver(data, _width, _height, bpp, internalFormat, glFormat());
    // Comes after the upload here, because UploadTurnedOver reads straight from data.
    read.reset();
    _source.reset();
  }
}

// Returns level 0 with the top row first, or zeros of the right size when there is no live texture
// to read.
std::vector<uint8_t> Texture::ReadBack() const {
  const int bpp = bytesPerPixel();
  std::vector<uint8_t> raw(static_cast<size_t>(_width) * _height * bpp);
  if (!gl::Available() || !_glTex || _glGeneration != gl::Generation()) return raw;
  glBindTexture(GL_TEXTURE_2D, _glTex);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
#ifndef __EMSCRIPTEN__  // never needed there (KEEP_CPU_COPIES)
  glGetTexImage(GL_TEXTURE_2D, 0, glFormat(), GL_UNSIGNED_BYTE, raw.data());
#endif
  return FlipRows(raw.data(), _width, _height, bpp);
}

void Texture::RestoreCpuCopy() const {
  if (!_gpuOnly) return;
  std::vector<uint8_t> back = ReadBack();
  if (_format == TextureFormat::Coverage8)
    _coverage = std::move(back);
  else
    _pixels = {_width, _height, std::move(back)};
  // _dirty stays as it was, since the GPU still has the same pixels. A new context sets it in
  // EnsureGl, and UpdateRegion sets it after its edit.
  _gpuOnly = false;
  Forget(this);
}

void Texture::KeepPixelsOverContextLoss() {
  // Iterates over a copy, because RestoreCpuCopy removes each texture from the real list.
  const std::vector<const Texture*> live = GpuOnly();
  for (const Texture* t : live) t->RestoreCpuCopy();
}

// Gives RGBA rows, top row first, from wherever the pixels are held; where they are held nowhere
// or the source fails, the answer is opaque white.
ImageData Texture::ReadPixels() const {
  if (!_renderTarget && _format == TextureFormat::Coverage8) {
    const std::vector<uint8_t> back = _gpuOnly ? ReadBack() : std::vector<uint8_t>();
    // Refers to back or to the member, so back has to stay alive as long as this is used.
    const std::vector<uint8_t>& coverage = _gpuOnly ? back : _coverage;
    ImageData img{_width, _height, std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4, 255)};
    // If no coverage is held the loop does nothing, and the image stays opaque white.
    for (size_t i = 0; i < coverage.size(); ++i) img.rgba[i * 4 + 3] = coverage[i];
    return img;
  }
  if (_gpuOnly) return {_width, _height, ReadBack()};
  if (_reader) {
    // What is read here is not stored in _source, so a later call may run the source again.
    std::shared_ptr<const ImageData> read = _source ? _source : _reader();
    if (read && read->width == _width && read->height == _height) return *read;
    return {_width, _height, std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4, 255)};
  }
  if (_noPixels && !_renderTarget)
    return {_width, _height, std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4, 255)};
  if (!_renderTarget) return _pixels;
  ImageData img;
  // Creates the target if it has not been used yet. Without a context this is 0 and the caller
  // gets an empty image.
  GLuint fbo = glFramebuffer();
  if (!fbo) return img;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  std::vector<uint8_t> raw(static_cast<size_t>(_width) * _height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  img.width = _width;
  img.height = _height;
  img.rgba = FlipRows(raw.data(), _width, _height);
  return img;
}

// The name is valid for the current context only, so ask again each time it is needed; without a
// context it is 0.
unsigned Texture::glTexture() const {
  EnsureGl();
  return gl::Available() ? _glTex : 0;
}

// Also 0 for a texture that is not a render target, as EnsureGl makes a framebuffer only for
// those.
unsigned Texture::glFramebuffer() const {
  EnsureGl();
  return gl::Available() ? _glFbo : 0;
}

}  // namespace platform
