/*
 * Renders the icon scene several times with the camera shifted by fractions of a texel, averages
 * the frames into one straight-alpha image, and writes it as a PNG with a JSON list of sprites.
 * IconRects turns the scene's cell centres into the pixel rectangles for that list.
 * RenderIconSheet signals failure with an empty image, WriteIconSheet with false.
 */
#include "tools/IconSheet.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/AssetCatalogue.h"
#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "platform/storage/WholeFile.h"

namespace MakeModelIconTexSceneGroup {
namespace fs = std::filesystem;
using namespace platform;

ImageData RenderIconSheet(const MakeModelIconTexScene& scene, int samples) {
  Camera* cam = scene.camera();
  const TexturePtr& tex = scene.renderTex();
  if (!cam || !tex) return {};
  samples = std::clamp(samples, 1, 8);
  const int w = tex->width(), h = tex->height();
  // At most 64 frames of 255 add up to 16320 per channel, far within 32 bits.
  std::vector<uint32_t> sum(size_t(w) * h * 4, 0);
  const Vec3 home = cam->transform().position();
  // With samples = 2 the shifts are -0.25 and 0.25 on each axis; with 1 the only shift is 0.
  for (int j = 0; j < samples; ++j)
    for (int i = 0; i < samples; ++i) {
      // One world unit is one texel, so the shifts are fractions of a unit.
      Vec3 shift((i + 0.5f) / samples - 0.5f, (j + 0.5f) / samples - 0.5f, 0.0f);
      // Each shift starts from home, so they do not add up, and home is restored on both ways out.
      cam->transform().SetPosition(home + shift);
      Renderer::RenderCameras();
      ImageData frame = tex->ReadPixels();
      if (frame.width != w || frame.height != h) {
        cam->transform().SetPosition(home);
        return {};
      }
      for (size_t k = 0; k < sum.size(); ++k) sum[k] += frame.rgba[k];
    }
  cam->transform().SetPosition(home);
  // The target is cleared to transparent black and blended with the alpha kept as coverage, so
  // what comes back is premultiplied; sprites want straight alpha.
  ImageData out{w, h, std::vector<uint8_t>(sum.size())};
  const float n = float(samples * samples);
  for (size_t p = 0; p < sum.size(); p += 4) {
    float a = sum[p + 3] / n;
    for (int c = 0; c < 3; ++c) {
      // White at half coverage averages to 127.5 in colour and alpha, and dividing gives back 255.
      // Zero alpha would divide by zero, so it yields black.
      float v = a > 0 ? sum[p + c] / n * 255.0f / a : 0.0f;
      // Adding 0.5 rounds to nearest; the cap keeps the cast within a byte.
      out.rgba[p + c] = uint8_t(std::min(255.0f, v + 0.5f));
    }
    out.rgba[p + 3] = uint8_t(a + 0.5f);
  }
  return out;
}

std::vector<IconRect> IconRects(const MakeModelIconTexScene& scene) {
  std::vector<IconRect> rects;
  const int W = scene.renderTexW(), H = scene.renderTexH(), cw = scene.iconSizeX(), ch = scene.iconSizeY();
  for (int i = 0; i < catalogue::SKIN_MAX; ++i) {
    Vec2 c = scene.CellCenter(i);
    // Cell centres count from the middle with y up, pixels from the top left. In a 100-pixel-high
    // texture, a 20-pixel cell centred at y = 40 starts at row 0.
    int x = int(c.x - cw / 2.0f + W / 2.0f), y = int(H / 2.0f - c.y - ch / 2.0f);
    if (x < 0 || y < 0 || x + cw > W || y + ch > H) {
      Log::Warning("MakeModelIconTex: skin " + std::to_string(i) + " lies outside the " + std::to_string(W) + " x " +
                   std::to_string(H) + " texture; it has no icon");
      continue;
    }
    rects.push_back({catalogue::SKIN_MODEL_NAMES[i], x, y, cw, ch});
  }
  return rects;
}

bool WriteIconSheet(const std::string& assetDir, const ImageData& image, const std::vector<IconRect>& rects,
                    std::string& error) {
  fs::path png = fs::path(assetDir) / (std::string(catalogue::SKIN_ICON_SHEET) + ".png");
  std::error_code ec;
  fs::create_directories(png.parent_path(), ec);
  // If the PNG fails, no JSON is written.
  if (!WritePng(png.string(), image, error)) return false;
  // The same list the asset generator writes for every sheet.
  nlohmann::ordered_json doc;
  doc["image"] = png.filename().string();
  doc["width"] = image.width;
  doc["height"] = image.height;
  doc["sprites"] = nlohmann::ordered_json::array();
  for (const IconRect& r : rects) {
    nlohmann::ordered_json j;
    j["name"] = r.name, j["x"] = r.x, j["y"] = r.y, j["w"] = r.w, j["h"] = r.h;
    doc["sprites"].push_back(j);
  }
  fs::path json = fs::path(png).replace_extension(".json");
  return platform::WriteWholeFile(json.string(), doc.dump(1) + "\n", error);
}

}  // namespace MakeModelIconTexSceneGroup
