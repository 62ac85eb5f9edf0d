#pragma once

namespace scenes {

// Names of the gallery's UI objects, for tests that drive or look at them.
inline constexpr const char* GALLERY_UI_CANVAS = "GalleryCanvas";
inline constexpr const char* GALLERY_TITLE = "GalleryTitle";
inline constexpr const char* GALLERY_COIN_FRAME = "GalleryCoinFrame";
inline constexpr const char* GALLERY_PLAY_BUTTON = "GalleryPlayButton";
inline constexpr const char* GALLERY_LOCKED_BUTTON = "GalleryLockedButton";
inline constexpr const char* GALLERY_PLAY_COUNT = "GalleryPlayCount";
inline constexpr const char* GALLERY_NAME_FIELD = "GalleryNameField";
inline constexpr const char* GALLERY_LIST = "GalleryList";
inline constexpr const char* GALLERY_LIST_CONTENT = "GalleryListContent";
inline constexpr const char* GALLERY_PARAGRAPH = "GalleryParagraph";
inline constexpr const char* GALLERY_RAW_IMAGE = "GalleryRawImage";
inline constexpr const char* GALLERY_REWARDS = "GalleryRewards";
inline constexpr int GALLERY_NAME_LIMIT = 12;     // bytes: twelve letters or six kanji
inline constexpr int GALLERY_COINS = 12480;       // on the counter at the start
inline constexpr int GALLERY_REWARD_COINS = 250;  // flown in by a tap on the counter
inline constexpr int GALLERY_LIST_ITEMS = 8;

// Builds one of every UI widget on a canvas of the scene being built (the "Gallery" scene calls
// it from its builder): panels, buttons, labels, an input field, a scroll list and a raw image.
void BuildGalleryWidgets();

}  // namespace scenes
