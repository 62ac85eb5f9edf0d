// The house adverts' pictures: banner strips and medium rectangles, the interstitial posters and
// the pieces of the rewarded spot. They promote the game's own towers and skins, drawn from the
// same models the game plays with, in the look of its buttons and labels.
#include <cmath>
#include <tuple>

#include "Generator.h"
#include "Text.h"
#include "content/AssetCatalogue.h"

namespace gen {
namespace {

const Color INK = Hex(0x2C344E);
const Color NAVY = Hex(0x1E2A44);
const Color GOLD = Hex(0xFFC21F);
const Color ORANGE = Hex(0xFF9F1C);
const Color GREEN = Hex(0x35C759);
const Color SKY_TOP = Hex(0x4FAEFF), SKY_BOTTOM = Hex(0xCDEEFF);
const Color BERRY_TOP = Hex(0xA74BFF), BERRY_BOTTOM = Hex(0xFF7AB8);

// A rounded backdrop with a darker rim and a top-to-bottom gradient.
void Backdrop(Canvas& c, float radius, Color top, Color bottom, Color rim) {
  const Vec2 m(c.w / 2.0f, c.h / 2.0f), half(c.w / 2.0f - 2, c.h / 2.0f - 2);
  RoundRect(c, m, half, radius, Solid(rim));
  const Vec2 in = half - Vec2(6, 6);
  RoundRect(c, m, in, std::max(2.0f, radius - 6), VerticalGradient(top, bottom, m.y - in.y, m.y + in.y));
}

// A soft cloud of four puffs, `s` its size in pixels.
void Cloud(Canvas& c, Vec2 at, float s, float alpha = 0.85f) {
  const Paint white = Solid(Color(1, 1, 1, alpha));
  for (auto [dx, dy, r] :
       {std::tuple{-0.55f, 0.1f, 0.38f}, {0.0f, -0.12f, 0.5f}, {0.55f, 0.08f, 0.36f}, {0.2f, 0.18f, 0.34f}})
    Circle(c, at + Vec2(dx, dy) * s, r * s, white);
}

// Sparkles: four-pointed stars.
void Sparkle(Canvas& c, Vec2 at, float s, Color color = Color(1, 1, 1, 0.9f)) {
  Polygon(c, StarPolygon(at, s, s * 0.28f, 4), Solid(color));
}

// A candy button with its caption, as the game's buttons look.
void CandyButton(Canvas& c, const Font& font, Vec2 centre, Vec2 half, Color base, const char* caption, int size) {
  Candy(c, centre, half, std::min(half.y, 40.0f), base);
  DrawLabel(c, font, caption, size, centre - Vec2(0, 2), Color::White(), Darker(base, 0.35f), size * 0.08f,
            half.x * 1.7f);
}

// A white tile with a coloured rim, holding one skin.
void SkinTile(Canvas& c, const ModelPainter& paint, Vec2 centre, float size, Color rim, int skin) {
  const Vec2 half(size / 2, size / 2);
  RoundRect(c, centre + Vec2(0, 5), half, size * 0.18f, Solid(Color(0, 0, 0, 0.18f)));
  RoundRect(c, centre, half, size * 0.18f, Solid(rim));
  RoundRect(c, centre, half - Vec2(7, 7), size * 0.18f - 6,
            VerticalGradient(Color::White(), Hex(0xEEF3FA), centre.y - half.y, centre.y + half.y));
  const int inner = int(size * 0.8f);
  paint.skin(c, int(centre.x) - inner / 2, int(centre.y) - inner / 2, inner, skin);
}

// A round medallion with a symbol, at the start of each caption card of the spot.
void Medallion(Canvas& c, Vec2 m, float r, Color base, int symbol) {
  Circle(c, m + Vec2(0, 3), r, Solid(Color(0, 0, 0, 0.18f)));
  Circle(c, m, r, Solid(Darker(base, 0.2f)));
  Circle(c, m, r - 5, VerticalGradient(Lighter(base, 0.3f), base, m.y - r, m.y + r));
  const Paint white = Solid(Color::White());
  switch (symbol) {
    case 0:  // a tap: a dot and its ripple
      Circle(c, m, r * 0.2f, white);
      DrawShape(
          c, [=](Vec2 p) { return std::fabs(SdCircle(p, m, r * 0.45f)) - r * 0.07f; }, white, m.x - r, m.y - r, m.x + r,
          m.y + r);
      break;
    case 1:  // left and right
      Polygon(c, {m + Vec2(-r * 0.62f, 0), m + Vec2(-r * 0.2f, -r * 0.34f), m + Vec2(-r * 0.2f, r * 0.34f)}, white);
      Polygon(c, {m + Vec2(r * 0.62f, 0), m + Vec2(r * 0.2f, -r * 0.34f), m + Vec2(r * 0.2f, r * 0.34f)}, white);
      break;
    case 2:  // a winner's cup, simply
      RoundRect(c, m + Vec2(0, -r * 0.12f), Vec2(r * 0.34f, r * 0.3f), r * 0.16f, white);
      RoundRect(c, m + Vec2(0, r * 0.3f), Vec2(r * 0.08f, r * 0.16f), 1, white);
      RoundRect(c, m + Vec2(0, r * 0.46f), Vec2(r * 0.26f, r * 0.06f), 2, white);
      break;
    default:  // a star
      Polygon(c, StarPolygon(m, r * 0.52f, r * 0.22f, 5), white);
      break;
  }
}

void Banners(const std::string& out, const Font& font, const ModelPainter& paint, bool& ok) {
  Packer p(1216);
  {  // Towers: three of them at the left, the name, a play button.
    Canvas& c = p.Add("banner_0", 960, 150);
    Backdrop(c, 28, Hex(0x7FD4FF), Hex(0x3DA2F5), Hex(0x2E7BD6));
    Cloud(c, {640, 40}, 40, 0.35f);
    Cloud(c, {300, 118}, 36, 0.3f);
    for (int k = 0; k < 3; ++k) paint.tower(c, 26 + k * 64, 10, 66, 134, k * 2, 1.9f);
    DrawLabel(c, font, "BALLSPIRE", 60, {480, 56}, GOLD, NAVY, 5, 440);
    DrawLabel(c, font, "Race up five crumbling towers!", 32, {480, 112}, Color::White(), Hex(0x1E5FA8), 3, 460);
    CandyButton(c, font, {842, 75}, {96, 46}, ORANGE, "PLAY", 46);
  }
  {  // Skins: three balls, the count, a button.
    Canvas& c = p.Add("banner_1", 960, 150);
    Backdrop(c, 28, BERRY_TOP, BERRY_BOTTOM, Hex(0x7A2FC0));
    for (int i = 0; i < 6; ++i) Sparkle(c, {330.0f + i * 92, 24.0f + (i % 2) * 104}, 9, Color(1, 1, 1, 0.55f));
    const int skins[3] = {6, 11, 2};
    for (int i = 0; i < 3; ++i) paint.skin(c, 22 + i * 92, 20, 112, skins[i]);
    DrawLabel(c, font, "45 SKINS", 64, {500, 56}, GOLD, NAVY, 5, 420);
    DrawLabel(c, font, "Collect them all for your ball!", 32, {500, 112}, Color::White(), Hex(0x7A2FC0), 3, 440);
    CandyButton(c, font, {850, 75}, {88, 46}, GREEN, "GET", 46);
  }
  {  // Medium rectangle, towers: all five in a row, tallest last, a ball on top.
    Canvas& c = p.Add("rect_0", 600, 500);
    Backdrop(c, 36, SKY_TOP, SKY_BOTTOM, Hex(0x2E7BD6));
    Cloud(c, {120, 170}, 46);
    Cloud(c, {470, 210}, 38, 0.7f);
    DrawLabel(c, font, "CLIMB ALL", 56, {300, 58}, GOLD, NAVY, 5, 520);
    DrawLabel(c, font, "FIVE TOWERS", 56, {270, 114}, Color::White(), Hex(0x1E5FA8), 5, 470);
    for (int k = 0; k < 5; ++k) {
      const int h = 100 + 30 * k;
      paint.tower(c, 36 + k * 106, 408 - h, 104, h, k, 1.1f + 0.4f * k);
    }
    paint.skin(c, 476, 408 - 220 - 62, 72, 0);
    CandyButton(c, font, {300, 452}, {124, 34}, ORANGE, "PLAY", 38);
  }
  {  // Medium rectangle, skins: six tiles, balls above, blocks below.
    Canvas& c = p.Add("rect_1", 600, 500);
    Backdrop(c, 36, BERRY_TOP, BERRY_BOTTOM, Hex(0x7A2FC0));
    for (Vec2 at : {Vec2(60, 60), Vec2(548, 92), Vec2(40, 460), Vec2(560, 440)}) Sparkle(c, at, 14);
    DrawLabel(c, font, "COLLECT 45 SKINS", 54, {300, 58}, GOLD, NAVY, 5, 540);
    DrawLabel(c, font, "Balls and blocks in every style", 28, {300, 108}, Color::White(), Hex(0x7A2FC0), 3, 520);
    const int skins[6] = {3, 9, 21, 29, 35, 43};
    for (int i = 0; i < 6; ++i)
      SkinTile(c, paint, {130.0f + (i % 3) * 170, 222.0f + (i / 3) * 166}, 146, i < 3 ? Hex(0x2E9BFF) : ORANGE,
               skins[i]);
  }
  ok = p.Write(out, catalogue::HOUSE_BANNER_SHEET) && ok;
}

void Close(Canvas& c) {
  const Vec2 m(c.w / 2.0f, c.h / 2.0f);
  const float r = c.w * 0.42f;
  Circle(c, m + Vec2(0, 4), r, Solid(Color(0, 0, 0, 0.25f)));
  Circle(c, m, r, Solid(Color::White()));
  Circle(c, m, r - 6, Solid(Hex(0xFF4F5E)));
  const float a = r * 0.36f;
  Segment(c, m + Vec2(-a, -a), m + Vec2(a, a), r * 0.12f, Solid(Color::White()));
  Segment(c, m + Vec2(a, -a), m + Vec2(-a, a), r * 0.12f, Solid(Color::White()));
}

void Interstitials(const std::string& out, const Font& font, const ModelPainter& paint, bool& ok) {
  Packer p(1300);
  {  // Towers: the logo, the promise, one tall tower with the race going up its side.
    Canvas& c = p.Add("inter_0", 640, 1000);
    Backdrop(c, 44, SKY_TOP, SKY_BOTTOM, Hex(0x2E7BD6));
    Cloud(c, {110, 380}, 70);
    Cloud(c, {540, 520}, 60, 0.75f);
    Cloud(c, {150, 760}, 52, 0.6f);
    DrawLabel(c, font, "Ballspire", 132, {320, 112}, GOLD, NAVY, 9, 580);
    DrawLabel(c, font, "FIVE TOWERS.", 62, {320, 222}, Color::White(), Hex(0x1E5FA8), 5, 560);
    DrawLabel(c, font, "ONE BALL.", 62, {320, 288}, Color::White(), Hex(0x1E5FA8), 5, 560);
    paint.tower(c, 170, 330, 300, 530, 3, 2.7f);
    // The player's ball bouncing near the top, two rivals lower down, and the ball's hop trail.
    for (int i = 0; i < 4; ++i) Circle(c, {300.0f + i * 22, 440.0f - i * 14}, 6.0f - i, Solid(Color(1, 1, 1, 0.7f)));
    paint.skin(c, 372, 352, 108, 0);
    paint.skin(c, 190, 560, 86, 6);
    paint.skin(c, 380, 680, 80, 11);
    DrawLabel(c, font, "RACE TO THE TOP!", 46, {320, 884}, Color::White(), Hex(0x1E5FA8), 4, 560);
    CandyButton(c, font, {320, 948}, {164, 36}, ORANGE, "PLAY NOW", 40);
  }
  {  // Skins: nine tiles under the count.
    Canvas& c = p.Add("inter_1", 640, 1000);
    Backdrop(c, 44, BERRY_TOP, BERRY_BOTTOM, Hex(0x7A2FC0));
    for (Vec2 at : {Vec2(70, 70), Vec2(580, 120), Vec2(50, 840), Vec2(590, 800), Vec2(600, 262)}) Sparkle(c, at, 16);
    DrawLabel(c, font, "45 SKINS", 132, {320, 118}, GOLD, NAVY, 9, 580);
    DrawLabel(c, font, "Dress your ball, paint your tower", 34, {320, 206}, Color::White(), Hex(0x7A2FC0), 3, 580);
    const int skins[9] = {0, 6, 11, 2, 20, 25, 30, 37, 41};
    const uint32_t rims[3] = {0x2E9BFF, 0xFFC93C, 0xFF9F1C};
    for (int i = 0; i < 9; ++i)
      SkinTile(c, paint, {134.0f + (i % 3) * 186, 340.0f + (i / 3) * 180}, 164, Hex(rims[i / 3]), skins[i]);
    DrawLabel(c, font, "NEW SKINS EVERY RANK", 42, {320, 882}, Color::White(), Hex(0x7A2FC0), 4, 560);
    CandyButton(c, font, {320, 948}, {164, 36}, GREEN, "COLLECT", 40);
  }
  Close(p.Add("close", 96, 96));
  ok = p.Write(out, catalogue::HOUSE_INTERSTITIAL_SHEET) && ok;
}

void RewardedSpot(const std::string& out, const Font& font, const ModelPainter& paint, bool& ok) {
  Packer p(1024);
  {  // The sky, stretched over the whole screen: a gradient, clouds, a far green hill.
    Canvas& c = p.Add("spot_sky", 270, 480);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) c.Blend(x, y, Color::Lerp(Hex(0x3E9EFF), Hex(0xDDF4FF), y / float(c.h)), 1);
    Cloud(c, {60, 90}, 30);
    Cloud(c, {220, 150}, 26, 0.7f);
    Cloud(c, {90, 300}, 22, 0.6f);
    Circle(c, {135, 980}, 560, Solid(Hex(0x8ED96A)));
    Circle(c, {-40, 720}, 300, Solid(Hex(0x6CC44F)));
  }
  paint.tower(p.Add("spot_tower", 240, 826), 0, 0, 240, 826, 2, 4.3f);
  const int balls[4] = {0, 6, 11, 2};
  for (int i = 0; i < 4; ++i) paint.skin(p.Add("spot_ball_" + std::to_string(i), 128, 128), 0, 0, 128, balls[i]);
  const char* captions[4] = {"TAP TO BOUNCE HIGHER", "DRAG TO SWING AROUND", "BEAT FOUR RIVALS UP",
                             "5 TOWERS, 45 SKINS"};
  const uint32_t medal[4] = {0x2E9BFF, 0xFF9F1C, 0xFFC21F, 0xFF4F8B};
  for (int i = 0; i < 4; ++i) {
    Canvas& c = p.Add("spot_card_" + std::to_string(i), 600, 143);
    RoundRect(c, {300, 76}, {294, 64}, 36, Solid(Color(0, 0, 0, 0.18f)));
    RoundRect(c, {300, 70}, {294, 64}, 36, Solid(Hex(0xDDE6F2)));
    RoundRect(c, {300, 70}, {288, 58}, 31, Solid(Color::White()));
    Medallion(c, {76, 70}, 46, Hex(medal[i]), i);
    DrawLabel(c, font, captions[i], 44, {358, 72}, INK, Color(0, 0, 0, 0), 0, 420);
  }
  {
    Canvas& c = p.Add("spot_logo", 508, 200);
    DrawLabel(c, font, "Ballspire", 124, {254, 78}, GOLD, NAVY, 8, 490);
    DrawLabel(c, font, "Free to play", 36, {254, 168}, Color::White(), Hex(0x1E5FA8), 3, 400);
  }
  {
    Canvas& c = p.Add("spot_reward", 466, 180);
    Candy(c, {233, 92}, {226, 76}, 40, GREEN);
    const Vec2 coin(78, 88);
    Circle(c, coin, 46, Solid(Hex(0xD98E0F)));
    Circle(c, coin, 40, VerticalGradient(Hex(0xFFE67A), Hex(0xF5B321), coin.y - 40, coin.y + 40));
    Polygon(c, StarPolygon(coin, 24, 10, 5), Solid(Hex(0xFFF6C8)));
    DrawLabel(c, font, "REWARD", 52, {282, 64}, Color::White(), Darker(GREEN, 0.4f), 4, 300);
    DrawLabel(c, font, "EARNED!", 52, {282, 120}, GOLD, Darker(GREEN, 0.45f), 4, 300);
  }
  Close(p.Add("close", 96, 96));
  ok = p.Write(out, catalogue::HOUSE_REWARDED_SHEET) && ok;
}

}  // namespace

bool GenerateAdverts(const std::string& out, const Font& display, const ModelPainter& paint) {
  bool ok = true;
  Banners(out, display, paint, ok);
  Interstitials(out, display, paint, ok);
  RewardedSpot(out, display, paint, ok);
  return ok;
}

}  // namespace gen
