#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Warning("FreeType could not start: text will not be drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

// The atlas starts small and doubles when it fills (a menu's few sizes of text fit in the first),
// up to the largest; a full largest atlas is emptied and refilled.
constexpr int ATLAS_FIRST_SIZE = 256;
constexpr int ATLAS_MAX_SIZE = 2048;
constexpr int MAX_PIXEL_SIZE = 256;

struct Atlas {
  TexturePtr texture;
  int size = ATLAS_FIRST_SIZE;
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  bool full = false;
  std::map<std::tuple<const void*, unsigned, int>, Font::GlyphImage> glyphs;
  // Outlines by glyph, size, scale (1/65536), shifts (1/64 pixels: left, right, down, up) and
  // alpha (0-255).
  std::map<std::tuple<const void*, unsigned, int, int, std::array<int16_t, 4>, int>, Font::GlyphImage> outlines;
};
Atlas& A() {
  static auto* a = new Atlas();
  if (!a->texture) a->texture = Texture::CreateBlank(a->size, a->size, TextureFilter::Linear, TextureFormat::Coverage8);
  return *a;
}

// Room for a w x h bitmap with a pixel of clear border; false when the atlas is full.
bool Allocate(Atlas& a, int w, int h, int& x, int& y) {
  if (w + 2 > a.size || h + 2 > a.size) return false;
  if (a.shelfX + w + 1 > a.size) {
    a.shelfY += a.shelfHeight + 1;
    a.shelfX = 1;
    a.shelfHeight = 0;
  }
  if (a.shelfY + h + 1 > a.size) return false;
  x = a.shelfX;
  y = a.shelfY;
  a.shelfX += w + 1;
  a.shelfHeight = std::max(a.shelfHeight, h);
  return true;
}

std::string SystemFont(const char* path) { return std::filesystem::exists(path) ? path : std::string(); }

// A glyph's coverage as FreeType draws it, one byte a pixel, rows from the top; left and top from
// the pen position on the baseline to the top-left pixel.
struct Bitmap {
  std::vector<uint8_t> coverage;
  int width = 0, height = 0, left = 0, top = 0;
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return coverage[static_cast<size_t>(y) * width + x];
  }
};

// False for glyphs with no pixels (spaces) and those FreeType cannot draw.
bool RenderBitmap(FT_Face face, unsigned index, int pixelSize, Bitmap& out) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
    return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w <= 0 || h <= 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  out.width = w;
  out.height = h;
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.coverage.resize(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    std::memcpy(out.coverage.data() + static_cast<size_t>(row) * w, bm.buffer + row * bm.pitch, w);
  return true;
}

// Copies the bitmap into the atlas; false (and the atlas marked full) when there is no room.
bool Place(Atlas& a, const Bitmap& b, Font::GlyphImage& g) {
  int x = 0, y = 0;
  if (!Allocate(a, b.width, b.height, x, y)) {
    a.full = true;  // grown or emptied at the next frame
    return false;
  }
  a.texture->UpdateRegion(x, y, b.width, b.height, b.coverage.data());
  g.visible = true;
  g.width = b.width;
  g.height = b.height;
  g.left = b.left;
  g.top = b.top;
  const float s = static_cast<float>(a.size);
  g.uvMin = {static_cast<float>(x) / s, 1.0f - static_cast<float>(y + b.height) / s};
  g.uvMax = {static_cast<float>(x + b.width) / s, 1.0f - static_cast<float>(y) / s};
  return true;
}

