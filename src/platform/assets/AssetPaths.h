#pragma once
// Where packaged assets live. Assets are addressed by a path without extension
// ("Sound/SE/Game07/s_01"); the loader of each kind knows which file extensions it reads.
#include <initializer_list>
#include <string>

namespace platform {

// The folder of packaged assets: --asset-dir (SetAssetRoot), else $BALLSPIRE_ASSET_DIR, else
// the installed folder beside the running binary, else the build's folder.
void SetAssetRoot(const std::string& dir);
const std::string& AssetRoot();
// The folder an installed game at `executable` ships its assets in (<prefix>/bin/ballspire ->
// <prefix>/share/ballspire) when that folder exists; otherwise the build's own asset folder.
std::string InstalledOrBuildAssetRoot(const std::string& executable);

// The file for `path` with the first of `extensions` that exists (".wav", ".ogg"...), or with no
// extension if the path names a file as it is; empty when there is none. Paths that climb out of
// the asset folder ("..") or are absolute find nothing.
std::string FindAssetFile(const std::string& path, std::initializer_list<const char*> extensions);

}  // namespace platform
