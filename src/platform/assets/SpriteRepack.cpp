#include "platform/assets/SpriteRepack.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace platform {
namespace {

// Half the width and height, each pixel the mean of four (alpha-weighted colour, so the clear
// surroundings of a picture do not darken its edge).
ImageData HalveImage(const ImageData& src) {
  const int w = std::max(src.width / 2, 1), h = std::max(src.height / 2, 1);
  ImageData out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c[3] = {0, 0, 0}, a = 0;
      for (int k = 0; k < 4; ++k) {
        const int sx = std::min(x * 2 + (k & 1), src.width - 1), sy = std::min(y * 2 + (k >> 1), src.height - 1);
        const uint8_t* p = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
        const float pa = p[3] / 255.0f;
        for (int i = 0; i < 3; ++i) c[i] += p[i] * pa;
        a += pa;
      }
      uint8_t* q = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int i = 0; i < 3; ++i) q[i] = a > 0 ? static_cast<uint8_t>(std::lround(c[i] / a)) : 0;
      q[3] = static_cast<uint8_t>(std::lround(a / 4.0f * 255.0f));
    }
  return out;
}

// A sprite's place in a copy of half the size.
SpriteRect Halved(SpriteRect r, bool halve) {
  if (!halve) return r;
  r.x /= 2;
  r.y /= 2;
  r.width /= 2;
  r.height /= 2;
  r.borderLeft /= 2;
  r.borderBottom /= 2;
  r.borderRight /= 2;
  r.borderTop /= 2;
  return r;
}

// The regions of the sheet packed into a clear width x height picture (halved when asked). False
// when the sheet cannot be read (CopySprites warns); `into` is then clear, at the right size.
bool CopyOut(const std::string& sheetPath, const std::vector<PngRegion>& regions, int width, int height, bool halve,
             ImageData& into) {
  into = ImageData{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
  const bool ok = Assets::CopySprites(sheetPath, regions, into);
  if (halve) into = HalveImage(into);
  return ok;
}

}  // namespace

std::vector<std::shared_ptr<Sprite>> RepackSprites(const std::string& sheetPath, const std::vector<std::string>& names,
                                                   bool halve, const std::string& who, TextureFilter filter,
                                                   SpriteCopy copy) {
  std::vector<std::shared_ptr<Sprite>> out(names.size());
  auto found = Assets::FindSprites(sheetPath, names);
  if (!found) {
    Log::Warning(who + ": sprite sheet " + sheetPath + " is missing; plain shapes are drawn instead");
    return out;
  }
  constexpr int MAX_WIDTH = 1024, GAP = 2;
  std::vector<SpriteRect> rects;
  std::vector<PngRegion> regions;
  int x = 0, y = 0, shelf = 0, width = 1;
  for (size_t i = 0; i < names.size(); ++i) {
    const SpriteRect& r = (*found)[i];
    SpriteRect d;
    if (r.width > 0 && r.width <= MAX_WIDTH) {
      if (x + r.width > MAX_WIDTH) {
        x = 0;
        y += shelf + GAP;
        shelf = 0;
      }
      d = r;
      d.x = x;
      d.y = y;
      regions.push_back(PngRegion{r.x, r.y, r.width, r.height, x, y});
      x += r.width + GAP;
      shelf = std::max(shelf, r.height);
      // A clear gap after the rightmost sprite too, so its edge filters as the others do.
      width = std::max(width, std::min(x, MAX_WIDTH));
    } else {
      Log::Warning(who + ": sprite " + names[i] + " is not in " + sheetPath);
    }
    rects.push_back(d);
  }
  const int height = std::max(y + shelf, 1);
  const int texWidth = halve ? std::max(width / 2, 1) : width, texHeight = halve ? std::max(height / 2, 1) : height;
  TexturePtr tex;
  if (Texture::keepsNoPixels()) {
    // Nothing will draw them: the sprites need their places, not their pixels.
    tex = Texture::CreateBlank(texWidth, texHeight, filter);
  } else if (copy == SpriteCopy::Now) {
    ImageData img;
    if (!CopyOut(sheetPath, regions, width, height, halve, img)) return out;
    tex = Texture::FromImage(std::move(img), filter);
  } else {
    // Screens a race never shows (results, skins, options) so hold no pictures while its shaders
    // compile.
    tex = Texture::FromSource(
        [sheetPath, regions, width, height, halve]() -> std::shared_ptr<const ImageData> {
          ImageData img;
          if (!CopyOut(sheetPath, regions, width, height, halve, img)) img.rgba.assign(img.rgba.size(), 0);
          return std::make_shared<const ImageData>(std::move(img));
        },
        texWidth, texHeight, filter);
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (rects[i].width > 0) out[i] = Sprite::Create(tex, Halved(rects[i], halve), halve ? 0.5f : 1.0f);
  return out;
}

}  // namespace platform
