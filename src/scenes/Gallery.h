#pragma once
// "Gallery": one of everything the engine draws (lit and unlit meshes, an instanced tower of
// blocks, a transparent ball, a particle effect) plus every UI widget, for eyeballing the
// renderer and for the screen tests.

namespace scenes {

// Names of the gallery's objects, for tests that look at what it draws.
inline constexpr const char* GALLERY_LIT_CUBE = "GalleryLitCube";
inline constexpr const char* GALLERY_LIT_SPHERE = "GalleryLitSphere";
inline constexpr const char* GALLERY_UNLIT_CUBE = "GalleryUnlitCube";
inline constexpr const char* GALLERY_GLASS_BALL = "GalleryGlassBall";
inline constexpr const char* GALLERY_TOWER = "GalleryTower";
inline constexpr const char* GALLERY_SPARKS = "GallerySparks";

void BuildGallery();

}  // namespace scenes
