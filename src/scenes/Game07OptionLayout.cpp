// The options over the title: the sound and vibration switches, the privacy policy, and the way
// back. The switches are pictures that show their state (a green "ON" with the knob right, a
// grey "OFF" with it left); a click, or Enter on the keyboard's focus, flips one.
#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "ui/KeyFocusRing.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

namespace {

constexpr float CARD_W = 900.0f, CARD_H = 1040.0f;
constexpr float SWITCH_W = 264.0f, SWITCH_H = 132.0f;  // the pictures' 2 : 1

// One row of the card: its caption on the left, a line under it, and the switch on the right.
Button* SwitchRow(Transform* card, float y, const char* caption, const char* sub, const char* name, Image** picture) {
  RectTransform* row = Node((std::string(name) + "Row").c_str(), card, {0.5f, 1}, {CARD_W - 120, 170}, {0, y});
  Transform* r = &row->transform();
  Text* title = Label("Caption", r, caption, 60, INK, TextAnchor::LowerLeft);
  title->rectTransform()->Place({0, 0.5f}, {480, 80}, {0, 12}, {0, 0});
  Text* note = Label("Note", r, sub, 34, INK_SOFT, TextAnchor::UpperLeft);
  note->rectTransform()->Place({0, 0.5f}, {480, 60}, {0, 4}, {0, 1});
  Panel("Line", r, {0.5f, 0}, {CARD_W - 120, 4}, {0, 0}, 0, Color(INK.r, INK.g, INK.b, 0.1f))->SetRaycastTarget(false);
  RectTransform* sw = Node(name, r, {1, 0.5f}, {SWITCH_W, SWITCH_H}, {0, 4}, {1, 0.5f});
  Image* image = sw->gameObject().AddComponent<Image>();
  image->SetPreserveAspect(true);
  *picture = image;
  return sw->gameObject().AddComponent<Button>();
}

}  // namespace

void BuildGame07OptionLayer(Game07Scene* scene, Transform* menuRoot, bool screenAssets) {
  const std::vector<SpritePtr> sw = ScreenSprites(
      catalogue::GAME_UI_SHEET, {"switch_sound_on", "switch_sound_off", "switch_vibration_on", "switch_vibration_off"},
      screenAssets, "Game07 options");
  const SpritePtr ringSprite =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"focus_ring"}, screenAssets, "Game07 options")[0];
  const Dialog d = MakeDialog(GAME07_OPTION_LAYER, menuRoot, {CARD_W, CARD_H}, {0, 60}, "OPTIONS", SKY);
  scene->_gobjOptionLayer = &d.mask->gameObject();
  Transform* c = &d.card->transform();

  Button* sound =
      SwitchRow(c, -300, "SOUND", "Effects and jingles", GAME07_BUTTON_OPTION_SOUND, &scene->_imageOptionButtonSound);
  Button* vibration = SwitchRow(c, -490, "VIBRATION", "Buzz on big jumps (gamepad)", GAME07_BUTTON_OPTION_VIBRATION,
                                &scene->_imageOptionButtonVibration);
  scene->_sprOptionButtonSoundOn = sw[0];
  scene->_sprOptionButtonSoundOff = sw[1];
  scene->_sprOptionButtonVibrationOn = sw[2];
  scene->_sprOptionButtonVibrationOff = sw[3];
  if (!sw[0]) {
    // Without the pictures (headless) the switches are plain pills.
    scene->_imageOptionButtonSound->SetRoundedRect(SWITCH_H * 0.5f, GREEN);
    scene->_imageOptionButtonVibration->SetRoundedRect(SWITCH_H * 0.5f, GREEN);
  }
  Button* privacy = MakeButton(GAME07_BUTTON_OPTION_PRIVACY, c, {0.5f, 1}, {0, -700}, {660, 130}, "PRIVACY POLICY",
                               Color::Bytes(120, 132, 160), 52);
  Button* back = DialogBackButton(d, GAME07_BUTTON_OPTION_BACK);

  Ref<Game07Scene> ref(scene);
  sound->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonOptionSound();
  });
  vibration->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonOptionVibration();
  });
  privacy->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonOptionPrivacy();
  });
  back->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonOptionBack();
  });

  // Keyboard and pad: Up/Down or Tab move the ring, Enter or the pad's A flip or press.
  RectTransform* ring = FocusRing("FocusRing", c, ringSprite, Color::Bytes(255, 200, 40));
  auto* focus = d.mask->gameObject().AddComponent<KeyFocusRingGroup::KeyFocusRing>();
  focus->SetButtons({sound, vibration, privacy, back}, 0);
  focus->SetRing(ring);
  focus->SetAxis(KeyFocusRingGroup::KeyFocusRing::Axis::Vertical);
}

}  // namespace scenes