// What eight copies of `glyph`, each blended in with `alpha`, cover on the screen together:
// 1 - prod(1 - alpha * coverage), the copies drawn `scale` pixels a texel with the pen on a pixel
// corner, shifted by every combination of {-left, 0, +right} across and {-down, 0, +up} upwards
// (pixels) but (0, 0), each sampled at the pixels' centres as the GPU samples a quad with a linear
// filter. The result is in pixels: left and top from the pen, rows from the top.
Bitmap BakeOutline(const Bitmap& glyph, float scale, const float shifts[4], float alpha) {
  const float across[3] = {-shifts[0], 0.0f, shifts[1]}, upwards[3] = {-shifts[2], 0.0f, shifts[3]};
  // The glyph's quad unshifted, in pixels from the pen (y up).
  const float gx0 = static_cast<float>(glyph.left) * scale, gx1 = static_cast<float>(glyph.left + glyph.width) * scale;
  const float gy0 = static_cast<float>(glyph.top - glyph.height) * scale, gy1 = static_cast<float>(glyph.top) * scale;
  Bitmap out;
  out.left = static_cast<int>(std::floor(gx0 + across[0]));
  out.top = static_cast<int>(std::ceil(gy1 + upwards[2]));
  out.width = static_cast<int>(std::ceil(gx1 + across[2])) - out.left;
  out.height = out.top - static_cast<int>(std::floor(gy0 + upwards[0]));
  // The share of the background each pixel keeps, copy by copy.
  std::vector<float> keep(static_cast<size_t>(out.width) * out.height, 1.0f);
  const float k = alpha / 255.0f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1) continue;  // (a shift rounded to nothing still counts as a copy)
      const float x0 = gx0 + across[i], x1 = gx1 + across[i], y0 = gy0 + upwards[j], y1 = gy1 + upwards[j];
      for (int row = 0; row < out.height; ++row) {
        const float cy = static_cast<float>(out.top - row) - 0.5f;  // the pixel's centre
        if (cy < y0 || cy >= y1) continue;
        // Texel coordinates with texel centres on whole numbers, rows from the glyph's top.
        const float fy = (y1 - cy) / scale - 0.5f;
        const int iy = static_cast<int>(std::floor(fy));
        const float ty = fy - static_cast<float>(iy);
        for (int col = 0; col < out.width; ++col) {
          const float cx = static_cast<float>(out.left + col) + 0.5f;
          if (cx < x0 || cx >= x1) continue;
          const float fx = (cx - x0) / scale - 0.5f;
          const int ix = static_cast<int>(std::floor(fx));
          const float tx = fx - static_cast<float>(ix);
          const float a = (1 - ty) * ((1 - tx) * glyph.At(ix, iy) + tx * glyph.At(ix + 1, iy)) +
                          ty * ((1 - tx) * glyph.At(ix, iy + 1) + tx * glyph.At(ix + 1, iy + 1));
          keep[static_cast<size_t>(row) * out.width + col] *= 1.0f - k * a;
        }
      }
    }
  out.coverage.resize(keep.size());
  for (size_t n = 0; n < keep.size(); ++n)
    out.coverage[n] = static_cast<uint8_t>(std::lround(std::clamp(1.0f - keep[n], 0.0f, 1.0f) * 255.0f));
  return out;
}

}  // namespace

Font::~Font() {
  if (_face) FT_Done_Face(Face(_face));
}

std::shared_ptr<Font> Font::LoadFile(const std::string& file) {
  FT_Library lib = Library();
  if (!lib || file.empty()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 || !face) {
    Log::Error("Font '" + file + "' could not be read");
    return nullptr;
  }
  auto f = std::shared_ptr<Font>(new Font());
  f->_face = face;
  f->_name = std::filesystem::path(file).stem().string();
  f->_unitsPerEm = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1000.0f;
  if (FT_IS_SCALABLE(face)) {
    f->_ascender = static_cast<float>(face->ascender) / f->_unitsPerEm;
    f->_descender = static_cast<float>(face->descender) / f->_unitsPerEm;
    f->_lineHeight = static_cast<float>(face->height) / f->_unitsPerEm;
  }
  if (f->_lineHeight <= 0) f->_lineHeight = f->_ascender - f->_descender;
  return f;
}

std::shared_ptr<Font> Font::Load(const std::string& assetPath) {
  std::string file = FindAssetFile(assetPath, {".otf", ".ttf"});
  if (file.empty()) {
    Log::Error("Font '" + assetPath + "' is not among the packaged assets");
    return nullptr;
  }
  auto f = LoadFile(file);
  if (f && DefaultFallback() && DefaultFallback().get() != f.get()) f->SetFallback(DefaultFallback());
  return f;
}

