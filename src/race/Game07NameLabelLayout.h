#pragma once
// Where the race's name labels go so that every one stays readable: the player's label stays
// above its ball; the others, nearest ball first, are stacked above (or, with no room left above,
// below) the labels already placed when they would overlap; every label is kept inside the
// screen (clear of the banner advert at its foot); and the labels of balls farther from the camera than the player's
// are faded. Canvas units, the canvas's centre at (0, 0), y up; a label's position is the middle of its bottom edge.
#include <array>
#include <span>

#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"
#include "services/BannerType.h"

namespace Game07SceneGroup {

struct Game07NameLabelLayout {
  static constexpr int LABEL_MAX = 5;
  static constexpr float GAP = 6.0f;      // canvas units between stacked labels
  static constexpr float MARGIN = 12.0f;  // canvas units kept clear at the screen's edges
  static constexpr float FOOT_CLEAR = ORVO::Advertisement::BANNER_STRIP_HEIGHT;  // more at the foot: the banner
  static constexpr float BEHIND_ALPHA = 0.55f;  // of a label whose ball is behind the player's
  static constexpr float BEHIND_DEPTH = 0.3f;   // units farther than the player's ball that count as behind

  struct Label {
    bool shown = false;
    platform::Vec2 anchor{0, 0};  // where the label would sit by its ball alone
    platform::Vec2 size{0, 0};
    float depth = 0;  // the ball's distance ahead of the camera
    // Results.
    platform::Vec2 pos{0, 0};
    float alpha = 1;
  };

  // Lays out the shown labels; `player` is the index of the player's label (its own is placed
  // first and never moved but to keep it on screen); `screen` the visible canvas rectangle;
  // `avoid` the rectangles the other labels stack clear of (the tutorial's line, the ring round
  // the player's ball, so that no other name ever covers it).
  static void Arrange(std::array<Label, LABEL_MAX>& labels, int player, platform::UiRect screen,
                      std::span<const platform::UiRect> avoid = {});
};

}  // namespace Game07SceneGroup
