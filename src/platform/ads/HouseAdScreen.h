#pragma once
// What the house adverts put on the screen: banners on a canvas of their own (above the game,
// below the screen transition), and one full-screen advert at a time (an interstitial poster or
// the animated rewarded spot) on a canvas above everything but the error message. Both canvases
// live on kept objects and size themselves to the whole screen, whatever its shape.
//
// The pictures come from three packaged sheets drawn by the asset generator (banner strips and
// medium rectangles, interstitial posters, the pieces of the rewarded spot), loaded when needed;
// a full-screen advert lets its sheet go when it closes. A sheet that is missing is said once,
// and its adverts are drawn as plain panels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace platform {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace platform

namespace platform::ads {

class HouseAdNetwork;

class HouseAdScreen {
 public:
  static constexpr int BANNER_SORTING_ORDER = 150;       // above the game's layers, below the transition
  static constexpr int FULL_SCREEN_SORTING_ORDER = 250;  // above the transition, below the error message
  static constexpr int CREATIVES = 2;                    // banner, rectangle and poster pictures of each kind
  static constexpr int SPOT_SKINS = 4;                   // ball pictures of the rewarded spot
  static constexpr int SPOT_CAPTIONS = 4;                // its caption cards, one after the other

  struct BannerLook {
    AdSize size;
    AdPosition position;
    bool atPoint;
    float x, y;  // points from the top-left when atPoint
    int creative;
  };

  explicit HouseAdScreen(HouseAdNetwork& owner);
  ~HouseAdScreen();
  HouseAdScreen(const HouseAdScreen&) = delete;
  HouseAdScreen& operator=(const HouseAdScreen&) = delete;

  void PutBanner(int id, const BannerLook& look);
  void RemoveBanner(int id);
  int bannerCount() const;

  void OpenInterstitial(int creative);
  void OpenRewarded(int creative);
  void CloseFullScreen();
  // Each frame while a full-screen advert is up: seconds since it opened (unscaled), whether its
  // close button may show, whether the rewarded spot has paid.
  void UpdateFullScreen(float seconds, bool closable, bool earned);
  // Follows the screen's size (every frame).
  void UpdateLayout();
  GameObject* closeButton() const { return _close.get(); }

 private:
  using SpritePtr = std::shared_ptr<Sprite>;
  // The sprites of one advert sheet cut so far (a name the sheet lacks maps to nullptr).
  struct Sheet {
    std::map<std::string, SpritePtr> sprites;
  };
  struct SpotPiece {
    Ref<RectTransform> rt;
    Ref<Image> image;
  };

  Canvas* EnsureCanvas(Ref<Canvas>& canvas, Ref<RectTransform>& screen, const char* name, int order);
  // Cuts the named sprites the sheet has not cut yet out of its picture, in one decode, into one
  // texture: an advert holds the pictures it shows, not its whole sheet.
  void Cut(Sheet& sheet, const char* path, const std::vector<std::string>& names);
  SpritePtr Find(Sheet& sheet, const char* path, const std::string& name);
  Image* Picture(const char* name, RectTransform* parent, const SpritePtr& sprite, Vec2 size, Color fallback);
  RectTransform* OpenFullScreen(const char* name, bool rewarded);
  void FinishOpening(RectTransform* root);
  void BuildClose(RectTransform* parent);
  void BuildBadge(RectTransform* parent, Vec2 anchor, Vec2 pos);
  void LayoutBanner(int id);
  void AnimateSpot(float seconds, bool earned);

  HouseAdNetwork& _owner;
  Ref<Canvas> _bannerCanvas, _fullCanvas;
  Ref<RectTransform> _bannerScreen, _fullScreen;
  std::map<int, std::pair<BannerLook, Ref<RectTransform>>> _banners;
  Sheet _bannerSheet, _interSheet, _spotSheet;
  Vec2 _screenUnits{0, 0};  // the screen in canvas units, as last laid out
  // The full-screen advert.
  Ref<GameObject> _full;
  Ref<RectTransform> _poster;  // the interstitial's picture, scaled to fit short windows
  Ref<GameObject> _close;
  Ref<GameObject> _closeWait;  // the ring counting down to the close button
  Ref<Text> _closeWaitText;
  bool _rewarded = false;
  // The rewarded spot's moving parts.
  SpotPiece _tower, _ball, _rivals[2], _captions[SPOT_CAPTIONS], _logo, _earned;
  Ref<Text> _countdown;
  Ref<Image> _progress, _pill;
};

}  // namespace platform::ads