namespace {
struct Defaults {
  std::shared_ptr<Font> main, fallback, body;
  bool made = false;
  // The fonts for what the default ones lack (Chinese and Japanese, Korean, then emoji and
  // symbols): found with the others, read only when a character first needs them.
  std::vector<std::string> lateFiles;
  std::shared_ptr<Font> late;
  bool lateMade = false;
};
Defaults& D() {
  static auto* d = new Defaults();
  return *d;
}

// The packaged file, else the copy the setup script installs (one warning for the lot).
std::string FindFont(const char* assetPath, const char* ext, const char* systemPath, std::string& missing) {
  std::string file = FindAssetFile(assetPath, {ext});
  if (!file.empty()) return file;
  if (!missing.empty()) missing += ", ";
  missing += assetPath;
  return SystemFont(systemPath);
}

void MakeDefaults() {
  auto& d = D();
  if (d.made) return;
  d.made = true;
  std::string missing;
  std::string mainFile = FindFont("Font/LeagueSpartan-Black", ".otf",
                                  "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", missing);
  std::string fallbackFile =
      FindFont("Font/DejaVuSans-Bold", ".ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", missing);
  std::string bodyFile =
      FindFont("Font/DejaVuSans", ".ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", missing);
  if (!missing.empty()) Log::Warning("Fonts not packaged (" + missing + "): using the system's copies");
  d.main = Font::LoadFile(mainFile);
  d.fallback = Font::LoadFile(fallbackFile);
  if (!d.main) d.main = d.fallback;
  if (!d.fallback) d.fallback = d.main;
  if (!d.main) {
    Log::Warning("No font found: text is laid out but not drawn");
    d.main = d.fallback = Font::CreateEmpty();
    d.main->SetFallback(nullptr);
  } else if (d.main != d.fallback) {
    d.main->SetFallback(d.fallback);
  }
  d.body = Font::LoadFile(bodyFile);
  if (d.body && d.fallback->hasFace())
    d.body->SetFallback(d.fallback);
  else if (!d.body)
    d.body = d.main;
  std::string lateMissing;
  for (const auto& [asset, system] :
       {std::pair{"Font/DroidSansFallbackFull", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
        std::pair{"Font/NanumSquareRound", "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf"},
        std::pair{"Font/Symbola", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"}})
    d.lateFiles.push_back(FindFont(asset, ".ttf", system, lateMissing));
  if (!lateMissing.empty()) Log::Warning("Fonts not packaged (" + lateMissing + "): using the system's copies, if any");
}

// The chain of the late fonts, read on first use, each the fallback of the one before; null when
// none exists.
const Font* LateFallback() {
  Defaults& d = D();
  if (!d.lateMade) {
    d.lateMade = true;
    std::shared_ptr<Font> next;
    for (auto file = d.lateFiles.rbegin(); file != d.lateFiles.rend(); ++file)
      if (std::shared_ptr<Font> f = Font::LoadFile(*file)) {
        f->SetFallback(next);
        next = f;
      }
    d.late = next;
  }
  return d.late.get();
}
}  // namespace

std::shared_ptr<Font> Font::Default() {
  MakeDefaults();
  return D().main;
}

std::shared_ptr<Font> Font::DefaultFallback() {
  MakeDefaults();
  return D().fallback;
}

std::shared_ptr<Font> Font::Body() {
  MakeDefaults();
  return D().body;
}

bool Font::HasGlyph(char32_t cp) const { return _face && FT_Get_Char_Index(Face(_face), cp) != 0; }

Font::Resolved Font::Resolve(char32_t cp) const {
  auto it = _resolved.find(cp);
  if (it != _resolved.end()) return it->second;
  Resolved r{this, 0};
  if (_face) r.index = FT_Get_Char_Index(Face(_face), cp);
  // Down the chain of fallbacks (a few fonts long; the depth keeps a loop from running away).
  static thread_local int depth = 0;
  if (r.index == 0 && depth < 8) {
    ++depth;
    if (_fallback && _fallback.get() != this) {
      Resolved f = _fallback->Resolve(cp);
      if (f.index != 0) r = f;
    } else if (const Font* late = _face ? LateFallback() : nullptr) {
      // The end of a chain of real fonts: the fonts for what none of them has (unless this is
      // one of those, the end of theirs).
      bool lateItself = false;
      for (const Font* f = late; f && !lateItself; f = f->_fallback.get()) lateItself = f == this;
      if (!lateItself) {
        Resolved f = late->Resolve(cp);
        if (f.index != 0) r = f;
      }
    }
    --depth;
  }
  _resolved.emplace(cp, r);
  return r;
}

float Font::Advance(char32_t cp) const {
  Resolved r = Resolve(cp);
  if (!r.font->_face) return 0.5f;
  auto& cache = r.font->_advances;
  auto it = cache.find(r.index);
  if (it != cache.end()) return it->second;
  float adv = 0.5f;
  FT_Face face = Face(r.font->_face);
  if (FT_Load_Glyph(face, r.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
    adv = static_cast<float>(face->glyph->metrics.horiAdvance) / r.font->_unitsPerEm;
  cache.emplace(r.index, adv);
  return adv;
}

float Font::Kerning(char32_t left, char32_t right) const {
  Resolved a = Resolve(left), b = Resolve(right);
  if (a.font != b.font || !a.font->_face) return 0;
  FT_Face face = Face(a.font->_face);
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_UNSCALED, &k) != 0) return 0;
  return static_cast<float>(k.x) / a.font->_unitsPerEm;
}

Font::GlyphImage Font::Rasterize(char32_t cp, int pixelSize) {
  Resolved r = Resolve(cp);
  if (!r.font->_face) return {};
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  Atlas& a = A();
  auto key = std::make_tuple(static_cast<const void*>(r.font), r.index, pixelSize);
  auto it = a.glyphs.find(key);
  if (it != a.glyphs.end()) return it->second;
  GlyphImage g;
  Bitmap bm;
  if (RenderBitmap(Face(r.font->_face), r.index, pixelSize, bm) && !Place(a, bm, g))
    return {};  // no room: this glyph is skipped once
  a.glyphs.emplace(key, g);
  return g;
}

Font::GlyphImage Font::RasterizeOutline(char32_t cp, int pixelSize, float scale, const OutlineShifts& shifts,
                                        float alpha) {
  Resolved r = Resolve(cp);
  if (!r.font->_face || !(scale > 0)) return {};
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  // The key holds what the picture is made from, rounded (a 64th of a pixel is below what 8 bits show).
  auto sixtyFourths = [](float v) { return static_cast<int16_t>(std::clamp(std::lround(v * 64.0f), 0L, 128L * 64)); };
  const std::array<int16_t, 4> q = {sixtyFourths(shifts.left), sixtyFourths(shifts.right), sixtyFourths(shifts.down),
                                    sixtyFourths(shifts.up)};
  const int scale16 = static_cast<int>(std::lround(std::min(scale, 256.0f) * 65536.0f));
  const int alpha8 = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  Atlas& a = A();
  auto key = std::make_tuple(static_cast<const void*>(r.font), r.index, pixelSize, scale16, q, alpha8);
  auto it = a.outlines.find(key);
  if (it != a.outlines.end()) return it->second;
  GlyphImage g;
  Bitmap bm;
  if (RenderBitmap(Face(r.font->_face), r.index, pixelSize, bm)) {
    const float pixels[4] = {q[0] / 64.0f, q[1] / 64.0f, q[2] / 64.0f, q[3] / 64.0f};
    const Bitmap outline = BakeOutline(bm, static_cast<float>(scale16) / 65536.0f, pixels, alpha8 / 255.0f);
    if (!Place(a, outline, g)) return {};  // no room: skipped once, like a glyph
  }
  a.outlines.emplace(key, g);
  return g;
}

const TexturePtr& Font::atlas() { return A().texture; }

void Font::BeginFrame() {
  Atlas& a = A();
  if (!a.full) return;
  a.full = false;
  a.glyphs.clear();
  a.outlines.clear();
  a.shelfX = a.shelfY = 1;
  a.shelfHeight = 0;
  if (a.size < ATLAS_MAX_SIZE) {
    a.size *= 2;
    a.texture = Texture::CreateBlank(a.size, a.size, TextureFilter::Linear, TextureFormat::Coverage8);
    return;
  }
  std::vector<uint8_t> clear(static_cast<size_t>(a.size) * a.size, 0);
  a.texture->UpdateRegion(0, 0, a.size, a.size, clear.data());
}

}  // namespace platform
