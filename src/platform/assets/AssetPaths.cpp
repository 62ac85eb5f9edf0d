#include "platform/assets/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {
std::string& Root() {
  static std::string root = [] {
    if (const char* env = std::getenv("BALLSPIRE_ASSET_DIR"); env && *env) return std::string(env);
    return std::string(BALLSPIRE_DEFAULT_ASSET_DIR);
  }();
  return root;
}
}  // namespace

void SetAssetRoot(const std::string& dir) { Root() = dir; }
const std::string& AssetRoot() { return Root(); }

std::string FindAssetFile(const std::string& path, std::initializer_list<const char*> extensions) {
  namespace fs = std::filesystem;
  fs::path rel(path);
  if (path.empty() || rel.is_absolute()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  fs::path base = fs::path(Root()) / rel;
  std::error_code ec;
  for (const char* ext : extensions) {
    fs::path candidate = base;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  if (fs::is_regular_file(base, ec)) return base.string();
  return {};
}

}  // namespace platform
