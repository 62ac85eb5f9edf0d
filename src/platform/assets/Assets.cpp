/*
 * Loads packaged assets by path and shares the results through process-wide caches, one per kind.
 * A cached load goes through Cached, which on a miss finds and parses the file and stores only a
 * successful result. Object templates build on models, while textures use a separate table of weak
 * references so that decoded pictures can go once nobody holds them. FindSprites and CopySprites
 * use a cached sheet but do not add one. UnloadUnused relies on reference counts, so what a caller
 * still holds survives it.
 */
#include "platform/assets/Assets.h"

#include <filesystem>
#include <map>

#include "platform/assets/AssetPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// One cache per kind of asset, keyed by asset path. The cache owns one reference; an entry whose
// only reference is the cache's is unused.
template <class T>
using Cache = std::map<std::string, std::shared_ptr<const T>>;

// The caches and the installed builder, shared by the Assets methods. textureImages holds weak
// references, so an entry there neither keeps pixels alive nor raises the count DropUnused looks
// at.
struct State {
  Cache<AudioClip> clips;
  Cache<ModelData> models;
  Cache<Prefab> templates;
  Cache<SpriteSheet> sheets;
  Cache<ImageData> images;
  std::map<std::string, std::weak_ptr<const ImageData>> textureImages;  // see LoadTexture
  Cache<TextAsset> texts;
  Assets::TemplateBuilder builder;
};
State& S() {
  static State s;
  return s;
}

// The key is the string as given, so two spellings of one file make two entries. A hit does not
// run load, so a file changed on disk is seen only after its entry is dropped.
template <class T, class Load>
std::shared_ptr<const T> Cached(Cache<T>& cache, const std::string& path, Load load) {
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const T> loaded = load();
  if (loaded) cache.emplace(path, loaded);  // misses are not remembered: a file may appear later
  return loaded;
}

