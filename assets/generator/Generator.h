#pragma once
// The asset generator's parts: each writes its share of the packaged asset folder.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Image.h"
#include "Mesh.h"

namespace gen {

class Font;

bool WriteFile(const std::string& file, const std::vector<unsigned char>& bytes);
bool WriteText(const std::string& file, const std::string& text);
bool MakeDirs(const std::string& dir);

struct SoundInfo {
  std::string path;
  float seconds;
  float peakDb;
};
bool GenerateSounds(const std::string& out, std::vector<SoundInfo>& info);

// A model with the textures its materials name (by asset path).
struct GeneratedModel {
  std::string path;  // asset path of the OBJ, no extension
  ModelData model;
  std::map<std::string, Canvas> textures;
};
std::vector<GeneratedModel> MakeBallSkins();   // skins 0..26 in index order
std::vector<GeneratedModel> MakeBlockSkins();  // skins 27..44 in index order
std::vector<GeneratedModel> MakeItemsAndTowers();
bool WriteModel(const std::string& out, const GeneratedModel& m);

// Sprite sheets: a PNG and a JSON list of rectangles.
struct SheetSprite {
  std::string name;
  int x, y, w, h;
  int border[4];  // left, bottom, right, top
};
bool WriteSheet(const std::string& out, const std::string& path, const Canvas& image,
                const std::vector<SheetSprite>& sprites);
// Lays sprites out in rows on a sheet of fixed width; each sprite draws into its own canvas.
class Packer {
 public:
  explicit Packer(int width) : _width(width) {}
  Canvas& Add(const std::string& name, int w, int h, int border = 0) {
    if (_x + w > _width) _x = 0, _y += _row + PAD, _row = 0;
    _items.push_back({{name, _x, _y, w, h, {border, border, border, border}}, Canvas(w, h)});
    _x += w + PAD;
    _row = std::max(_row, h);
    return _items.back().second;
  }
  bool Write(const std::string& out, const std::string& path) {
    int height = _y + _row;
    Canvas sheet(_width, height);
    std::vector<SheetSprite> rects;
    for (auto& [r, c] : _items) sheet.Blit(c, r.x, r.y), rects.push_back(r);
    return WriteSheet(out, path, sheet, rects);
  }

 private:
  static constexpr int PAD = 4;
  int _width, _x = 0, _y = 0, _row = 0;
  std::vector<std::pair<SheetSprite, Canvas>> _items;
};

// `drawTower` paints the side-tower picture of tower k into a canvas (the models are the generator's).
bool GenerateSprites(const std::string& out, const Font& display, const Font& fallback,
                     const std::function<void(Canvas&, int tower)>& drawTower);

// The game's icon: the window's into the asset folder, and, when `desktopIcons` is given, the
// desktop's at every size as `desktopIcons`/NxN/apps/`appId`.png (a hicolor theme folder).
inline constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};
bool GenerateAppIcons(const std::string& out, const std::string& desktopIcons, const std::string& appId);

// The game's models painted into a cell of a canvas (over what is there).
struct ModelPainter {
  // Tower k (0-4), stretched `stretch` times in height, fitted into the cell.
  std::function<void(Canvas&, int x, int y, int w, int h, int tower, float stretch)> tower;
  // Skin `skin` (0-44) in a square cell, posed as its icon is.
  std::function<void(Canvas&, int x, int y, int size, int skin)> skin;
};
// The house adverts' sheets (banners, interstitial posters, the rewarded spot's pieces).
bool GenerateAdverts(const std::string& out, const Font& display, const ModelPainter& paint);

}  // namespace gen
