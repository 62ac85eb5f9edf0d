/*
 * Lays out one canvas whose script does the work, while the buttons only forward their clicks to
 * it. The script is added before the buttons because each listener holds a reference to it, and it
 * gets the two texts it writes to last, once they exist. Title, status and buttons hang from the
 * top edge, the log panel stands on the bottom one.
 */
#include "scenes/AdvertisementDemoLayout.h"

#include "scenes/CommonStyle.h"
#include "services/OrvoAdvertisementDemoScript.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::style;
using ORVO::Development::OrvoAdvertisementDemoScript;

}  // namespace

void BuildAdvertisementDemoScene() {
  BuildScope scope;
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = CreateCanvas("AdvertisementDemo");
  Transform* c = &canvas->transform();
  FullScreenMask("Sky", c, SKY)->SetRaycastTarget(false);
  auto* script = canvas->gameObject().AddComponent<OrvoAdvertisementDemoScript>();

  // The top of the screen is left to the banners (a medium rectangle reaches 750 units down).
  Text* title = Label("Title", c, "Advertisement demo", 76, INK, TextAnchor::UpperCenter);
  // Pivot and anchor are both at the top, so the title starts at 770, 20 units under the tallest
  // banner.
  title->rectTransform()->Place({0.5f, 1}, {1000, 100}, {0, -770}, {0.5f, 1});
  Text* status = Label("Status", c, "", 38, INK_SOFT, TextAnchor::UpperCenter);
  status->rectTransform()->Place({0.5f, 1}, {1000, 100}, {0, -850}, {0.5f, 1});

  struct Action {
    const char* name;
    const char* caption;
    Color color;
    void (OrvoAdvertisementDemoScript::*click)();
  };
  const Action actions[] = {
      {"ButtonBanner", "Banner", BLUE, &OrvoAdvertisementDemoScript::OnClickRequestBanner},
      {"ButtonRectangle", "Rectangle", BLUE, &OrvoAdvertisementDemoScript::OnClickRequestRectangle},
      {"ButtonDestroy", "Destroy", INK_SOFT, &OrvoAdvertisementDemoScript::OnClickDestroyBanner},
      {"ButtonReward", "Reward", GREEN, &OrvoAdvertisementDemoScript::OnClickShowRewardedVideo},
      {"ButtonLoadInter", "Load inter", ACCENT, &OrvoAdvertisementDemoScript::OnClickLoadInterstitial},
      {"ButtonShowInter", "Show inter", ACCENT, &OrvoAdvertisementDemoScript::OnClickShowInterstitial},
      {"ButtonFill", "Answer", INK, &OrvoAdvertisementDemoScript::OnClickChangeFill},
  };
  Ref<OrvoAdvertisementDemoScript> ref(script);
  int i = 0;
  for (const Action& a : actions) {
    // Two columns, filled left to right, with rows 118 apart: i = 3 goes right at y = -1108, and
    // the seventh button, i = 6, stands alone on the left at -1344.
    const float x = (i % 2 == 0) ? -250.0f : 250.0f;
    const float y = -990.0f - static_cast<float>(i / 2) * 118.0f;
    Button* b = MakeButton(a.name, c, {0.5f, 1}, {x, y}, {460, 104}, a.caption, a.color, 50);
    auto click = a.click;
    // The method pointer is captured by value, as the table is gone once the scene is built; the
    // reference is checked at each click in case the script no longer exists.
    b->onClick.AddListener([ref, click] {
      if (OrvoAdvertisementDemoScript* s = ref.get()) (s->*click)();
    });
    ++i;
  }

  Image* panel = Panel("LogPanel", c, {0.5f, 0}, {1000, 420}, {0, 24}, 36, Color(1, 1, 1, 0.9f), {0.5f, 0});
  Text* log = Label("Log", &panel->transform(), "", 30, INK, TextAnchor::UpperLeft);
  // The label is stretched over the panel, so negative sizes are margins: 24 units left and right,
  // 20 above and below.
  log->rectTransform()->SetSizeDelta({-48, -40});
  script->SetSceneData(log, status);
}

}  // namespace scenes
