#pragma once
// The game's own widgets (src/ui) in the gallery: a paged strip of towers that snaps (drag, flick,
// the wheel, Left/Right, A/D and the pad), its cards fading with the distance from the middle, a
// pulsing skin button in the top bar and a popup the play button shows.
namespace platform {
class Button;
class Transform;
}  // namespace platform

namespace scenes {

inline constexpr const char* GALLERY_SKIN_BUTTON = "GallerySkinButton";
inline constexpr const char* GALLERY_SNAP_LIST = "GallerySnapList";
inline constexpr const char* GALLERY_SNAP_CONTENT = "GallerySnapContent";
inline constexpr const char* GALLERY_POPUP = "GalleryPopup";
inline constexpr int GALLERY_SNAP_PAGES = 5;
inline constexpr float GALLERY_SNAP_PITCH = 440.0f;  // canvas units between two cards
inline constexpr float GALLERY_POPUP_TIME = 2.0f;    // seconds the popup stays up after PLAY

// Builds them on the gallery's canvas; `play` shows the popup.
void BuildGalleryGameWidgets(platform::Transform* canvasRoot, platform::Button* play);

}  // namespace scenes
