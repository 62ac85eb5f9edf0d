// The race's name labels laid out to stay readable: stacked apart, kept inside the screen (above
// the banner's strip), and faded behind the player's. Canvas units, a 1080 x 1920 screen centred on (0, 0).
#include <gtest/gtest.h>

#include <string>

#include "race/Game07NameLabelLayout.h"

using Game07SceneGroup::Game07NameLabelLayout;
using Label = Game07NameLabelLayout::Label;
using platform::Vec2;

namespace {

const platform::UiRect SCREEN{-540, -960, 1080, 1920};
constexpr int PLAYER = 4;
const Vec2 SIZE{220, 66};

Label At(float x, float y, float depth, Vec2 size = SIZE) { return {true, Vec2(x, y), size, depth}; }

bool Apart(const Label& a, const Label& b) {
  return a.pos.x + a.size.x * 0.5f <= b.pos.x - b.size.x * 0.5f ||
         b.pos.x + b.size.x * 0.5f <= a.pos.x - a.size.x * 0.5f || a.pos.y + a.size.y <= b.pos.y ||
         b.pos.y + b.size.y <= a.pos.y;
}

bool Inside(const Label& l) {
  const float m = Game07NameLabelLayout::MARGIN - 0.01f;
  return l.pos.x - l.size.x * 0.5f >= SCREEN.x + m && l.pos.x + l.size.x * 0.5f <= SCREEN.x + SCREEN.width - m &&
         l.pos.y >= SCREEN.y + m + Game07NameLabelLayout::FOOT_CLEAR &&
         l.pos.y + l.size.y <= SCREEN.y + SCREEN.height - m;
}

}  // namespace

TEST(NameLabelLayoutTest, LabelsStackApartInsideTheScreenAndFadeBehindThePlayers) {
  struct Case {
    const char* name;
    std::array<Label, 5> labels;
  };
  const Case cases[] = {
      {"all on one spot", {At(0, 0, 7.2f), At(0, 0, 7.1f), At(0, 0, 7.5f), At(0, 0, 7.0f), At(0, 0, 7.0f)}},
      {"a crowd at the top edge", {At(10, 900, 7.0f), At(-20, 890, 7.6f), At(0, 905, 6.9f), Label{}, At(5, 895, 7.0f)}},
      {"off both sides",
       {At(-600, 0, 8.0f), At(590, 10, 6.0f), At(-530, 5, 7.0f), At(540, 0, 7.0f), At(0, -990, 7.0f)}},
      {"the player's not in view", {At(0, 0, 7.0f), At(0, 0, 9.0f), Label{}, Label{}, Label{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<Label, 5> l = c.labels;
    Game07NameLabelLayout::Arrange(l, PLAYER, SCREEN);
    for (int i = 0; i < 5; ++i) {
      if (!l[i].shown) continue;
      EXPECT_TRUE(Inside(l[i])) << "label " << i;
      for (int j = 0; j < i; ++j)
        if (l[j].shown) EXPECT_TRUE(Apart(l[i], l[j])) << "labels " << j << " and " << i;
      const bool behind =
          l[PLAYER].shown && i != PLAYER && l[i].depth > l[PLAYER].depth + Game07NameLabelLayout::BEHIND_DEPTH;
      EXPECT_FLOAT_EQ(l[i].alpha, behind ? Game07NameLabelLayout::BEHIND_ALPHA : 1.0f) << "label " << i;
    }
  }
}

TEST(NameLabelLayoutTest, ThePlayersStaysOnItsBallAndTheOthersStackRightAboveItOrTheTutorialLine) {
  std::array<Label, 5> l{At(0, 0, 7.4f), At(0, 0, 7.1f), Label{}, Label{}, At(0, 0, 7.0f)};
  Game07NameLabelLayout::Arrange(l, PLAYER, SCREEN);
  EXPECT_EQ(l[PLAYER].pos, Vec2(0, 0));
  EXPECT_EQ(l[1].pos, Vec2(0, SIZE.y + Game07NameLabelLayout::GAP));
  EXPECT_EQ(l[0].pos, Vec2(0, 2 * (SIZE.y + Game07NameLabelLayout::GAP)));
  // With no room above, the next goes below.
  std::array<Label, 5> top{At(0, 950, 7.1f), Label{}, Label{}, Label{}, At(0, 950, 7.0f)};
  const float limit = SCREEN.y + SCREEN.height - Game07NameLabelLayout::MARGIN - SIZE.y;
  Game07NameLabelLayout::Arrange(top, PLAYER, SCREEN);
  EXPECT_EQ(top[PLAYER].pos, Vec2(0, limit));
  EXPECT_EQ(top[0].pos, Vec2(0, limit - SIZE.y - Game07NameLabelLayout::GAP));
  // The tutorial's line is kept clear of the others' labels, not of the player's.
  const platform::UiRect line{-400, -620, 800, 120};
  std::array<Label, 5> tuto{At(0, -600, 7.1f), Label{}, Label{}, Label{}, At(300, -600, 7.0f)};
  Game07NameLabelLayout::Arrange(tuto, PLAYER, SCREEN, {&line, 1});
  EXPECT_EQ(tuto[PLAYER].pos, Vec2(300, -600));
  EXPECT_EQ(tuto[0].pos, Vec2(0, line.y + line.height + Game07NameLabelLayout::GAP));
  // Nor does another name cover the ring round the player's ball: the name of a ball just under
  // the player's goes up past the ring and the player's own label.
  const platform::UiRect ring{-60, -140, 120, 120};
  std::array<Label, 5> under{At(0, -100, 7.1f), Label{}, Label{}, Label{}, At(0, -20, 7.0f)};
  Game07NameLabelLayout::Arrange(under, PLAYER, SCREEN, {&ring, 1});
  EXPECT_EQ(under[PLAYER].pos, Vec2(0, -20));
  EXPECT_EQ(under[0].pos, Vec2(0, -20 + SIZE.y + Game07NameLabelLayout::GAP));
}
