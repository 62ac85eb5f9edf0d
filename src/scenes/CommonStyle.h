#pragma once
// The game's look, shared by every scene's layout: one bright sky-blue casual palette, rounded
// panels, big rounded buttons with a drop shadow, and the layout helpers. A screen's layout file
// takes its colours and its widgets from here.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/SpriteRepack.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace scenes::style {

inline const platform::Color SKY_TOP = platform::Color::Bytes(92, 184, 255);
inline const platform::Color SKY = platform::Color::Bytes(126, 205, 255);
inline const platform::Color INK = platform::Color::Bytes(44, 52, 78);
inline const platform::Color INK_SOFT = platform::Color::Bytes(104, 114, 140);
inline const platform::Color ACCENT = platform::Color::Bytes(255, 128, 48);
inline const platform::Color GREEN = platform::Color::Bytes(72, 196, 110);
inline const platform::Color BLUE = platform::Color::Bytes(64, 140, 232);
inline const platform::Color GOLD = platform::Color::Bytes(255, 200, 40);
inline const platform::Color FOCUS = platform::Color::Bytes(255, 226, 82);  // the keyboard focus ring
inline const platform::Color CARD = platform::Color(1.0f, 1.0f, 1.0f, 0.96f);
// The card of a modal message: opaque, so nothing of the screen (or layer) below shows in its text.
inline const platform::Color DIALOG_CARD = platform::Color::Bytes(248, 249, 252);
inline const platform::Color DIM = platform::Color(0.05f, 0.08f, 0.16f, 0.62f);
// The race camera's clear colour before a race puts its own sky up (Game07TowerLook has each tower's).
inline const platform::Color RACE_SKY_BOTTOM = platform::Color::Bytes(214, 238, 250);

// Sorting orders of the canvases: scenes below, the common layers above, the error on top.
constexpr int ORDER_WEB_VIEW_LAYER = 100;
constexpr int ORDER_CONNECTION_ERROR_LAYER = 110;
constexpr int ORDER_TRANSITION = 200;
constexpr int ORDER_SAVE_NOTICE_LAYER = 250;  // over the transition: it can be read and closed at once
constexpr int ORDER_ERROR_MESSAGE_LAYER = 300;

platform::RectTransform* Node(const char* name, platform::Transform* parent, platform::Vec2 anchor, platform::Vec2 size,
                              platform::Vec2 pos, platform::Vec2 pivot = {0.5f, 0.5f});
// A rounded panel (radius 0: a plain rectangle).
platform::Image* Panel(const char* name, platform::Transform* parent, platform::Vec2 anchor, platform::Vec2 size,
                       platform::Vec2 pos, float radius, platform::Color color, platform::Vec2 pivot = {0.5f, 0.5f});
// A label filling its parent, showing `text` (which the caller may change later). It catches no
// pointer and wraps at its width (SetWrap(false) for one line that may run past it).
platform::Text* Label(const char* name, platform::Transform* parent, const std::string& text, float size,
                      platform::Color color, platform::TextAnchor align);
// A picture on an element made by Node: the sprite (null: a plain rectangle of the colour), tinted
// by `color`; it catches no pointer.
platform::Image* Picture(platform::RectTransform* rt, std::shared_ptr<platform::Sprite> sprite,
                         platform::Color color = platform::Color::White());
// A rounded button with a caption and a soft shadow below it.
platform::Button* MakeButton(const char* name, platform::Transform* parent, platform::Vec2 anchor, platform::Vec2 pos,
                             platform::Vec2 size, const std::string& caption, platform::Color color,
                             float fontSize = 60);
// A glossy button of the shared sheet (`sprite`, sliced) centred at `pos` in its parent, with its
// caption; without the sprite (headless) a rounded panel of `color`. The face is the button.
platform::Button* CandyButton(const char* name, platform::Transform* parent, platform::Vec2 pos, platform::Vec2 size,
                              const std::shared_ptr<platform::Sprite>& sprite, platform::Color color,
                              const std::string& caption, float fontSize);
// A button that is a picture of the shared sheet (a page arrow, say); without the sprite
// (headless) a white disc.
platform::Button* PictureButton(const char* name, platform::Transform* parent, platform::Vec2 anchor,
                                platform::Vec2 size, platform::Vec2 pos,
                                const std::shared_ptr<platform::Sprite>& sprite);
// The keyboard and pad focus ring of a layer (for KeyFocusRing::SetRing): the shared sheet's ring
// (sliced) tinted `color`, or without it a half-clear rounded panel. Build it after the buttons it
// goes round, so that it is drawn over them.
platform::RectTransform* FocusRing(const char* name, platform::Transform* parent,
                                   const std::shared_ptr<platform::Sprite>& sprite, platform::Color color);
// A modal layer's look: a mask over the whole screen and on it a rounded card with a heading
// along its top. The mask is the layer (show and hide it); the card holds the rest.
struct Dialog {
  platform::Image* mask;
  platform::Image* card;
  platform::Text* title;
};
Dialog MakeDialog(const char* name, platform::Transform* parent, platform::Vec2 size, platform::Vec2 pos,
                  const std::string& heading, platform::Color maskColor = DIM);
// The dialog's message under its heading.
platform::Text* DialogMessage(const Dialog& d, const std::string& text);
// "BACK" at the foot of the dialog; the back key (Escape, the pad's B) presses it too.
platform::Button* DialogBackButton(const Dialog& d, const char* name);
// The named pictures of a packaged sheet, copied out for one screen (at half size on screens that
// show the layout at half size or less: a 540 x 960 window). Without screen assets (headless
// runs) every entry is null and nothing is decoded. `who` names the screen in warnings. The
// pictures are copied out when first drawn, unless `copy` says Now (a screen shown as soon as it
// is built: see platform::SpriteCopy).
std::vector<std::shared_ptr<platform::Sprite>> ScreenSprites(
    const char* sheet, const std::vector<std::string>& names, bool screenAssets, const char* who,
    platform::SpriteCopy copy = platform::SpriteCopy::WhenDrawn);
// A full-screen image sized by AdjustMask (the screen in canvas units, one unit over each edge).
platform::Image* FullScreenMask(const char* name, platform::Transform* parent, platform::Color color);

}  // namespace scenes::style