template <class T>
int DropUnused(Cache<T>& cache) {
  int n = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

void Warn(const std::string& path, const std::string& what) { Log::Warning("asset " + path + ": " + what); }

std::string ReadText(const std::string& file, bool& ok) {
  std::vector<unsigned char> bytes;
  ok = ReadFileBytes(file, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The asset path (no extension) of a file named inside `dir`, or empty when it leaves the folder.
std::string AssetPathOf(const fs::path& dir, const std::string& name) {
  fs::path root = fs::path(AssetRoot()).lexically_normal();
  fs::path full = (dir / name).lexically_normal();
  // With root "/data" and dir "/data/Models/Car", the name "../Tex/wood.png" gives
  // "Models/Tex/wood", while "../../../x.png" comes out as "../x.png" and is refused. Both sides
  // are normalised first because lexically_relative compares the parts as written.
  fs::path rel = full.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return {};
  rel.replace_extension();
  return rel.generic_string();
}

Prefab DefaultTemplate(const std::string& /*path*/, std::shared_ptr<const ModelData> model) {
  std::string name = model->name;
  // The lambda captures model by value, so a cached template holds a reference that keeps
  // DropUnused from taking the model before it.
  return Prefab(name, [name, model](Transform* parent) { return GameObject::Create(name, parent); });
}

// The bytes of an asset's file: false when there is none, or (with a warning) when it cannot be read.
bool ReadAssetBytes(const std::string& path, std::initializer_list<const char*> extensions, std::string& file,
                    std::vector<unsigned char>& bytes) {
  file = FindAssetFile(path, extensions);
  if (file.empty()) return false;
  if (!ReadFileBytes(file, bytes)) {
    Warn(path, "cannot read " + file);
    return false;
  }
  return true;
}

// A packaged picture decoded (nullptr, with a warning when it is malformed, when it is missing or bad).
std::shared_ptr<const ImageData> DecodeImage(const std::string& path) {
  std::string file;
  std::vector<unsigned char> bytes;
  if (!ReadAssetBytes(path, {".png"}, file, bytes)) return nullptr;
  auto image = std::make_shared<ImageData>();
  std::string error;
  if (!DecodePng(bytes, *image, error)) {
    Warn(path, error);
    return nullptr;
  }
  return image;
}

// A sheet's PNG bytes and its list of sprites (a PNG without a list is one sprite covering it,
// named after the file). False, with a warning when it is malformed, when it is missing or bad.
bool ReadSheet(const std::string& path, std::vector<unsigned char>& bytes, std::vector<SpriteRect>& sprites) {
  std::string file = FindAssetFile(path, {".png"});
  // FindAssetFile falls back to the bare path, so the extension is checked to turn away a file of
  // another kind.
  if (file.empty() || fs::path(file).extension() != ".png") return false;
  if (!ReadFileBytes(file, bytes)) {
    Warn(path, "cannot read " + file);
    return false;
  }
  std::string error;
  int width = 0, height = 0;
  if (!ReadPngSize(bytes, width, height, error)) {
    Warn(path, error);
    return false;
  }
  fs::path list = fs::path(file).replace_extension(".json");
  std::error_code ec;
  if (fs::is_regular_file(list, ec)) {
    bool ok = false;
    std::string json = ReadText(list.string(), ok);
    if (!ok || !ParseSpriteList(json, width, height, sprites, error)) {
      Warn(path, ok ? error : "cannot read " + list.string());
      return false;
    }
  } else {
    sprites.push_back(SpriteRect{fs::path(path).filename().string(), 0, 0, width, height});
  }
  return true;
}

}  // namespace

const SpriteRect* SpriteSheet::Find(const std::string& name) const {
  for (const SpriteRect& r : sprites)
    if (r.name == name) return &r;
  return nullptr;
}

std::shared_ptr<const AudioClip> Assets::LoadAudioClip(const std::string& path) {
  return Cached(S().clips, path, [&]() -> std::shared_ptr<const AudioClip> {
    std::string file;
    std::vector<unsigned char> bytes;
    if (!ReadAssetBytes(path, {".wav", ".ogg"}, file, bytes)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->file = file;
    // An Ogg file is told by its first four bytes, not its extension, and its clip leaves with
    // frequency, channels and length still 0.
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS")) return clip;
    WavData wav;
    std::string error;
    if (!ParseWav(bytes, wav, error)) {
      Warn(path, error);
      return nullptr;
    }
    // Only the format and duration are kept; the samples go with wav. For example, 88200 samples
    // in 2 channels at 44100 Hz give 1 second.
    clip->frequency = wav.frequency;
    clip->channels = wav.channels;
    clip->length = wav.length();
    return clip;
  });
}

std::shared_ptr<const ModelData> Assets::LoadModel(const std::string& path) {
  return Cached(S().models, path, [&]() -> std::shared_ptr<const ModelData> {
    std::string file = FindAssetFile(path, {".obj"});
    if (file.empty()) return nullptr;
    bool ok = false;
    std::string text = ReadText(file, ok);
    if (!ok) {
      Warn(path, "cannot read " + file);
      return nullptr;
    }
    fs::path dir = fs::path(file).parent_path();
    std::string mtlProblem;
    auto readMtl = [&](const std::string& name) {
      bool found = false;
      std::string mtl;
      // AssetPathOf serves only as the check that the library lies inside the asset folder; the
      // file is opened by its own name, extension included.
      if (!AssetPathOf(dir, name).empty()) mtl = ReadText((dir / name).string(), found);
      if (!found && mtlProblem.empty()) mtlProblem = "material library " + name + " is missing";
      return mtl;
    };
    std::vector<std::string> missingTextures;
    auto texturePath = [&](const std::string& name) {
      // The extension is dropped on the way, so a material naming "wood.jpg" resolves to
      // "wood.png" when that file exists. An unresolved name goes back to the parser as an empty
      // path.
      std::string asset = AssetPathOf(dir, name);
      if (asset.empty() || FindAssetFile(asset, {".png"}).empty()) {
        missingTextures.push_back(name);
        return std::string();
      }
      return asset;
    };
    auto model = std::make_shared<ModelData>();
    std::string error;
    // The callbacks only note what is missing, and those warnings wait until the parse succeeds,
    // so a malformed model logs just its parse error.
    if (!ParseObj(text, readMtl, texturePath, *model, error)) {
      Warn(path, error);
      return nullptr;
    }
    // A model without its materials or textures still draws (in white), so it loads with a warning.
    if (!mtlProblem.empty()) Warn(path, mtlProblem);
    for (const std::string& t : missingTextures) Warn(path, "texture " + t + " is missing");
    model->name = fs::path(path).filename().string();
    return model;
  });
}

std::shared_ptr<const Prefab> Assets::LoadObjectTemplate(const std::string& path) {
  return Cached(S().templates, path, [&]() -> std::shared_ptr<const Prefab> {
    std::shared_ptr<const ModelData> model = LoadModel(path);
    if (!model) return nullptr;
    // An empty builder means the default. An invalid prefab gives nullptr and is not cached, so
    // the next request runs the builder again.
    Prefab p = S().builder ? S().builder(path, model) : DefaultTemplate(path, model);
    if (!p.valid()) return nullptr;
    return std::make_shared<Prefab>(std::move(p));
  });
}

std::shared_ptr<const ImageData> Assets::LoadImage(const std::string& path) {
  return Cached(S().images, path, [&] { return DecodeImage(path); });
}

std::shared_ptr<const ImageData> Assets::ReadImage(const std::string& path) { return DecodeImage(path); }

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path, TextureFilter filter, TextureWrap wrap) {
  // The textures of one picture share it while any of them waits for the GPU; then it goes, and a
  // new context reads it again. The asset cache does not keep it meanwhile.
  auto read = [path]() -> std::shared_ptr<const ImageData> {
    if (auto it = S().images.find(path); it != S().images.end()) return it->second;
    std::weak_ptr<const ImageData>& shared = S().textureImages[path];
    std::shared_ptr<const ImageData> image = shared.lock();
    // The table gets only a weak reference, so the pixels live as long as some holder of the
    // returned pointer does. A failed decode leaves it empty and the next read tries again.
    if (!image) shared = image = DecodeImage(path);
    return image;
  };
  std::shared_ptr<const ImageData> first = read();  // held while the texture takes it
  if (!first) return nullptr;
  return Texture::FromSource(read, filter, wrap);
}

std::shared_ptr<const SpriteSheet> Assets::LoadAllSprites(const std::string& path) {
  return Cached(S().sheets, path, [&]() -> std::shared_ptr<const SpriteSheet> {
    std::vector<unsigned char> bytes;
    auto sheet = std::make_shared<SpriteSheet>();
    if (!ReadSheet(path, bytes, sheet->sprites)) return nullptr;
    std::string error;
    if (!DecodePng(bytes, sheet->image, error)) {
      Warn(path, error);
      return nullptr;
    }
    sheet->path = path;
    return sheet;
  });
}

std::optional<std::vector<SpriteRect>> Assets::FindSprites(const std::string& path,
                                                           const std::vector<std::string>& names) {
  std::vector<SpriteRect> all;
  if (auto it = S().sheets.find(path); it != S().sheets.end()) {
    all = it->second->sprites;
  } else {
    std::vector<unsigned char> bytes;
    if (!ReadSheet(path, bytes, all)) return std::nullopt;
  }
  // The result lines up with names by index: a name the sheet lacks keeps its value-initialised
  // rectangle, and of two sprites with one name the first wins, as in SpriteSheet::Find.
  std::vector<SpriteRect> found(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    for (const SpriteRect& r : all)
      if (r.name == names[i]) {
        found[i] = r;
        break;
      }
  return found;
}

bool Assets::CopySprites(const std::string& path, const std::vector<PngRegion>& regions, ImageData& into) {
  if (auto it = S().sheets.find(path); it != S().sheets.end()) {
    const ImageData& from = it->second->image;
    // All regions are tested before the first is copied, so a refusal leaves the target untouched.
    // The second test is of the destination: a region 32 wide going to toX 100 does not fit a
    // picture 128 wide, since it would end at 132.
    for (const PngRegion& r : regions)
      if (!RegionFits(r, from.width, from.height) ||
          !RegionFits({r.toX, r.toY, r.width, r.height}, into.width, into.height)) {
        Warn(path, "a sprite lies outside the sheet or the picture it goes to");
        return false;
      }
    CopyRegions(from, regions, into);
    return true;
  }
  std::vector<unsigned char> bytes;
  std::vector<SpriteRect> all;
  if (!ReadSheet(path, bytes, all)) return false;
  std::string error;
  if (!DecodePngRegions(bytes, regions, into, error)) {
    Warn(path, error);
    return false;
  }
  return true;
}

std::shared_ptr<const TextAsset> Assets::LoadText(const std::string& path) {
  return Cached(S().texts, path, [&]() -> std::shared_ptr<const TextAsset> {
    std::string file = FindAssetFile(path, {".json", ".txt"});
    if (file.empty()) return nullptr;
    bool ok = false;
    auto text = std::make_shared<TextAsset>();
    text->path = path;
    text->text = ReadText(file, ok);
    if (!ok) {
      Warn(path, "cannot read " + file);
      return nullptr;
    }
    return text;
  });
}

void Assets::SetTemplateBuilder(TemplateBuilder builder) { S().builder = std::move(builder); }

int Assets::UnloadUnused() {
  State& s = S();
  int total = 0;
  // Templates hold their models, so release them first and repeat until nothing more goes.
  for (int n = -1; n != 0;) {
    // C++ does not fix the order in which the operands of + run, so it is the repeat that makes
    // this complete. A model may still count 2 when its pass reaches it before its template goes;
    // the next pass takes it. Starting n at -1 lets the first pass run, and a pass that drops
    // nothing ends the loop.
    n = DropUnused(s.templates) + DropUnused(s.models) + DropUnused(s.sheets) + DropUnused(s.images) +
        DropUnused(s.clips) + DropUnused(s.texts);
    total += n;
  }
  // These entries own nothing, so their removal is not added to the total. Those whose picture is
  // still held stay, ready to be shared.
  std::erase_if(s.textureImages, [](const auto& entry) { return entry.second.expired(); });
  return total;
}

size_t Assets::CachedCount() {
  State& s = S();
  return s.clips.size() + s.models.size() + s.templates.size() + s.sheets.size() + s.images.size() + s.texts.size();
}

void Assets::ClearCache() {
  State& s = S();
  s.clips.clear(), s.models.clear(), s.templates.clear(), s.sheets.clear(), s.images.clear(), s.texts.clear();
  // Pictures held elsewhere live on, but a later LoadTexture of the same path no longer finds them
  // here and decodes a fresh copy. The template builder is not part of the cache and stays
  // installed.
  s.textureImages.clear();
}

}  // namespace platform
