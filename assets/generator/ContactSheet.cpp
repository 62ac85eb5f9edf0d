// The contact sheet: everything the game addresses, loaded back through the engine's loader, on
// one picture, so a person can review the whole set at a glance.
#include "ContactSheet.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Render.h"
#include "Text.h"
#include "content/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"

namespace gen {
namespace {

// Colour is multiplied by alpha here, so a pixel with red 255 and alpha 128 becomes about 0.5 red,
// 0.5 alpha. DrawScaled can then average the four channels directly, without colour from
// transparent pixels leaking into the edges.
Canvas FromImage(const platform::ImageData& img) {
  Canvas c(img.width, img.height);
  for (size_t i = 0; i < size_t(img.width) * img.height; ++i) {
    float a = img.rgba[i * 4 + 3] / 255.0f;
    for (int k = 0; k < 3; ++k) c.px[i * 4 + k] = img.rgba[i * 4 + k] / 255.0f * a;
    c.px[i * 4 + 3] = a;
  }
  return c;
}

// Draws `src` scaled by `s` (box filter down, nearest up) with its top-left at (x, y).
void DrawScaled(Canvas& dst, const Canvas& src, int x, int y, float s) {
  int w = int(src.w * s), h = int(src.h * s);
  Canvas tmp(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Destination pixel i covers the source columns from i / s up to (i + 1) / s. At s = 0.5
      // pixel 3 averages columns 6 and 7. At s = 2 pixel 2 starts and ends in column 1, and x0 + 1
      // keeps that one column in the box.
      int x0 = int(i / s), x1 = std::max(x0 + 1, int((i + 1) / s)), y0 = int(j / s),
          y1 = std::max(y0 + 1, int((j + 1) / s));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int yy = y0; yy < std::min(y1, src.h); ++yy)
        for (int xx = x0; xx < std::min(x1, src.w); ++xx, ++n)
          for (int k = 0; k < 4; ++k) acc[k] += src.At(xx, yy)[k];
      float* d = tmp.At(i, j);
      // n counts only samples inside the source, so boxes cut off at the border still average
      // correctly, and an empty box gives a transparent pixel instead of a division by zero.
      for (int k = 0; k < 4; ++k) d[k] = n ? acc[k] / n : 0;
    }
  dst.Blit(tmp, x, y);
}

void Checker(Canvas& c, int x, int y, int w, int h) {
  for (int j = y; j < std::min(c.h, y + h); ++j)
    for (int i = x; i < std::min(c.w, x + w); ++i) {
      // Squares are 12 pixels wide and counted from (x, y), so the pattern starts with the light
      // tone wherever the area lies. Only the right and bottom edges are clipped, so x and y must
      // not be negative.
      float v = (((i - x) / 12 + (j - y) / 12) % 2) ? 0.78f : 0.86f;
      float* p = c.At(i, j);
      p[0] = p[1] = p[2] = v, p[3] = 1;
    }
}

}  // namespace

