// ballspire-assetgen: writes every generated packaged asset into the asset folder, or draws the
// contact sheet of a finished folder.
//   ballspire-assetgen --out DIR --display-font OTF --fallback-font TTF --body-font TTF --display-licence F
//                      --fallback-licence F
//                      [--desktop-icons DIR --app-id ID]
//   ballspire-assetgen --contact-sheet PNG --assets DIR
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ContactSheet.h"
#include "Generator.h"
#include "Render.h"
#include "Text.h"
#include "content/AssetCatalogue.h"

namespace gen {
namespace fs = std::filesystem;

// The parent folder must already exist: a failed open makes the write do nothing and the result
// false.
bool WriteFile(const std::string& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool WriteText(const std::string& file, const std::string& text) {
  return WriteFile(file, std::vector<unsigned char>(text.begin(), text.end()));
}

// Success is judged by the folder being there afterwards, since create_directories also returns
// false when it already existed.
bool MakeDirs(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

// Writes a model's textures first, then the OBJ that refers to them. A failure is remembered but
// does not stop the remaining writes.
bool WriteModel(const std::string& out, const GeneratedModel& m) {
  fs::path obj = fs::path(out) / (m.path + ".obj");
  fs::path dir = obj.parent_path();
  bool ok = MakeDirs(dir.string());
  std::vector<std::string> files;
  for (const ModelPart& p : m.model.parts) {
    std::string file;
    if (!p.material.texturePath.empty()) {
      fs::path png = fs::path(out) / (p.material.texturePath + ".png");
      ok = MakeDirs(png.parent_path().string()) && ok;
      auto it = m.textures.find(p.material.texturePath);
      if (it != m.textures.end()) ok = WritePng(png.string(), it->second) && ok;
      // The reference is relative to the OBJ's own folder, so the asset folder can be moved as a
      // whole: from A/x.obj to B/y.png it reads ../B/y.png.
      file = png.lexically_relative(dir).generic_string();
    }
    // One entry per part, in part order; an untextured part adds an empty string to keep the two
    // lists in step.
    files.push_back(file);
  }
  return WriteObj(dir.string(), obj.stem().string(), m.model, files) && ok;
}

// Writes the picture and, beside it under the same stem, the JSON that names each sprite's
// rectangle in pixels.
bool WriteSheet(const std::string& out, const std::string& path, const Canvas& image,
                const std::vector<SheetSprite>& sprites) {
  fs::path png = fs::path(out) / (path + ".png");
  bool ok = MakeDirs(png.parent_path().string());
  ok = WritePng(png.string(), image) && ok;
  // The ordered variant keeps the keys in the order they are set here; the plain json type would
  // sort them.
  nlohmann::ordered_json doc;
  doc["image"] = png.filename().string();
  doc["width"] = image.w;
  doc["height"] = image.h;
  doc["sprites"] = nlohmann::ordered_json::array();
  for (const SheetSprite& s : sprites) {
    nlohmann::ordered_json j;
    j["name"] = s.name, j["x"] = s.x, j["y"] = s.y, j["w"] = s.w, j["h"] = s.h;
    // The border is left out when all four sides are 0, so a reader must treat a missing one as no
    // border.
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      j["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    doc["sprites"].push_back(j);
  }
  return WriteText(fs::path(png).replace_extension(".json").string(), doc.dump(1) + "\n") && ok;
}

namespace {

bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return MakeDirs(fs::path(to).parent_path().string()) && WriteFile(to, bytes);
}

// The CPU-drawn skin icon sheet, laid out as the icon render scene lays the models out: 64 × 64
// cells from the bottom-left corner of a 2048 × 1024 texture, 32 to a row; balls and blocks posed
// by range. The build replaces it with the scene's own GL rendering (`ballspire icons`); this one
// stays only where no GL context can be made.
bool WriteSkinIcons(const std::string& out, const std::vector<const GeneratedModel*>& skins, const TextureLookup& tex) {
  const int W = 2048, H = 1024, CELL = 64;
  Canvas sheet(W, H);
  std::vector<SheetSprite> sprites;
  // The cursor is a cell's bottom-left corner in coordinates centred on the sheet with y upwards,
  // so it starts at (-1024, -512).
  int x = -W / 2, y = -H / 2;
  for (size_t i = 0; i < skins.size(); ++i) {
    // The index alone tells balls from blocks, so the list must hold exactly SKIN_BALL_MAX balls
    // ahead of the blocks.
    bool ball = int(i) < catalogue::SKIN_BALL_MAX;
    const ModelData& model = skins[i]->model;
    // A block's outer face is its +x side: a quarter turn shows it, a little more shows its end.
    Pose pose = ball ? FitPose(model, 25, -18, CELL, 0.86f) : FitPose(model, 65, -24, CELL, 0.84f);
    // The first cell lands at (0, 960), the bottom row of the image; the 33rd lands at (0, 896),
    // one row higher.
    int px = x + W / 2, py = H - (y + H / 2) - CELL;  // image rows run down
    RenderModel(sheet, px, py, CELL, CELL, model, pose, tex, 4);
    sprites.push_back({model.name, px, py, CELL, CELL, {0, 0, 0, 0}});
    x += CELL;
    // x = 960 still fits the 32nd cell; the next step reaches 1024 and wraps. Sixteen rows give
    // room for 512 skins.
    if (x > W / 2 - CELL) x = -W / 2, y += CELL;
  }
  return WriteSheet(out, catalogue::SKIN_ICON_SHEET, sheet, sprites);
}

// Runs each stage in turn and returns the process exit code. Calls stand before `&& ok` so that
// one failure does not skip later stages; only fonts that cannot be opened end the run early, as
// the sprite labels need them.
int Generate(const std::string& out, const std::string& displayFont, const std::string& fallbackFont,
             const std::string& bodyFont, const std::string& displayLicence, const std::string& fallbackLicence,
             const std::string& desktopIcons, const std::string& appId) {
  auto t0 = std::chrono::steady_clock::now();
  bool ok = MakeDirs(out);
  namespace cat = catalogue;
  ok = CopyFile(displayFont, out + "/" + cat::DISPLAY_FONT) && ok;
  ok = CopyFile(fallbackFont, out + "/" + cat::FALLBACK_FONT) && ok;
  ok = CopyFile(bodyFont, out + "/" + cat::BODY_FONT) && ok;
  ok = CopyFile(displayLicence, out + "/Font/LeagueSpartan-Black.copyright") && ok;
  ok = CopyFile(fallbackLicence, out + "/Font/DejaVuSans-Bold.copyright") && ok;
  ok = CopyFile(fallbackLicence, out + "/Font/DejaVuSans.copyright") && ok;  // one family, one licence
  if (!ok) std::fprintf(stderr, "ballspire-assetgen: cannot copy the fonts into %s\n", out.c_str());

  std::vector<SoundInfo> sounds;
  ok = GenerateSounds(out, sounds) && ok;

  std::vector<GeneratedModel> balls = MakeBallSkins(), blocks = MakeBlockSkins(), others = MakeItemsAndTowers();
  // These point into `balls` and `blocks`, so neither vector may grow or be reassigned from here
  // on. Balls go in first, which the skin index relies on.
  std::vector<const GeneratedModel*> skins;
  for (auto* list : {&balls, &blocks})
    for (const GeneratedModel& m : *list) skins.push_back(&m);
  int maxTris = 0;
  for (auto* list : {&balls, &blocks, &others})
    for (const GeneratedModel& m : *list) {
      ok = WriteModel(out, m) && ok;
      maxTris = std::max(maxTris, TriangleCount(m.model));
    }
  // Finds a texture by path across all the models and returns a pointer into their maps, or null
  // when none has it. It captures the lists by reference and so must not outlive this function.
  TextureLookup tex = [&](const std::string& path) -> const Canvas* {
    for (auto* list : {&balls, &blocks, &others})
      for (const GeneratedModel& m : *list)
        if (auto it = m.textures.find(path); it != m.textures.end()) return &it->second;
    return nullptr;
  };
  ok = WriteSkinIcons(out, skins, tex) && ok;

  Font display(displayFont), fallback(fallbackFont);
  if (!display.ok() || !fallback.ok()) {
    std::fprintf(stderr, "ballspire-assetgen: cannot open the fonts\n");
    return 1;
  }
  auto drawTower = [&](Canvas& c, int k) {
    // The towers start at index 3 of `others`, so tower k needs at least 4 + k entries there.
    const GeneratedModel& tower = others[size_t(3 + k)];
    // Tall and narrow, as the edge of the screen shows it: the tower stretched to 2.4 times its height.
    ModelData tall = tower.model;
    // The stretch is applied to a copy; `others` keeps its true proportions for the adverts drawn
    // later.
    for (ModelPart& p : tall.parts)
      for (Vec3& v : p.mesh.positions) v.y *= 2.4f;
    Pose pose = FitPose(tall, 0, -8, std::max(c.w, c.h), 0.96f);
    // The fit above uses the longer side, so the scale is capped by width too: on a 160 pixel wide
    // canvas the tower's diameter may take at most 152.
    pose.pixelsPerUnit = std::min(pose.pixelsPerUnit, c.w * 0.95f / (2 * TITLE_TOWER_RADIUS));
    RenderModel(c, 0, 0, c.w, c.h, tall, pose, tex, 3);
  };
  ok = GenerateSprites(out, display, fallback, drawTower) && ok;
  ok = GenerateAppIcons(out, desktopIcons, appId) && ok;
  ModelPainter paint;
  // Draws a tower into a rectangle of a larger picture, like drawTower but with the caller's
  // stretch. It is rendered on a canvas of its own and then copied to (x, y).
  paint.tower = [&](Canvas& c, int x, int y, int w, int h, int k, float stretch) {
    ModelData tall = others[size_t(3 + k)].model;
    for (ModelPart& p : tall.parts)
      for (Vec3& v : p.mesh.positions) v.y *= stretch;
    Pose pose = FitPose(tall, 0, -8, std::max(w, h), 0.96f);
    pose.pixelsPerUnit = std::min(pose.pixelsPerUnit, w * 0.95f / (2 * TOWER_RADIUS));
    Canvas cell(w, h);
    RenderModel(cell, 0, 0, w, h, tall, pose, tex, 3);
    c.Blit(cell, x, y);
  };
  // `skin` indexes the joint list, balls first. The angles and fit match those of the icon sheet,
  // so a skin is posed alike in both.
  paint.skin = [&](Canvas& c, int x, int y, int size, int skin) {
    const ModelData& model = skins[size_t(skin)]->model;
    const bool ball = skin < catalogue::SKIN_BALL_MAX;
    Pose pose = ball ? FitPose(model, 25, -18, size, 0.86f) : FitPose(model, 65, -24, size, 0.84f);
    Canvas cell(size, size);
    RenderModel(cell, 0, 0, size, size, model, pose, tex, 4);
    c.Blit(cell, x, y);
  };
  ok = GenerateAdverts(out, display, paint) && ok;
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("ballspire-assetgen: %zu models (at most %d triangles), %zu sounds, sheets and fonts in %.2f s\n",
              balls.size() + blocks.size() + others.size(), maxTris, sounds.size(), secs);
  if (!ok) std::fprintf(stderr, "ballspire-assetgen: some files could not be written into %s\n", out.c_str());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace gen

// Exit codes are 0 for success, 1 when generation fails and 2 for bad usage; the contact sheet
// mode returns its own result.
int main(int argc, char** argv) {
  std::string out, contact, assets, fonts[3], licences[2], desktopIcons, appId;
  // Options are read as name and value pairs, hence the step of 2; when one is repeated, the last
  // value wins.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--out")
      out = v;
    else if (k == "--contact-sheet")
      contact = v;
    else if (k == "--assets")
      assets = v;
    else if (k == "--display-font")
      fonts[0] = v;
    else if (k == "--fallback-font")
      fonts[1] = v;
    else if (k == "--body-font")
      fonts[2] = v;
    else if (k == "--display-licence")
      licences[0] = v;
    else if (k == "--fallback-licence")
      licences[1] = v;
    else if (k == "--desktop-icons")
      desktopIcons = v;
    else if (k == "--app-id")
      appId = v;
    else {
      std::fprintf(stderr, "ballspire-assetgen: unknown option %s\n", k.c_str());
      return 2;
    }
  }
  // Both options are needed for this mode, and together they take precedence over --out.
  if (!contact.empty() && !assets.empty()) return gen::DrawContactSheet(assets, contact);
  // Desktop icons need the app id because it becomes their file name.
  if (out.empty() || fonts[0].empty() || fonts[1].empty() || fonts[2].empty() ||
      (!desktopIcons.empty() && appId.empty())) {
    std::fprintf(
        stderr,
        "usage: ballspire-assetgen --out DIR --display-font F --fallback-font F --body-font F "
        "--display-licence F\n                          --fallback-licence F [--desktop-icons DIR --app-id ID]\n"
        "       ballspire-assetgen --contact-sheet PNG --assets DIR\n");
    return 2;
  }
  return gen::Generate(out, fonts[0], fonts[1], fonts[2], licences[0], licences[1], desktopIcons, appId);
}
