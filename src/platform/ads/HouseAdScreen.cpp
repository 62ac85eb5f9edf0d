/*
 * Builds the adverts' canvases, pictures, captions and buttons, and moves them as time passes. A
 * full-screen advert opens in a fixed order: OpenFullScreen clears the last one and makes the
 * root, the opener adds its pieces, and FinishOpening adds the close button and lays out the first
 * moment. There is no clock here: seconds, closability and the earned state come in through
 * UpdateFullScreen, and taps go back to the network through button listeners. Sprites pass through
 * a cache per sheet, where a null entry means a plain panel is drawn instead. Objects are held by
 * references that can turn empty, so the updating code tests them before use.
 */
#include "platform/ads/HouseAdScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/ads/HouseAdAssets.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SpriteRepack.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/Ui.h"

namespace platform::ads {
namespace {

constexpr float POSTER_W = 960, POSTER_H = 1500;      // canvas units
// Poster fitting in UpdateLayout also uses these two, so a larger button or margin makes the
// poster smaller in short windows.
constexpr float CLOSE_SIZE = 116, CLOSE_MARGIN = 36;  // the close button, from the screen's corner
const Color BACKDROP = Color(0.05f, 0.09f, 0.19f, 0.94f);
const Color INK = Color::Bytes(44, 52, 78);
const Color PILL = Color(0.05f, 0.09f, 0.19f, 0.72f);
const Color EARNED = Color::Bytes(72, 196, 110);

// Fast at first, then slowing: 0.5 gives 0.75. The clamp lets callers pass times before the start
// (0) or after the end (1) without checking.
float EaseOut(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 1.0f - (1.0f - x) * (1.0f - x);
}
// Overshoots a little before it settles: a "pop".
float EaseOutBack(float x) {
  // The clamp pins both ends: 0 gives 1 - 2.7 + 1.7 = 0, and 1 gives 1. Between them the curve
  // passes 1, for example 0.5 gives 1 - 0.3375 + 0.425 = 1.0875.
  x = std::clamp(x, 0.0f, 1.0f);
  const float c = 1.7f;
  return 1.0f + (c + 1.0f) * std::pow(x - 1.0f, 3.0f) + c * std::pow(x - 1.0f, 2.0f);
}

// Passing the same value for anchor and pivot pins the node's own corner to the parent's corner,
// which makes pos an inset from there.
RectTransform* Node(const char* name, RectTransform* parent, Vec2 anchor, Vec2 size, Vec2 pos,
                    Vec2 pivot = {0.5f, 0.5f}) {
  RectTransform* rt = CreateUiObject(name, &parent->transform());
  rt->Place(anchor, size, pos, pivot);
  return rt;
}

// The label covers its whole parent and ignores taps, so a tap on the words still reaches the
// button or picture under them.
Text* Caption(const char* name, RectTransform* parent, const std::string& s, float size, Color color) {
  RectTransform* rt = CreateUiObject(name, &parent->transform());
  rt->Stretch();
  Text* t = rt->gameObject().AddComponent<Text>();
  t->SetText(s);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetRaycastTarget(false);
  return t;
}

// Only the alpha is replaced, so a fallback panel keeps its tint while it fades.
void Fade(Image* image, float alpha) {
  if (!image) return;
  Color c = image->color();
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  image->SetColor(c);
}

}  // namespace

// The button listeners keep a pointer to the owner, so the network has to outlive the screen's
// objects; it holds this screen in a unique_ptr.
HouseAdScreen::HouseAdScreen(HouseAdNetwork& owner) : _owner(owner) {}

// The canvases are kept across scene loads, so they have to be destroyed here explicitly.
HouseAdScreen::~HouseAdScreen() {
  // After an engine reset the objects are gone already; the references then read empty.
  if (Canvas* c = _bannerCanvas.get()) Destroy(&c->gameObject());
  if (Canvas* c = _fullCanvas.get()) Destroy(&c->gameObject());
}

// Makes the canvas on first use, and again if the old one is gone, because the reference then
// reads empty. The caller's two references are filled before UpdateLayout runs, since that sizes
// the new screen node through them.
Canvas* HouseAdScreen::EnsureCanvas(Ref<Canvas>& canvas, Ref<RectTransform>& screen, const char* name, int order) {
  if (Canvas* c = canvas.get()) return c;
  Canvas* c = CreateCanvas(name, order);
  DontDestroyOnLoad(&c->gameObject());
  canvas = c;
  RectTransform* s = CreateUiObject("Screen", &c->transform());
  screen = s;
  _screenUnits = {0, 0};  // lay the new one out
  UpdateLayout();
  return c;
}

void HouseAdScreen::UpdateLayout() {
  const int w = Input::screenWidth(), h = Input::screenHeight();
  const float scale = Canvas::ScaleFactorFor(w, h);
  // Pixels become canvas units by dividing by the scale: 1080 pixels at a scale of 0.5 are 2160
  // units. A window without a size falls back to the reference layout.
  const Vec2 units = w > 0 && h > 0 ? Vec2(static_cast<float>(w) / scale, static_cast<float>(h) / scale)
                                    : Vec2(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
  // Cheap enough for every frame, as nothing moves while the size stands. Code that adds something
  // needing layout first sets _screenUnits to zero to get past this test.
  if (units == _screenUnits) return;
  _screenUnits = units;
  // The banners keep to the screen's edges; the full-screen advert reaches a unit past them, so no
  // rounding at the edges lets a line of the game show.
  if (RectTransform* s = _bannerScreen.get()) s->Place({0.5f, 0.5f}, units, {0, 0});
  if (RectTransform* s = _fullScreen.get()) s->Place({0.5f, 0.5f}, units + Vec2(2, 2), {0, 0});
  // A short window shrinks the poster to fit between the close button's row and the bottom edge.
  if (RectTransform* poster = _poster.get()) {
    // The button's row, 116 + 36 = 152 units, is kept free above and, as the poster is centred,
    // below too. A screen 1500 units high gives (1500 - 304) / 1500, about 0.8; the 1.0 stops a
    // tall screen from enlarging the poster.
    const float fit =
        std::min({1.0f, (units.y - 2 * (CLOSE_SIZE + CLOSE_MARGIN)) / POSTER_H, (units.x - 40) / POSTER_W});
    poster->transform().SetLocalScale({fit, fit, 1});
  }
}

void HouseAdScreen::Cut(Sheet& sheet, const char* path, const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  // A name stored with a null sprite counts as present, so a picture the sheet lacks is not looked
  // for again while the cache lives. Repeated names are taken once.
  for (const std::string& n : names)
    if (!sheet.sprites.count(n) && std::find(missing.begin(), missing.end(), n) == missing.end()) missing.push_back(n);
  if (missing.empty()) return;
  static std::set<std::string> warned;  // once a run, however often the adverts come
  // Starts as all nulls, so with no sheet file every wanted name is still recorded, as having no
  // picture.
  std::vector<SpritePtr> cut(missing.size());
  if (FindAssetFile(path, {".png"}).empty()) {
    if (warned.insert(path).second)
      Log::Warning(std::string("adverts: the sheet ") + path + " is missing; those adverts are drawn as plain panels");
  } else {
    cut = RepackSprites(path, missing, false, "adverts", TextureFilter::Trilinear);
  }
  // Pairs by position: the cut sprites must come back one for each name, in the order asked.
  for (size_t i = 0; i < missing.size(); ++i) sheet.sprites[missing[i]] = cut[i];
}

// Returns null when there is no such picture. Each uncached name costs a cut of its own, so
// openers that need several names call Cut with the whole list first and then find them here.
HouseAdScreen::SpritePtr HouseAdScreen::Find(Sheet& sheet, const char* path, const std::string& name) {
  Cut(sheet, path, {name});
  return sheet.sprites[name];
}

// Centres a picture in the parent, or a rounded panel in the fallback colour when the sprite is
// null. Callers that want tap-through or stretching change the returned image afterwards.
Image* HouseAdScreen::Picture(const char* name, RectTransform* parent, const SpritePtr& sprite, Vec2 size,
                              Color fallback) {
  RectTransform* rt = Node(name, parent, {0.5f, 0.5f}, size, {0, 0});
  Image* img = rt->gameObject().AddComponent<Image>();
  if (sprite) {
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
  } else {
    // The corner radius follows the shorter side: a 960 by 1500 poster gets 960 * 0.12 = 115.2.
    img->SetRoundedRect(std::min(size.x, size.y) * 0.12f, fallback);
  }
  return img;
}

// The anchor serves as the pivot too, so pos is the inset from that corner. The badge ignores
// taps, leaving them to the advert behind it.
void HouseAdScreen::BuildBadge(RectTransform* parent, Vec2 anchor, Vec2 pos) {
  RectTransform* rt = Node("AdBadge", parent, anchor, {84, 48}, pos, anchor);
  Image* img = rt->gameObject().AddComponent<Image>();
  img->SetRoundedRect(12, Color(1, 0.78f, 0.24f, 1));
  img->SetRaycastTarget(false);
  Caption("Text", rt, "AD", 32, INK);
}

// The waiting ring and the button share one spot, and UpdateFullScreen shows one or the other.
// _rewarded must be set already, as it chooses the sheet for the picture.
void HouseAdScreen::BuildClose(RectTransform* parent) {
  const Vec2 corner = {1, 1};
  const Vec2 at = {-CLOSE_MARGIN, -CLOSE_MARGIN};
  // The ring that counts the seconds until the button comes.
  RectTransform* wait = Node("HouseAdCloseWait", parent, corner, {CLOSE_SIZE, CLOSE_SIZE}, at, corner);
  Image* ring = wait->gameObject().AddComponent<Image>();
  ring->SetRoundedRect(CLOSE_SIZE / 2, PILL);
  ring->SetRaycastTarget(false);
  _closeWaitText = Caption("Count", wait, "3", 56, Color::White());
  _closeWait = &wait->gameObject();

  RectTransform* rt = Node(HouseAdNetwork::CLOSE_BUTTON_NAME, parent, corner, {CLOSE_SIZE, CLOSE_SIZE}, at, corner);
  Image* face = rt->gameObject().AddComponent<Image>();
  // Both openers include "close" in their own Cut, so this normally comes from the cache without
  // another decode.
  if (SpritePtr s = Find(_rewarded ? _spotSheet : _interSheet,
                         _rewarded ? HOUSE_REWARDED_SHEET : HOUSE_INTERSTITIAL_SHEET, "close")) {
    face->SetSprite(s);
  } else {
    face->SetRoundedRect(CLOSE_SIZE / 2, Color::Bytes(255, 79, 94));
    Caption("X", rt, "X", 60, Color::White());
  }
  Button* b = rt->gameObject().AddComponent<Button>();
  // The press goes to the network and not straight to CloseFullScreen, because the state of the
  // show is kept there.
  HouseAdNetwork* owner = &_owner;
  b->onClick.AddListener([owner] { owner->Close(); });
  _close = &rt->gameObject();
  // Hidden until the first UpdateFullScreen, which FinishOpening calls at once; a rewarded spot
  // gets its button there.
  _close->SetActive(false);
}

// --- Banners ---------------------------------------------------------------------------------

void HouseAdScreen::PutBanner(int id, const BannerLook& look) {
  // Putting an id that is already up replaces its banner, so two never lie on top of each other
  // under one id.
  RemoveBanner(id);
  EnsureCanvas(_bannerCanvas, _bannerScreen, "HouseAdBanners", BANNER_SORTING_ORDER);
  float pw, ph;
  AdSizePoints(look.size, pw, ph);
  const Vec2 size(pw * CANVAS_UNITS_PER_POINT, ph * CANVAS_UNITS_PER_POINT);
  const bool rect = look.size == AdSize::MediumRectangle;
  // The creative number may grow without limit; the remainder picks the picture, so 3 gives 3 % 2
  // = 1 and "banner_1" or "rect_1".
  const std::string name = std::string(rect ? "rect_" : "banner_") + std::to_string(look.creative % CREATIVES);
  SpritePtr sprite = Find(_bannerSheet, HOUSE_BANNER_SHEET, name);
  Image* img = Picture("HouseAdBanner", _bannerScreen.get(), sprite, size, Color::Bytes(92, 184, 255));
  // Undoes what Picture set, so the strip fills exactly the area of the requested advert size.
  img->SetPreserveAspect(false);
  RectTransform* rt = img->rectTransform();
  if (!sprite) Caption("Text", rt, rect ? "Ballspire\n5 towers, 45 skins" : "Ballspire: 5 towers to climb", 44, INK);
  BuildBadge(rt, {0, 1}, {10, -10});
  Button* b = rt->gameObject().AddComponent<Button>();
  HouseAdNetwork* owner = &_owner;
  b->onClick.AddListener([owner, id] { owner->BannerClicked(id); });
  // Stored before LayoutBanner, which finds both the look and the object by id.
  _banners[id] = {look, rt};
  LayoutBanner(id);
}

void HouseAdScreen::LayoutBanner(int id) {
  auto it = _banners.find(id);
  if (it == _banners.end() || !it->second.second) return;
  const BannerLook& look = it->second.first;
  RectTransform* rt = it->second.second.get();
  Vec2 anchor{0.5f, 0.0f};
  Vec2 pos{0, 0};
  switch (look.position) {
    case AdPosition::Top: anchor = {0.5f, 1}; break;
    case AdPosition::Bottom: anchor = {0.5f, 0}; break;
    case AdPosition::TopLeft: anchor = {0, 1}; break;
    case AdPosition::TopRight: anchor = {1, 1}; break;
    case AdPosition::BottomLeft: anchor = {0, 0}; break;
    case AdPosition::BottomRight: anchor = {1, 0}; break;
    case AdPosition::Center: anchor = {0.5f, 0.5f}; break;
  }
  // A point overrides the named position. Points count downwards from the top-left while canvas y
  // grows upwards, hence the minus sign.
  if (look.atPoint) {
    anchor = {0, 1};
    pos = {look.x * CANVAS_UNITS_PER_POINT, -look.y * CANVAS_UNITS_PER_POINT};
  }
  // With the anchor as pivot, the banner lies flush against its edge or corner, or has its
  // top-left corner on the given point.
  rt->Place(anchor, rt->sizeDelta(), pos, anchor);
}

// An unknown id is ignored. The entry is erased even when its object has already gone.
void HouseAdScreen::RemoveBanner(int id) {
  auto it = _banners.find(id);
  if (it == _banners.end()) return;
  if (RectTransform* rt = it->second.second.get()) Destroy(&rt->gameObject());
  _banners.erase(it);
}

// Counts objects that still exist, not entries, so banners whose objects were lost with the
// engine's reset are left out.
int HouseAdScreen::bannerCount() const {
  int n = 0;
  for (const auto& [id, entry] : _banners) n += entry.second ? 1 : 0;
  return n;
}

// --- Full-screen adverts -----------------------------------------------------------------------

RectTransform* HouseAdScreen::OpenFullScreen(const char* name, bool rewarded) {
  // Keeps to one full-screen advert at a time, and empties both full-screen sheets before the new
  // one is cut.
  CloseFullScreen();
  EnsureCanvas(_fullCanvas, _fullScreen, "HouseAdFullScreen", FULL_SCREEN_SORTING_ORDER);
  // Set before the pieces are built, because BuildClose, FinishOpening and UpdateFullScreen all
  // choose by it.
  _rewarded = rewarded;
  RectTransform* root = CreateUiObject(name, &_fullScreen->transform());
  root->Stretch();
  _full = &root->gameObject();
  return root;
}

// Lays the new advert out for the screen as it is, at its first moment.
void HouseAdScreen::FinishOpening(RectTransform* root) {
  BuildClose(root);
  // The screen's size has usually not changed, yet the new poster has no scale so far; zero forces
  // the layout to run.
  _screenUnits = {0, 0};
  UpdateLayout();
  // A rewarded spot can be closed from the start, so _rewarded doubles as the closable flag; an
  // interstitial starts with its ring.
  UpdateFullScreen(0, _rewarded, false);
}

void HouseAdScreen::OpenInterstitial(int creative) {
  RectTransform* root = OpenFullScreen("HouseAdInterstitial", false);
  // The backdrop takes every tap that misses the poster, so nothing reaches the game below.
  Image* backdrop = CreateUiObject("Backdrop", &root->transform())->gameObject().AddComponent<Image>();
  backdrop->rectTransform()->Stretch();
  backdrop->SetColor(BACKDROP);
  const std::string name = "inter_" + std::to_string(creative % CREATIVES);
  // Poster and close button are cut together, in one decode; the calls to Find below then read the
  // cache.
  Cut(_interSheet, HOUSE_INTERSTITIAL_SHEET, {name, "close"});
  SpritePtr sprite = Find(_interSheet, HOUSE_INTERSTITIAL_SHEET, name);
  Image* poster = Picture("Poster", root, sprite, {POSTER_W, POSTER_H}, Color::Bytes(126, 205, 255));
  if (!sprite) Caption("Text", poster->rectTransform(), "Ballspire\n\nFive towers.\nOne ball.", 90, INK);
  BuildBadge(poster->rectTransform(), {0, 1}, {14, -14});
  HouseAdNetwork* owner = &_owner;
  // Only the poster has a click listener, so a tap on the backdrop is swallowed without counting
  // as a click.
  poster->gameObject().AddComponent<Button>()->onClick.AddListener([owner] { owner->Click(); });
  // Has to be set before FinishOpening, whose layout scales the poster through this reference.
  _poster = poster->rectTransform();
  FinishOpening(root);
}

void HouseAdScreen::OpenRewarded(int creative) {
  RectTransform* root = OpenFullScreen("HouseAdRewarded", true);
  const int skin = creative % SPOT_SKINS;
  std::vector<std::string> pictures = {"spot_sky", "spot_tower", "spot_logo", "spot_reward", "close"};
  // The player's ball and two rivals take consecutive skins, wrapping round: skin 3 gives balls 3,
  // 0 and 1. They stay distinct while SPOT_SKINS is at least 3.
  for (int k = 0; k < 3; ++k) pictures.push_back("spot_ball_" + std::to_string((skin + k) % SPOT_SKINS));
  for (int i = 0; i < SPOT_CAPTIONS; ++i) pictures.push_back("spot_card_" + std::to_string(i));
  Cut(_spotSheet, HOUSE_REWARDED_SHEET, pictures);
  auto sprite = [&](const std::string& n) { return Find(_spotSheet, HOUSE_REWARDED_SHEET, n); };
  // Moving pieces ignore taps, so a tap anywhere on them falls through to the sky's button.
  auto piece = [&](const char* n, RectTransform* parent, const std::string& spriteName, Vec2 size, Color fallback) {
    Image* img = Picture(n, parent, sprite(spriteName), size, fallback);
    img->SetRaycastTarget(false);
    return SpotPiece{img->rectTransform(), img};
  };

  // The sky fills the screen; a tap on it is a click on the advert.
  Image* sky = CreateUiObject("Sky", &root->transform())->gameObject().AddComponent<Image>();
  sky->rectTransform()->Stretch();
  if (SpritePtr s = sprite("spot_sky"))
    sky->SetSprite(s);
  else
    sky->SetColor(Color::Bytes(126, 205, 255));
  HouseAdNetwork* owner = &_owner;
  sky->gameObject().AddComponent<Button>()->onClick.AddListener([owner] { owner->Click(); });

  // The stage keeps the reference layout's proportions in the middle of the screen.
  RectTransform* stage = Node("Stage", root, {0.5f, 0.5f}, {1080, 1920}, {0, 0});
  _tower = piece("Tower", stage, "spot_tower", {360, 1240}, Color::Bytes(255, 128, 48));
  _rivals[0] = piece("Rival0", stage, "spot_ball_" + std::to_string((skin + 1) % SPOT_SKINS), {120, 120}, EARNED);
  _rivals[1] = piece("Rival1", stage, "spot_ball_" + std::to_string((skin + 2) % SPOT_SKINS), {120, 120}, EARNED);
  _ball = piece("Ball", stage, "spot_ball_" + std::to_string(skin), {156, 156}, Color::Bytes(64, 140, 232));
  // All the cards are built up front in the same place; AnimateSpot switches on the one whose turn
  // it is.
  for (int i = 0; i < SPOT_CAPTIONS; ++i) {
    const std::string n = "spot_card_" + std::to_string(i);
    _captions[i] = piece("Caption", stage, n, {900, 214}, Color(1, 1, 1, 0.95f));
    if (!sprite(n)) {
      static const char* lines[SPOT_CAPTIONS] = {"Tap to bounce higher", "Drag to swing around", "Beat four rivals",
                                                 "5 towers, 45 skins"};
      Caption("Text", _captions[i].rt.get(), lines[i], 64, INK);
    }
  }
  _logo = piece("Logo", stage, "spot_logo", {760, 300}, Color(1, 1, 1, 0));
  _earned = piece("Earned", stage, "spot_reward", {700, 270}, EARNED);
  if (!sprite("spot_reward")) Caption("Text", _earned.rt.get(), "Reward earned!", 72, Color::White());

  // The countdown pill and the progress bar, against the screen's own edges.
  RectTransform* pill = Node("Countdown", root, {0, 1}, {440, 96}, {CLOSE_MARGIN, -CLOSE_MARGIN - 10}, {0, 1});
  _pill = pill->gameObject().AddComponent<Image>();
  _pill->SetRoundedRect(48, PILL);
  _pill->SetRaycastTarget(false);
  _countdown = Caption("Text", pill, "", 44, Color::White());
  RectTransform* bar = Node("Progress", root, {0.5f, 0}, {880, 26}, {0, 64}, {0.5f, 0});
  Image* track = bar->gameObject().AddComponent<Image>();
  track->SetRoundedRect(13, PILL);
  track->SetRaycastTarget(false);
  // Inset by 6 units all round: (880 - 868) / 2 across and (26 - 14) / 2 down.
  RectTransform* fill = Node("Fill", bar, {0.5f, 0.5f}, {868, 14}, {0, 0});
  _progress = fill->gameObject().AddComponent<Image>();
  _progress->SetType(Image::Type::Filled);
  _progress->SetFillMethod(Image::FillMethod::Horizontal);
  _progress->SetColor(Color::Bytes(255, 201, 60));
  _progress->SetRaycastTarget(false);
  // Sits 12 units right of the pill, 36 + 440 + 12 = 488, and is centred on it: the pill's middle
  // is 46 + 48 = 94 below the top, the badge's 70 + 24 = 94.
  BuildBadge(root, {0, 1}, {CLOSE_MARGIN + 452, -CLOSE_MARGIN - 34});
  FinishOpening(root);
}

// May be called with nothing open. The spot's moving pieces are not cleared: the empty _full stops
// UpdateFullScreen before it reaches them, and OpenRewarded assigns them anew.
void HouseAdScreen::CloseFullScreen() {
  if (GameObject* o = _full.get()) Destroy(o);
  // Their pictures are megabytes the game can use meanwhile; the next showing cuts them again.
  _interSheet = Sheet{};
  _spotSheet = Sheet{};
  _full.reset();
  _poster.reset();
  _close.reset();
  _closeWait.reset();
  _closeWaitText.reset();
  _countdown.reset();
  _progress.reset();
  _pill.reset();
}

void HouseAdScreen::UpdateFullScreen(float seconds, bool closable, bool earned) {
  if (!_full) return;
  // The active state is touched only when it changes, as this runs each frame.
  if (GameObject* c = _close.get(); c && c->activeSelf() != closable) c->SetActive(closable);
  if (GameObject* w = _closeWait.get()) {
    const bool waiting = !closable;
    if (w->activeSelf() != waiting) w->SetActive(waiting);
    if (waiting && _closeWaitText) {
      // Rounds up, so 0.4 s in shows ceil(2.6) = 3 and 2.1 s in shows 1. The floor of 1 avoids a
      // "0" if the button is not allowed yet when the delay has run out.
      const int left = std::max(1, static_cast<int>(std::ceil(HouseAdNetwork::INTERSTITIAL_CLOSE_DELAY - seconds)));
      _closeWaitText->SetText(std::to_string(left));
    }
  }
  if (_rewarded) AnimateSpot(seconds, earned);
}

// Every position, scale and alpha is worked out from t and earned alone, with nothing carried
// between frames, so a long or skipped frame cannot make the pieces drift apart.
void HouseAdScreen::AnimateSpot(float t, bool earned) {
  const float length = HouseAdNetwork::REWARDED_LENGTH;
  // Pieces that are fully transparent are switched off, labels and all.
  auto place = [](SpotPiece& p, Vec2 pos, float scale, float alpha) {
    RectTransform* rt = p.rt.get();
    if (!rt) return;
    const bool on = alpha > 0;
    if (rt->gameObject().activeSelf() != on) rt->gameObject().SetActive(on);
    if (!on) return;
    rt->SetAnchoredPosition(pos);
    rt->transform().SetLocalScale({scale, scale, 1});
    Fade(p.image.get(), alpha);
  };
  // The tower rises into view, then stands.
  const float rise = EaseOut(t / 0.8f);
  place(_tower, {0, -250 - (1 - rise) * 1500}, 1, 1);
  // The ball hops up the tower, swinging round it from the fourth second, and reaches the top at 12 s.
  const float hopPeriod = 0.55f;
  const float phase = std::fmod(t, hopPeriod) / hopPeriod;
  const float hop = 4 * phase * (1 - phase);  // 0 at a landing, 1 at the top of a bounce
  const float climb = std::clamp(t / 12.0f, 0.0f, 1.0f);
  // The sine starts from 0 at 4 s, so the ball leaves the middle without a jump. The last factor
  // shrinks the swing from 10 s to 12 s, at 11 s to half, bringing the ball back to the centre at
  // the top.
  const float swing = t < 4 ? 0.0f : 190.0f * std::sin((t - 4) * 1.7f) * std::clamp((12 - t) / 2, 0.0f, 1.0f);
  const float squash = phase < 0.12f ? 0.9f : 1.0f;
  // The landing height runs from -800 to 330, with up to 120 more for the hop. Until the tower is
  // nearly up the ball grows with it; only then does the landing squash set the scale.
  place(_ball, {swing, -800 + climb * 1130 + hop * 120 * rise}, rise > 0.99f ? squash : rise, 1);
  // From the eighth second two rivals hop up beside the tower, a little behind the ball.
  for (int i = 0; i < 2; ++i) {
    // The offsets of 0.2 s and 0.4 s keep the rivals from landing in step with the ball or each
    // other.
    const float p = std::fmod(t + 0.2f * (i + 1), hopPeriod) / hopPeriod;
    const float shown = std::clamp((t - 7.5f) / 0.6f, 0.0f, 1.0f);
    // Over five seconds the first rival climbs from -420 to 140, with the second 150 lower; each
    // hop adds up to 90.
    const float y = -420 + std::clamp((t - 7.5f) / 5.0f, 0.0f, 1.0f) * 560 - 150 * i + 4 * p * (1 - p) * 90;
    place(_rivals[i], {(i == 0 ? -250.0f : 250.0f) + 20 * std::sin(t * 2 + i), y}, 1, shown);
  }
  // One caption card after another, each sliding up into place.
  const float slot = length / SPOT_CAPTIONS;
  // Each card has 15 / 4 = 3.75 s, so at 8 s the index is 2. The minimum holds the last card once
  // t reaches the full length, where the division would give 4.
  const int current = std::min(SPOT_CAPTIONS - 1, static_cast<int>(t / slot));
  for (int i = 0; i < SPOT_CAPTIONS; ++i) {
    const float local = t - i * slot;
    // For cards still to come local is negative, which EaseOut turns into 0.
    const float in = EaseOut(local / 0.35f);
    const bool on = i == current && !earned;
    place(_captions[i], {0, -650 - (1 - in) * 120}, 1, on ? in : 0);
  }
  const float logo = EaseOutBack((t - 11.5f) / 0.5f);
  place(_logo, {0, 640}, 0.6f + 0.4f * logo, t >= 11.5f ? 1 : 0);
  // The pop is timed from the end of the spot, so it needs t to go on rising after the length is
  // reached.
  place(_earned, {0, 40}, earned ? 0.5f + 0.5f * EaseOutBack((t - length) / 0.4f) : 1, earned ? 1 : 0);

  if (Text* c = _countdown.get()) {
    char line[48];
    if (earned)
      std::snprintf(line, sizeof line, "Reward earned!");
    else
      std::snprintf(line, sizeof line, "Reward in %d s", std::max(1, static_cast<int>(std::ceil(length - t))));
    // Rounding up keeps the line the same for a whole second, so comparing first means the text is
    // set about once a second instead of each frame.
    if (c->text() != line) c->SetText(line);
  }
  if (Image* pill = _pill.get()) {
    Color want = earned ? EARNED : PILL;
    if (!(pill->color() == want)) pill->SetColor(want);
  }
  // Clamped because the spot stays up, and t keeps growing, after it has played to its end.
  if (Image* p = _progress.get()) p->SetFillAmount(std::clamp(t / length, 0.0f, 1.0f));
}

}  // namespace platform::ads
