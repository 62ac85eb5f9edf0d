#pragma once
// Loading packaged assets by path ("Sound/SE/Game07/s_01", no extension), with a cache keyed by path.
// Every load answers nullptr when the asset is missing, unreadable or malformed (a malformed file
// also logs a warning that names it); nothing here throws or crashes on bad files. Loaded assets
// are shared: they stay cached while anything holds them, and UnloadUnused() drops the rest.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/render/ImageData.h"
#include "platform/render/MeshData.h"
#include "platform/render/Texture.h"

namespace platform {

// A sound file found and checked; the audio engine opens `file` itself.
struct AudioClip {
  std::string path;   // asset path
  std::string file;   // file on disk (.wav or .ogg)
  int frequency = 0;  // samples per second (0 when the container does not say cheaply)
  int channels = 0;
  float length = 0.0f;  // seconds (0 when unknown)
};

struct SpriteSheet {
  std::string path;
  ImageData image;
  std::vector<SpriteRect> sprites;  // in the sheet's order (the skin icons: skin index order)
  const SpriteRect* Find(const std::string& name) const;
};

// A rectangle of a picture (x, y from its top-left) and where it goes in another (toX, toY).
struct PngRegion {
  int x = 0, y = 0, width = 0, height = 0;
  int toX = 0, toY = 0;
};

struct TextAsset {
  std::string path;
  std::string text;
};

class Assets {
 public:
  static std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& path);
  // A Wavefront OBJ model (with its MTL materials) as CPU records.
  static std::shared_ptr<const ModelData> LoadModel(const std::string& path);
  // The object template of a model: built by the template builder (InstallModelTemplateBuilder
  // installs one that adds mesh renderers); the default builds an empty object named after the
  // model. The template keeps its model loaded.
  static std::shared_ptr<const Prefab> LoadObjectTemplate(const std::string& path);
  // All sprites of a sheet: the PNG and its JSON list of rectangles. A PNG without a list is one
  // sprite covering the whole image (named after the file).
  static std::shared_ptr<const SpriteSheet> LoadAllSprites(const std::string& path);
  // The rectangles of the named sprites of a sheet, in order, without decoding it (width 0 for a
  // name it lacks); CopySprites then copies them where a caller wants them. Together: the few
  // pictures a screen shows of a big sheet, without the whole sheet in memory. nullopt when the
  // sheet is missing or malformed (a malformed one with a warning).
  static std::optional<std::vector<SpriteRect>> FindSprites(const std::string& path,
                                                            const std::vector<std::string>& names);
  // Copies regions of a sheet's picture into `into`: from the cached sheet when LoadAllSprites
  // holds it, otherwise decoded for these alone (and not cached). False, with a warning, when the
  // sheet cannot be read or a region does not fit.
  static bool CopySprites(const std::string& path, const std::vector<PngRegion>& regions, ImageData& into);
  // A single picture (model textures), RGBA8.
  static std::shared_ptr<const ImageData> LoadImage(const std::string& path);
  // The same, decoded for one use and not cached (the window's icon: the desktop keeps its own).
  static std::shared_ptr<const ImageData> ReadImage(const std::string& path);
  // A single picture as a texture that keeps no pixels of its own once the GPU has them: it
  // reads the picture again when a new context needs it, so the picture lives once in memory, in
  // the driver. Textures of one picture share one decoded copy while they wait for the GPU; the
  // cache does not keep it (a picture LoadImage holds is used as it is). nullptr when the
  // picture is missing or malformed.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path, TextureFilter filter = TextureFilter::Linear,
                                              TextureWrap wrap = TextureWrap::Clamp);
  static std::shared_ptr<const TextAsset> LoadText(const std::string& path);

  using TemplateBuilder = std::function<Prefab(const std::string& path, std::shared_ptr<const ModelData> model)>;
  // Installed by the scenes that show models; nullptr restores the default. Templates cached
  // before keep theirs.
  static void SetTemplateBuilder(TemplateBuilder builder);

  // Drops every cached asset that nothing outside the cache holds; returns how many went.
  static int UnloadUnused();
  static size_t CachedCount();
  // Forgets the whole cache (assets still held elsewhere stay alive with their holders).
  static void ClearCache();
};

// Parsers without files or cache, for the loader, the asset tools and tests. Each answers false
// with a one-line reason in `error` when the input is malformed.
// OBJ text in the usual right-handed, counter-clockwise form (also "v x y z r g b" vertex colours);
// the result is in the engine's left-handed, clockwise convention (z mirrored, winding reversed,
// uv v measured down from the image's top row). `readMtl` answers the text of a material library
// named by "mtllib" (empty when it has none); map_Kd texture names are passed through `texturePath`.
bool ParseObj(const std::string& text, const std::function<std::string(const std::string&)>& readMtl,
              const std::function<std::string(const std::string&)>& texturePath, ModelData& out, std::string& error);
bool DecodePng(const std::vector<unsigned char>& bytes, ImageData& out, std::string& error);
bool RegionFits(const PngRegion& r, int width, int height);  // inside a picture of that size
// Copies the regions of `from` (RegionFits both pictures) into `into`.
void CopyRegions(const ImageData& from, const std::vector<PngRegion>& regions, ImageData& into);
// The regions of a PNG copied into `into`, decoded row by row and stopped after the last row any
// of them needs, so the whole picture is never held (an interlaced file is the exception: it
// decodes whole). Refused, changing nothing, when a region leaves either picture.
bool DecodePngRegions(const std::vector<unsigned char>& bytes, const std::vector<PngRegion>& regions, ImageData& into,
                      std::string& error);
// The size a PNG's header gives, without decoding it.
bool ReadPngSize(const std::vector<unsigned char>& bytes, int& width, int& height, std::string& error);
bool ParseSpriteList(const std::string& json, int imageWidth, int imageHeight, std::vector<SpriteRect>& out,
                     std::string& error);

// 16-bit PCM WAV, interleaved.
struct WavData {
  int frequency = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  float length() const { return channels > 0 && frequency > 0 ? float(samples.size()) / channels / frequency : 0.0f; }
};
bool ParseWav(const std::vector<unsigned char>& bytes, WavData& out, std::string& error);

// Whole file as bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& file, std::vector<unsigned char>& out);

}  // namespace platform