int DrawContactSheet(const std::string& dir, const std::string& png) {
  platform::SetAssetRoot(dir);
  using catalogue::AssetKind;
  using platform::Assets;
  Font label(dir + "/" + catalogue::FALLBACK_FONT);
  const int W = 1536, CELL = 128, PER_ROW = W / CELL;
  // These pointers are used long after the loop that collects them, so the catalogue's entries
  // must outlive it.
  std::vector<const catalogue::CatalogueEntry*> models, sheets;
  for (const auto& e : catalogue::AssetCatalogue()) {
    if (e.kind == AssetKind::ObjectTemplate) models.push_back(&e);
    if (e.kind == AssetKind::SpriteSheet) sheets.push_back(&e);
  }
  // Height: the model grid, then each sheet scaled to the width.
  int modelRows = int((models.size() + PER_ROW - 1) / PER_ROW);
  // Rows are rounded up: 13 models at 12 per row need 2 rows, giving 40 + 2 * 146 = 332 pixels.
  // The extra 18 per row hold the captions.
  int height = 40 + modelRows * (CELL + 18);
  // Sheets are loaded before anything is drawn because the canvas height depends on their sizes. A
  // failed load still gets an entry, which keeps loaded, scales and sheets on the same index.
  std::vector<std::shared_ptr<const platform::SpriteSheet>> loaded;
  std::vector<float> scales;
  for (auto* e : sheets) {
    auto s = Assets::LoadAllSprites(e->path);
    loaded.push_back(s);
    float sc = s ? std::min(1.0f, float(W - 20) / s->image.width) : 0;
    // The smaller limit wins and nothing is enlarged: a 2048x2048 sheet gets min(1, 0.74, 0.44) =
    // 0.44.
    if (s) sc = std::min(sc, 900.0f / s->image.height);
    scales.push_back(sc);
    height += 40 + (s ? int(s->image.height * sc) : 20);
  }
  Canvas sheet(W, height);
  sheet.Fill(Color(0.95f, 0.96f, 0.98f, 1));
  int problems = 0;
  DrawLabel(sheet, label, "Models", 22, Vec2(W / 2.0f, 20), Color(0.2f, 0.25f, 0.35f), Color(1, 1, 1, 0), 0);
  // A std::map keeps its elements in place, so canvas pointers handed out by the lookup stay valid
  // as more textures are added.
  std::map<std::string, Canvas> textures;
  TextureLookup tex = [&](const std::string& path) -> const Canvas* {
    auto it = textures.find(path);
    if (it == textures.end()) {
      auto img = Assets::LoadImage(path);
      if (!img) return nullptr;
      it = textures.emplace(path, FromImage(*img)).first;
    }
    return &it->second;
  };
  for (size_t i = 0; i < models.size(); ++i) {
    int x = int(i % PER_ROW) * CELL, y = 40 + int(i / PER_ROW) * (CELL + 18);
    auto model = Assets::LoadModel(models[i]->path);
    std::string name = models[i]->path.substr(models[i]->path.rfind('/') + 1);
    // The prefix is 16 characters long, hence substr(16); the number put in front is the position
    // among the catalogue's models.
    if (name.rfind("Game07SkinModel_", 0) == 0) name = std::to_string(i) + " " + name.substr(16);
    if (!model) {
      ++problems;
      DrawLabel(sheet, label, "MISSING", 16, Vec2(x + CELL / 2.0f, y + CELL / 2.0f), Color(0.9f, 0.1f, 0.1f),
                Color(1, 1, 1, 0), 0);
    } else {
      bool block = models[i]->path.find("Block_") != std::string::npos;
      bool tower = models[i]->path.find("TitleTower") != std::string::npos;
      Pose pose = block   ? FitPose(*model, 65, -24, CELL)
                  : tower ? FitPose(*model, 0, -10, CELL)
                          : FitPose(*model, 25, -18, CELL);
      RenderModel(sheet, x, y, CELL, CELL, *model, pose, tex, 3);
    }
    DrawLabel(sheet, label, name, 11, Vec2(x + CELL / 2.0f, y + CELL + 8.0f), Color(0.25f, 0.28f, 0.35f),
              Color(1, 1, 1, 0), 0, CELL - 4);
  }
  // From here y must advance exactly as height did in the measuring loop, or the sheets would run
  // past the canvas.
  int y = 40 + modelRows * (CELL + 18);
  for (size_t i = 0; i < sheets.size(); ++i) {
    const auto& s = loaded[i];
    std::string title =
        sheets[i]->path + (s ? " (" + std::to_string(s->sprites.size()) + " sprites, " +
                                   std::to_string(s->image.width) + "x" + std::to_string(s->image.height) + ")"
                             : " MISSING");
    DrawLabel(sheet, label, title, 18, Vec2(W / 2.0f, y + 20.0f), Color(0.2f, 0.25f, 0.35f), Color(1, 1, 1, 0), 0);
    y += 40;
    if (!s) {
      ++problems;
      y += 20;
      continue;
    }
    int w = int(s->image.width * scales[i]), h = int(s->image.height * scales[i]);
    Checker(sheet, 10, y, w, h);
    DrawScaled(sheet, FromImage(s->image), 10, y, scales[i]);
    y += h;
  }
  bool ok = WritePng(png, sheet);
  std::printf("contact sheet: %s (%dx%d)\nsounds:\n", png.c_str(), sheet.w, sheet.h);
  for (const auto& e : catalogue::AssetCatalogue()) {
    if (e.kind != AssetKind::AudioClip) continue;
    std::vector<unsigned char> bytes;
    platform::WavData wav;
    std::string error;
    std::string file = platform::FindAssetFile(e.path, {".wav"});
    // Only ParseWav fills in error, so a MISSING line without a reason means the file was not
    // found or not read.
    if (file.empty() || !platform::ReadFileBytes(file, bytes) || !platform::ParseWav(bytes, wav, error)) {
      std::printf("  %-24s MISSING %s\n", e.path.c_str(), error.c_str());
      ++problems;
      continue;
    }
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which does not fit in 16 bits.
    for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int(v)));
    // A peak of 16384 prints as -6.02 dBFS. Silence is raised to 1, giving about -90.31 instead of
    // the logarithm of zero.
    std::printf("  %-24s %5.2f s  peak %6.2f dBFS\n", e.path.c_str(), double(wav.length()),
                20.0 * std::log10(std::max(1, peak) / 32767.0));
  }
  if (problems) std::printf("%d asset(s) missing or unreadable\n", problems);
  return ok && problems == 0 ? 0 : 1;
}

}  // namespace gen
