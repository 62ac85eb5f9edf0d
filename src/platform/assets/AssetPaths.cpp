/*
 * Resolves asset paths to files under a single root folder. Root() works the folder out once, on
 * first use, and SetAssetRoot overwrites it, which affects later lookups. FindAssetFile joins a
 * relative path to that folder and asks the disk on each call, remembering nothing.
 */
#include "platform/assets/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {
std::string& Root() {
  static std::string root = [] {
    if (const char* env = std::getenv("BALLSPIRE_ASSET_DIR"); env && *env) return std::string(env);
    std::error_code ec;
    // When the link cannot be read, the empty name makes InstalledOrBuildAssetRoot fall through to
    // the build's folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return InstalledOrBuildAssetRoot(ec ? std::string() : exe.string());
  }();
  return root;
}
}  // namespace

std::string InstalledOrBuildAssetRoot(const std::string& executable) {
  namespace fs = std::filesystem;
  if (!executable.empty()) {
    fs::path installed = (fs::path(executable).parent_path() / BALLSPIRE_INSTALLED_ASSET_DIR).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return BALLSPIRE_DEFAULT_ASSET_DIR;
}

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
    // Appends, where replace_extension would cut at a dot: "a.b" with ".ogg" becomes "a.b.ogg".
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  if (fs::is_regular_file(base, ec)) return base.string();
  return {};
}

}  // namespace platform
