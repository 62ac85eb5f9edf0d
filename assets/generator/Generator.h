#pragma once
// The asset generator's parts: each writes its share of the packaged asset folder.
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
// `drawTower` paints the side-tower picture of tower k into a canvas (the models are the generator's).
bool GenerateSprites(const std::string& out, const Font& display, const Font& fallback,
                     const std::function<void(Canvas&, int tower)>& drawTower);

// The game's icon: the window's into the asset folder, and, when `desktopIcons` is given, the
// desktop's at every size as `desktopIcons`/NxN/apps/`appId`.png (a hicolor theme folder).
inline constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};
bool GenerateAppIcons(const std::string& out, const std::string& desktopIcons, const std::string& appId);

}  // namespace gen
