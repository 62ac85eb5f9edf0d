#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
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
  FT_Face face = Face(r.font->_face);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Glyph(face, r.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int x = 0, y = 0;
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      if (!Allocate(a, w, h, x, y)) {
        a.full = true;  // grown or emptied at the next frame; this glyph is skipped once
        return {};
      }
      std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
      for (int row = 0; row < h; ++row)
        std::memcpy(coverage.data() + static_cast<size_t>(row) * w, bm.buffer + row * bm.pitch, w);
      a.texture->UpdateRegion(x, y, w, h, coverage.data());
      g.visible = true;
      g.width = w;
      g.height = h;
      g.left = face->glyph->bitmap_left;
      g.top = face->glyph->bitmap_top;
      const float s = static_cast<float>(a.size);
      g.uvMin = {static_cast<float>(x) / s, 1.0f - static_cast<float>(y + h) / s};
      g.uvMax = {static_cast<float>(x + w) / s, 1.0f - static_cast<float>(y) / s};
    }
  }
  a.glyphs.emplace(key, g);
  return g;
}

const TexturePtr& Font::atlas() { return A().texture; }

void Font::BeginFrame() {
  Atlas& a = A();
  if (!a.full) return;
  a.full = false;
  a.glyphs.clear();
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
