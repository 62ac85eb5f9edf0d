#pragma once
// The shell's look, shared by the scenes "Common", "Splash" and "Tupp": a bright sky-blue casual
// palette, rounded panels, big rounded buttons with a drop shadow, and the layout helpers.
#include <string>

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
inline const platform::Color CARD = platform::Color(1.0f, 1.0f, 1.0f, 0.96f);
inline const platform::Color DIM = platform::Color(0.05f, 0.08f, 0.16f, 0.62f);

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
// A label filling its parent.
platform::Text* Label(const char* name, platform::Transform* parent, const std::string& s, float size,
                      platform::Color color, platform::TextAnchor align);
// A rounded button with a caption and a soft shadow below it.
platform::Button* MakeButton(const char* name, platform::Transform* parent, platform::Vec2 anchor, platform::Vec2 pos,
                             platform::Vec2 size, const std::string& caption, platform::Color color,
                             float fontSize = 60);
// A full-screen image sized by AdjustMask (the screen in canvas units, one unit over each edge).
platform::Image* FullScreenMask(const char* name, platform::Transform* parent, platform::Color color);

}  // namespace scenes::style
