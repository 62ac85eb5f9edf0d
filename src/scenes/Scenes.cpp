/*
 * Ties scene names to the functions that build them. A new scene needs its layout header included
 * here and its own line in RegisterScenes; the name given there is the one a scene is registered
 * under.
 */
#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/AdvertisementDemoLayout.h"
#include "scenes/CommonLayout.h"
#include "scenes/Gallery.h"
#include "scenes/Game07Layout.h"
#include "scenes/MakeModelIconTexLayout.h"
#include "scenes/SplashLayout.h"
#include "scenes/TuppLayout.h"

namespace scenes {

void RegisterScenes() {
  using platform::SceneManager;
  // The builder does nothing, so this scene adds no objects of its own.
  SceneManager::Register("Empty", [] {});
  SceneManager::Register("Gallery", BuildGallery);
  SceneManager::Register("Game07", [] { BuildGame07(); });
  SceneManager::Register("Common", BuildCommonScene);
  SceneManager::Register("Splash", BuildSplashScene);
  SceneManager::Register("Tupp", BuildTuppScene);
  SceneManager::Register("MakeModelIconTex", BuildMakeModelIconTexScene);
  SceneManager::Register("AdvertisementDemo", BuildAdvertisementDemoScene);
}

}  // namespace scenes
