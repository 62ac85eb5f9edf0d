// `ballspire assets`: every packaged asset the game asks for by path, with its size, and which
// of them are missing or do not load. Also lists packaged files nobody addresses (settings, pages).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "app/Commands.h"
#include "content/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace app {
namespace {
namespace fs = std::filesystem;
using catalogue::AssetKind;

// The files an asset consists of, the first being the one the loader looks for.
std::vector<std::string> FilesOf(const catalogue::CatalogueEntry& e) {
  std::vector<std::string> files;
  auto add = [&](const std::string& f) {
    if (!f.empty()) files.push_back(f);
  };
  switch (e.kind) {
    case AssetKind::AudioClip: add(platform::FindAssetFile(e.path, {".wav", ".ogg"})); break;
    case AssetKind::ObjectTemplate: {
      std::string obj = platform::FindAssetFile(e.path, {".obj"});
      add(obj);
      if (!obj.empty()) add(platform::FindAssetFile(e.path, {".mtl"}));
      break;
    }
    case AssetKind::SpriteSheet: {
      std::string png = platform::FindAssetFile(e.path, {".png"});
      add(png);
      if (!png.empty()) add(platform::FindAssetFile(e.path, {".json"}));
      break;
    }
    case AssetKind::Text: add(platform::FindAssetFile(e.path, {".json", ".txt"})); break;
    case AssetKind::Font: add(platform::FindAssetFile(e.path, {})); break;
  }
  return files;
}

// Loads the asset as the game would; false when it is there but does not load.
bool Loads(const catalogue::CatalogueEntry& e) {
  using platform::Assets;
  switch (e.kind) {
    case AssetKind::AudioClip: return Assets::LoadAudioClip(e.path) != nullptr;
    case AssetKind::ObjectTemplate: return Assets::LoadObjectTemplate(e.path) != nullptr;
    case AssetKind::SpriteSheet: return Assets::LoadAllSprites(e.path) != nullptr;
    case AssetKind::Text: return Assets::LoadText(e.path) != nullptr;
    case AssetKind::Font: {
      std::vector<unsigned char> bytes;
      return platform::ReadFileBytes(platform::FindAssetFile(e.path, {}), bytes) && bytes.size() > 4;
    }
  }
  return false;
}

// In a build tree the asset folder doubles as CMake's folder for assets/: its files are not assets.
bool IsBuildBookkeeping(const fs::path& rel) {
  std::string ext = rel.extension().string();
  return (!rel.empty() && *rel.begin() == "CMakeFiles") || ext == ".cmake" || ext == ".stamp";
}

}  // namespace

int RunAssets(Args&) {
  const std::string& root = platform::AssetRoot();
  std::printf("packaged assets in %s\n", root.c_str());
  std::set<std::string> known;
  std::vector<std::string> problems;
  uintmax_t total = 0;
  for (const auto& e : catalogue::AssetCatalogue()) {
    std::vector<std::string> files = FilesOf(e);
    uintmax_t size = 0;
    std::error_code ec;
    for (const std::string& f : files) {
      size += fs::file_size(f, ec);
      known.insert(fs::path(f).lexically_normal().string());
    }
    const char* state = "";
    if (files.empty()) {
      state = "  MISSING";
      problems.push_back(e.path + " is missing");
    } else if (!Loads(e)) {
      state = "  UNREADABLE";
      problems.push_back(e.path + " does not load");
    }
    total += size;
    std::printf("%10ju  %-8s %s%s\n", size, catalogue::AssetKindName(e.kind), e.path.c_str(), state);
  }
  // Whatever else is packaged (model textures, licences, settings, pages), so nothing hides.
  std::error_code ec;
  std::vector<std::pair<std::string, uintmax_t>> others;
  if (fs::is_directory(root, ec)) {
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string f = it->path().lexically_normal().string();
      if (known.count(f) || IsBuildBookkeeping(it->path().lexically_relative(root))) continue;
      others.emplace_back(fs::path(f).lexically_relative(root).generic_string(), it->file_size(ec));
    }
  }
  std::sort(others.begin(), others.end());
  if (!others.empty()) std::printf("also packaged:\n");
  for (auto& [rel, size] : others) {
    std::printf("%10ju  %s\n", size, rel.c_str());
    total += size;
  }
  std::printf("%zu addressed assets, %zu other files, %ju bytes in all\n", catalogue::AssetCatalogue().size(),
              others.size(), total);
  for (const std::string& p : problems) std::fprintf(stderr, "ballspire assets: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace app
