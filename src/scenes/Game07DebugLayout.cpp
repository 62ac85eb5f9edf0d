// The title's debug buttons, down its left edge (a debug build only: the release-build remover
// takes the column out as the scene is made): the save cleared back to the terms, the steering
// mirrored, experience and coins flown in, scratch items, and a line of device facts.
#include <functional>

#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "ui/ReleaseBuildRemover.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

namespace {
const Color DEBUG_BUTTON = Color(0.16f, 0.19f, 0.3f, 0.78f);
constexpr float BUTTON_W = 176.0f, BUTTON_H = 50.0f, PITCH = 60.0f;
}  // namespace

void BuildGame07DebugButtons(Game07Scene* scene, Transform* titleLayer) {
  RectTransform* column = Node(GAME07_DEBUG_BUTTONS, titleLayer, {0, 1}, {BUTTON_W, 6 * PITCH}, {20, -318}, {0, 1});
  column->gameObject().AddComponent<ReleaseBuildRemoverGroup::ReleaseBuildRemover>();
  Transform* c = &column->transform();
  struct Entry {
    const char* name;
    const char* caption;
    void (Game07Scene::*handler)();
  };
  const Entry entries[] = {
      {"ButtonDebugClearSaveData", "CLEAR SAVE", &Game07Scene::OnClickButtonDebugClearSaveData},
      {"ButtonDebugReverseMoveX", "MIRROR X", &Game07Scene::OnClickButtonDebugReverseMoveX},
      {"ButtonDebugAddExpAndCoin", "+EXP +COIN", &Game07Scene::OnClickButtonDebugAddExpAndCoin},
      {"ButtonDebugScratchAdd", "+3 TICKETS", &Game07Scene::OnClickButtonDebugScratchAdd},
      {"ButtonDebugOutputDebugInfo", "INFO", &Game07Scene::OnClickButtonDebugOutputDebugInfo},
      {"ButtonDebugSoundBugTest", "VOLUME 1", &Game07Scene::OnClickButtonDebugSoundBugTest},
  };
  Ref<Game07Scene> ref(scene);
  float y = -BUTTON_H * 0.5f;
  for (const Entry& e : entries) {
    Image* face = Panel(e.name, c, {0.5f, 1}, {BUTTON_W, BUTTON_H}, {0, y}, BUTTON_H * 0.5f, DEBUG_BUTTON);
    Label("Caption", &face->transform(), e.caption, 26, Color::White(), TextAnchor::MiddleCenter)->SetWrap(false);
    auto handler = e.handler;
    face->gameObject().AddComponent<Button>()->onClick.AddListener([ref, handler] {
      if (Game07Scene* s = ref.get()) (s->*handler)();
    });
    y -= PITCH;
  }
  // What INFO and VOLUME 1 report, beside the column.
  Text* info = Label(GAME07_TEXT_DEBUG_INFO, c, "", 28, Color::White(), TextAnchor::UpperLeft);
  info->rectTransform()->Place({1, 1}, {420, 90}, {16, -4 * PITCH}, {0, 1});
  info->SetShadow(Color(0, 0, 0, 0.6f), {0, -3});
  scene->_textDebugInfo = info;
}

}  // namespace scenes
