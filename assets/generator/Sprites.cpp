// The UI sprite sheets: panels, buttons, frames, arrows, icons, place icons, the jump popups,
// seals, switches, page marks, side towers, the splash logo and the notification icons; and the
// game's own icon, for its window and the desktop.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Generator.h"
#include "Text.h"
#include "content/AssetCatalogue.h"

namespace gen {
namespace {


// The logo's picture: a tower of candy blocks narrowing upwards with the ball on top, around
// `m` (the bottom block sits 150 s below it, the ball 196 s above it with five blocks), at scale
// `s`. Fewer `rows` keep the bottom, middle and top colours, for icons too small for five.
void LogoTower(Canvas& c, Vec2 m, float s, int rows) {
  const uint32_t colours[5] = {0xFF4F6E, 0x9A5BFF, 0xFF8A2A, 0x37C459, 0x3C8CFF};
  for (int k = 0; k < rows; ++k) {
    int r = rows > 1 ? k * 4 / (rows - 1) : 0;  // which of the logo's five blocks this one is
    float y = m.y + (150 - k * 62) * s, w = (200 - r * 14) * s;
    Candy(c, Vec2(m.x, y), Vec2(w, 28 * s), 14 * s, Hex(colours[r]), s);
  }
  Vec2 ball = m + Vec2(24, 150 - (rows - 1) * 62 - 98) * s;  // 98 above the top block
  Circle(c, ball + Vec2(6, 6) * s, 62 * s, Solid(Color(0, 0, 0, 0.18f)));
  Circle(c, ball, 60 * s, VerticalGradient(Hex(0x8FE3FF), Hex(0x1F8FE0), ball.y - 60 * s, ball.y + 60 * s));
  Circle(c, ball + Vec2(-20, -24) * s, 18 * s, Solid(Color(1, 1, 1, 0.7f)));
}

// The game's icon, `size` pixels square: the logo's tower on a rounded night-blue tile, drawn
// four times larger and filtered down below 256 pixels so that small icons stay smooth.
Canvas AppIcon(int size) {
  const int f = size < 256 ? 4 : 1;
  const float n = float(size * f);
  Canvas big(size * f, size * f);
  Vec2 centre(n / 2, n / 2);
  // Small icons get three blocks (five would blur into one another), drawn larger on a fuller tile.
  const bool small = size <= 32;
  const float half = n * (small ? 0.48f : 0.46f);
  RoundRect(big, centre + Vec2(0, n * 0.01f), Vec2(half, half), n * 0.2f, Solid(Color(0, 0, 0, 0.25f)));
  RoundRect(big, centre, Vec2(half, half), n * 0.2f, VerticalGradient(Hex(0x3A4E7A), Hex(0x1E2A44), 0, n));
  const int rows = small ? 3 : 5;
  const float height = 186 + (rows - 1) * 62;  // the bottom block's lower edge to the ball's top
  const float s = n * (small ? 0.74f : 0.66f) / height;
  // Centre the tower's height on the tile: the bottom edge lies 178 s below m.
  Vec2 m(centre.x, centre.y + (height / 2 - 178) * s);
  LogoTower(big, m, s, rows);
  return f > 1 ? Downsample(big, f) : big;
}

void CoinIcon(Canvas& c, float s) {
  Vec2 m(c.w / 2.0f, c.h / 2.0f);
  Circle(c, m + Vec2(0, 3 * s), 44 * s, Solid(Color(0, 0, 0, 0.2f)));
  Circle(c, m, 44 * s, Solid(Hex(0xD98E0F)));
  Circle(c, m, 38 * s, VerticalGradient(Hex(0xFFE67A), Hex(0xF5B321), m.y - 38 * s, m.y + 38 * s));
  Polygon(c, StarPolygon(m, 24 * s, 10 * s, 5), Solid(Hex(0xFFF6C8)));
}

void ExpIcon(Canvas& c, const Font& font, float s) {
  Vec2 m(c.w / 2.0f, c.h / 2.0f);
  Polygon(c, StarPolygon(m + Vec2(0, 3 * s), 46 * s, 24 * s, 5), Solid(Color(0, 0, 0, 0.2f)));
  Polygon(c, StarPolygon(m, 46 * s, 24 * s, 5), Solid(Hex(0x1F8FE0)));
  Polygon(c, StarPolygon(m, 38 * s, 19 * s, 5),
          VerticalGradient(Hex(0x8FE3FF), Hex(0x35B0FF), m.y - 38 * s, m.y + 30 * s));
  DrawLabel(c, font, "EXP", int(22 * s), m + Vec2(0, 4 * s), Color::White(), Hex(0x1565A8), 2.5f * s);
}

void TicketIcon(Canvas& c, const Font& font, bool on, float s) {
  Vec2 m(c.w / 2.0f, c.h / 2.0f);
  Color body = on ? Hex(0xFF5AA0) : Hex(0xB9BEC8);
  RoundRect(c, m + Vec2(0, 3 * s), Vec2(42, 30) * s, 8 * s, Solid(Color(0, 0, 0, 0.2f)));
  RoundRect(c, m, Vec2(42, 30) * s, 8 * s, Solid(Darker(body, 0.2f)));
  RoundRect(c, m - Vec2(0, 1 * s), Vec2(38, 26) * s, 6 * s,
            VerticalGradient(Lighter(body, 0.2f), body, m.y - 26 * s, m.y + 26 * s));
  RoundRect(c, m, Vec2(26, 14) * s, 4 * s, Solid(on ? Hex(0xE3E7EE) : Hex(0xD5D8DE)));
  DrawLabel(c, font, "?", int(24 * s), m + Vec2(0, 1 * s), on ? Hex(0xFF5AA0) : Hex(0x9AA0AA), Color(1, 1, 1, 0), 0);
}

void Arrow(Canvas& c, bool left) {
  Vec2 m(c.w / 2.0f, c.h / 2.0f);
  float d = left ? -1.0f : 1.0f;
  std::vector<Vec2> tri = {m + Vec2(d * 26, 0), m + Vec2(-d * 16, -30), m + Vec2(-d * 16, 30)};
  std::vector<Vec2> sh;
  for (Vec2 p : tri) sh.push_back(p + Vec2(0, 4));
  Circle(c, m + Vec2(0, 3), 44, Solid(Color(0, 0, 0, 0.2f)));
  Circle(c, m, 44, Solid(Color::White()));
  Polygon(c, sh, Solid(Color(0, 0, 0, 0.15f)));
  Polygon(c, tri, Solid(Hex(0x2E9BFF)));
}

void Seal(Canvas& c, Color a, Color b, bool peeled) {
  Vec2 m(c.w / 2.0f, c.h / 2.0f);
  float r = c.w * 0.46f;
  if (!peeled) {
    Polygon(c, StarPolygon(m + Vec2(0, 4), r, r * 0.86f, 16), Solid(Color(0, 0, 0, 0.2f)));
    Polygon(c, StarPolygon(m, r, r * 0.86f, 16), Solid(Darker(a, 0.2f)));
    Circle(c, m, r * 0.78f, VerticalGradient(Lighter(a, 0.35f), a, m.y - r, m.y + r));
    for (int i = 0; i < 5; ++i) {
      float ang = i * 72.0f * platform::DEG2RAD;
      Circle(c, m + Vec2(std::cos(ang), std::sin(ang)) * r * 0.45f, r * 0.12f, Solid(Lighter(b, 0.2f)));
    }
    Polygon(c, StarPolygon(m, r * 0.32f, r * 0.14f, 5), Solid(Color::White()));
  } else {
    // What is left when the seal is peeled: a torn rim and the curled flap.
    DrawShape(
        c, [=](Vec2 p) { return std::max(SdCircle(p, m, r * 0.8f), -SdCircle(p, m, r * 0.66f)); },
        Solid(Color(a.r, a.g, a.b, 0.55f)), 0, 0, float(c.w), float(c.h));
    std::vector<Vec2> flap = {m + Vec2(r * 0.1f, -r * 0.8f), m + Vec2(r * 0.8f, -r * 0.1f),
                              m + Vec2(r * 0.55f, -r * 0.55f)};
    Polygon(c, flap, Solid(Lighter(a, 0.3f)));
  }
}

void Switch(Canvas& c, const Font& font, bool sound, bool on) {
  float w = float(c.w), h = float(c.h);
  Vec2 m(w / 2, h / 2);
  Color base = on ? Hex(0x35C759) : Hex(0xA9AFB9);
  Candy(c, m, Vec2(w / 2 - 6, h / 2 - 8), h / 2 - 8, base);
  Vec2 knob = m + Vec2(on ? w * 0.26f : -w * 0.26f, -2);
  Circle(c, knob + Vec2(0, 3), h * 0.3f, Solid(Color(0, 0, 0, 0.2f)));
  Circle(c, knob, h * 0.3f, Solid(Color::White()));
  Color ink = on ? Hex(0x35C759) : Hex(0x8C929C);
  if (sound) {  // a speaker with waves (or a cross when off)
    Vec2 k = knob - Vec2(6, 0);
    Polygon(c,
            {k + Vec2(-12, -7), k + Vec2(-4, -7), k + Vec2(6, -16), k + Vec2(6, 16), k + Vec2(-4, 7), k + Vec2(-12, 7)},
            Solid(ink));
    if (on) {
      DrawShape(
          c,
          [=](Vec2 p) {
            float d = glm::length(p - k);
            return p.x < k.x + 8 ? 9.0f : std::fabs(d - 15) - 2.5f;
          },
          Solid(ink), k.x, k.y - 20, k.x + 24, k.y + 20);
    } else {
      Segment(c, k + Vec2(12, -6), k + Vec2(22, 6), 2.5f, Solid(ink));
      Segment(c, k + Vec2(12, 6), k + Vec2(22, -6), 2.5f, Solid(ink));
    }
  } else {  // a phone shaking (lines when on)
    RoundRect(c, knob, Vec2(9, 15), 3, Solid(ink));
    RoundRect(c, knob, Vec2(6, 11), 1.5f, Solid(Color::White()));
    if (on)
      for (float s : {-1.0f, 1.0f}) {
        Segment(c, knob + Vec2(s * 15, -8), knob + Vec2(s * 15, 8), 2, Solid(ink));
        Segment(c, knob + Vec2(s * 20, -5), knob + Vec2(s * 20, 5), 2, Solid(ink));
      }
  }
  DrawLabel(c, font, on ? "ON" : "OFF", int(h * 0.32f), m + Vec2(on ? -w * 0.2f : w * 0.2f, -2), Color::White(),
            Darker(base, 0.3f), 2.0f);
}

void Frame(Canvas& c, Color rim, Color fill, float radius) {
  Vec2 m(c.w / 2.0f, c.h / 2.0f), half(c.w / 2.0f - 4, c.h / 2.0f - 6);
  RoundRect(c, m + Vec2(0, 4), half, radius, Solid(Color(0, 0, 0, 0.2f)));
  RoundRect(c, m, half, radius, Solid(rim));
  RoundRect(c, m, half - Vec2(8, 8), radius - 6, Solid(fill));
}

void Lock(Canvas& c, Vec2 m, float s, Color ink) {
  DrawShape(
      c,
      [=](Vec2 p) {
        return std::fabs(SdCircle(p, m - Vec2(0, 10 * s), 12 * s)) - 4 * s + (p.y > m.y - 4 * s ? 99 : 0);
      },
      Solid(ink), m.x - 20 * s, m.y - 30 * s, m.x + 20 * s, m.y);
  RoundRect(c, m + Vec2(0, 8 * s), Vec2(18, 14) * s, 4 * s, Solid(ink));
}

}  // namespace

bool GenerateSprites(const std::string& out, const Font& display, const Font& fallback,
                     const std::function<void(Canvas&, int tower)>& drawTower) {
  namespace cat = catalogue;
  bool ok = true;
  (void)fallback;
  {  // Shared pieces of every screen.
    Packer p(1024);
    auto panel = [&](const char* name, Color fill, Color rim) {
      Canvas& c = p.Add(name, 128, 128, 40);
      RoundRect(c, Vec2(64, 68), Vec2(60, 58), 32, Solid(Color(0, 0, 0, 0.2f)));
      RoundRect(c, Vec2(64, 64), Vec2(60, 58), 32, Solid(rim));
      RoundRect(c, Vec2(64, 64), Vec2(54, 52), 27, Solid(fill));
    };
    panel("panel", Color::White(), Hex(0xDDE6F2));
    panel("panel_dark", Hex(0x1E2A44, 0.92f), Hex(0x34466E));
    const std::pair<const char*, uint32_t> buttons[] = {{"button_green", 0x35C759},
                                                        {"button_blue", 0x2E9BFF},
                                                        {"button_orange", 0xFF9F1C},
                                                        {"button_red", 0xFF4F5E},
                                                        {"button_grey", 0xA9AFB9}};
    for (auto& [name, hex] : buttons) Candy(p.Add(name, 192, 112, 44), Vec2(96, 54), Vec2(90, 48), 40, Hex(hex));
    Frame(p.Add("frame", 128, 128, 36), Hex(0xFFC93C), Hex(0xFFF7DD), 24);
    Frame(p.Add("frame_blue", 128, 128, 36), Hex(0x2E9BFF), Hex(0xE8F4FF), 24);
    Arrow(p.Add("arrow_left", 96, 96), true);
    Arrow(p.Add("arrow_right", 96, 96), false);
    {
      Canvas& c = p.Add("close", 80, 80);
      Circle(c, Vec2(40, 43), 34, Solid(Color(0, 0, 0, 0.2f)));
      Circle(c, Vec2(40, 40), 34, Solid(Hex(0xFF4F5E)));
      Segment(c, Vec2(28, 28), Vec2(52, 52), 5, Solid(Color::White()));
      Segment(c, Vec2(52, 28), Vec2(28, 52), 5, Solid(Color::White()));
    }
    CoinIcon(p.Add("icon_coin", 96, 96), 1.0f);
    ExpIcon(p.Add("icon_exp", 96, 96), display, 1.0f);
    TicketIcon(p.Add("icon_scratch_on", 96, 96), display, true, 1.0f);
    TicketIcon(p.Add("icon_scratch_off", 96, 96), display, false, 1.0f);
    {  // A rewarded video: a little screen with a play mark.
      Canvas& c = p.Add("icon_video", 96, 96);
      RoundRect(c, Vec2(48, 51), Vec2(40, 30), 10, Solid(Color(0, 0, 0, 0.2f)));
      RoundRect(c, Vec2(48, 48), Vec2(40, 30), 10, Solid(Color::White()));
      Polygon(c, {Vec2(38, 32), Vec2(64, 48), Vec2(38, 64)}, Solid(Hex(0xFF4F5E)));
    }
    RoundRect(p.Add("white", 16, 16, 6), Vec2(8, 8), Vec2(8, 8), 0.01f, Solid(Color::White()));
    Circle(p.Add("circle", 64, 64), Vec2(32, 32), 31, Solid(Color::White()));
    // The keyboard and pad focus: a rounded ring drawn around the focused button (sliced; white,
    // tinted by the screen).
    DrawShape(
        p.Add("focus_ring", 128, 128, 52),
        [](Vec2 q) { return std::fabs(SdRoundRect(q, Vec2(64, 64), Vec2(58, 58), 46)) - 5; }, Solid(Color::White()), 0,
        0, 128, 128);
    // A padlock in white, for locks drawn on coloured badges (tinted by the screen).
    Lock(p.Add("lock_white", 96, 96), Vec2(48, 50), 1.8f, Color::White());
    ok = p.Write(out, cat::UI_COMMON_SHEET) && ok;
  }
  {  // The game scene's pictures.
    Packer p(1024);
    const uint32_t medal[5] = {0xFFC21F, 0xB8C2CF, 0xD98A4A, 0x5AB0FF, 0x9AA0AA};
    const char* place[5] = {"1st", "2nd", "3rd", "4th", "5th"};
    for (int i = 0; i < 5; ++i) {
      Canvas& c = p.Add(std::string("place_") + std::to_string(i + 1), 160, 160);
      Vec2 m(80, 80);
      Polygon(c, StarPolygon(m + Vec2(0, 4), 76, 64, 12), Solid(Color(0, 0, 0, 0.2f)));
      Polygon(c, StarPolygon(m, 76, 64, 12), Solid(Darker(Hex(medal[i]), 0.2f)));
      Circle(c, m, 60, VerticalGradient(Lighter(Hex(medal[i]), 0.35f), Hex(medal[i]), 20, 140));
      DrawLabel(c, display, place[i], 52, m + Vec2(0, 2), Color::White(), Darker(Hex(medal[i]), 0.45f), 4);
    }
    const char* praise[5] = {"NICE!", "GREAT!", "SUPER!", "AWESOME!", "FANTASTIC!"};
    const uint32_t hues[5] = {0x35C759, 0x2E9BFF, 0xFF9F1C, 0xFF4F8B, 0xB44BFF};
    for (int i = 0; i < 5; ++i) {
      Canvas& c = p.Add(std::string("jump_exp_") + std::to_string(i), 480, 140);
      DrawLabel(c, display, praise[i], 84 + 4 * i, Vec2(240, 72), Lighter(Hex(hues[i]), 0.1f), Color::White(), 7, 450);
    }
    Seal(p.Add("seal_0", 200, 200), Hex(0xFFC21F), Hex(0xFF9F1C), false);
    Seal(p.Add("seal_1", 200, 200), Hex(0x5AB0FF), Hex(0x2E7BFF), false);
    Seal(p.Add("seal_peel_0", 200, 200), Hex(0xFFC21F), Hex(0xFF9F1C), true);
    Seal(p.Add("seal_peel_1", 200, 200), Hex(0x5AB0FF), Hex(0x2E7BFF), true);
    Switch(p.Add("switch_sound_on", 220, 110), display, true, true);
    Switch(p.Add("switch_sound_off", 220, 110), display, true, false);
    Switch(p.Add("switch_vibration_on", 220, 110), display, false, true);
    Switch(p.Add("switch_vibration_off", 220, 110), display, false, false);
    Circle(p.Add("page_mark_on", 40, 40), Vec2(20, 20), 15, Solid(Hex(0x2E9BFF)));
    {
      Canvas& c = p.Add("page_mark_off", 40, 40);
      Circle(c, Vec2(20, 20), 13, Solid(Hex(0xC9D2DE)));
    }
    Frame(p.Add("skin_frame_open", 200, 200), Hex(0x2E9BFF), Color::White(), 30);
    const uint32_t pages[5] = {0x8C96A6, 0x9A7BD6, 0xE0A23C, 0x6C9E5A, 0xD0647A};
    for (int i = 0; i < 5; ++i) {
      Canvas& c = p.Add(std::string("skin_frame_close_") + std::to_string(i), 200, 200);
      Frame(c, Hex(pages[i]), Lighter(Hex(pages[i]), 0.7f), 30);
      Lock(c, Vec2(160, 150), 0.9f, Color(Hex(pages[i]).r, Hex(pages[i]).g, Hex(pages[i]).b, 0.9f));
    }
    {
      // The skin in use: a green rim over the cell frame's and a check badge on its top-right
      // corner (one picture, so that it and the draw's highlight share the cell's marker).
      Canvas& c = p.Add("skin_choice", 200, 200);
      DrawShape(
          c, [](Vec2 q) { return std::fabs(SdRoundRect(q, Vec2(100, 100), Vec2(92, 92), 30)) - 6; },
          Solid(Hex(0x35C759)), 0, 0, 200, 200);
      const Vec2 badge(164, 38);
      Circle(c, badge + Vec2(0, 3), 31, Solid(Color(0, 0, 0, 0.2f)));
      Circle(c, badge, 31, Solid(Color::White()));
      Circle(c, badge, 26, Solid(Hex(0x35C759)));
      Segment(c, badge + Vec2(-13, 1), badge + Vec2(-4, 10), 4.5f, Solid(Color::White()));
      Segment(c, badge + Vec2(-4, 10), badge + Vec2(13, -9), 4.5f, Solid(Color::White()));
    }
    {
      Canvas& c = p.Add("skin_roulette", 200, 200);
      DrawShape(
          c, [](Vec2 q) { return std::fabs(SdRoundRect(q, Vec2(100, 100), Vec2(92, 92), 30)) - 7; },
          Solid(Hex(0xFFD21F)), 0, 0, 200, 200);
    }
    {
      // Behind a new skin: soft golden rays that fade toward the rim.
      Canvas& c = p.Add("glow_rays", 256, 256);
      const Vec2 m(128, 128);
      DrawShape(
          c, [m](Vec2 q) { return SdCircle(q, m, 127); },
          [m](Vec2 q) {
            const Vec2 d = q - m;
            const float r = glm::length(d) / 127.0f;
            const float ray = 0.5f + 0.5f * std::cos(std::atan2(d.y, d.x) * 12.0f);
            const float fade = (1.0f - Smooth(0.0f, 1.0f, r));
            const float a = fade * (0.35f + 0.65f * Smooth(0.35f, 0.75f, ray)) * (1.0f - 0.6f * Smooth(0.0f, 0.25f, r));
            return Color(1.0f, 0.82f, 0.3f, std::clamp(a * 1.1f, 0.0f, 1.0f));
          },
          0, 0, 256, 256);
    }
    Frame(p.Add("result_frame_player", 160, 96, 40), Hex(0xFF9F1C), Hex(0xFFB84D), 28);
    Frame(p.Add("result_frame_other", 160, 96, 40), Hex(0x2E3D5E), Hex(0x3E5580), 28);
    Frame(p.Add("side_frame", 96, 160, 40), Hex(0xFFFFFF, 0.5f), Hex(0xFFFFFF, 0.18f), 24);
    Lock(p.Add("lock", 64, 64), Vec2(32, 36), 1.2f, Hex(0x5A6272));
    ok = p.Write(out, cat::GAME_UI_SHEET) && ok;
  }
  {  // One picture per tower for the edges of the tower select.
    Packer p(1024);
    for (int k = 0; k < cat::STAGE_MAX; ++k) drawTower(p.Add("side_tower_" + std::to_string(k), 160, 400), k);
    ok = p.Write(out, cat::SIDE_TOWER_SHEET) && ok;
  }
  {  // The splash logo (shown at 540 × 461 canvas units; drawn at twice that).
    Packer p(1080);
    Canvas& c = p.Add("logo", 1080, 922);
    LogoTower(c, Vec2(540, 330), 1.0f, 5);
    DrawLabel(c, display, "Ballspire", 230, Vec2(540, 700), Hex(0xFFC21F), Hex(0x1E2A44), 14, 1040);
    ok = p.Write(out, cat::SPLASH_LOGO_SHEET) && ok;
  }
  {  // Notification icons: a small white silhouette and a large coloured one.
    Canvas small(96, 96);
    Circle(small, Vec2(48, 30), 20, Solid(Color::White()));
    for (int r = 0; r < 3; ++r)
      RoundRect(small, Vec2(48, 60 + r * 12.0f), Vec2(34 - r * 0.0f - (2 - r) * 6.0f, 5), 2.5f, Solid(Color::White()));
    ok = WritePng(out + "/" + cat::NOTIFY_SMALL_ICON + ".png", small) && ok;
    Canvas large(256, 256);
    RoundRect(large, Vec2(128, 128), Vec2(124, 124), 56, VerticalGradient(Hex(0x5AC8FF), Hex(0x2E6BFF), 0, 256));
    const uint32_t rows[3] = {0xFF4F6E, 0xFF8A2A, 0x37C459};
    for (int r = 0; r < 3; ++r) Candy(large, Vec2(128, 200 - r * 38.0f), Vec2(80 - r * 10.0f, 17), 9, Hex(rows[r]));
    Circle(large, Vec2(136, 70), 38, VerticalGradient(Hex(0xFFF3A0), Hex(0xFFC21F), 32, 108));
    Circle(large, Vec2(124, 56), 11, Solid(Color(1, 1, 1, 0.7f)));
    ok = WritePng(out + "/" + cat::NOTIFY_LARGE_ICON + ".png", large) && ok;
  }
  return ok;
}

bool GenerateAppIcons(const std::string& out, const std::string& desktopIcons, const std::string& appId) {
  namespace fs = std::filesystem;
  fs::path window = fs::path(out) / (std::string(catalogue::APP_ICON) + ".png");
  bool ok = MakeDirs(window.parent_path().string()) && WritePng(window.string(), AppIcon(256));
  if (desktopIcons.empty()) return ok;
  for (int size : DESKTOP_ICON_SIZES) {
    fs::path dir = fs::path(desktopIcons) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    ok = MakeDirs(dir.string()) && WritePng((dir / (appId + ".png")).string(), AppIcon(size)) && ok;
  }
  return ok;
}

}  // namespace gen
