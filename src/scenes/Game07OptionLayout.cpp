// The options over the title. For now the layer is its frame: a heading and the way back; the
// sound and vibration switches and the privacy page come with the options' own work, into this card.
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "ui/AndroidBackBtnClicker.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

void BuildGame07OptionLayer(Game07Scene* scene, Transform* menuRoot) {
  const Dialog d = MakeDialog(GAME07_OPTION_LAYER, menuRoot, {900, 900}, {0, 60}, "OPTIONS", SKY);
  scene->_gobjOptionLayer = &d.mask->gameObject();
  Transform* c = &d.card->transform();
  Text* body = Label("Message", c, "Sound, vibration and the privacy policy are set here.", 46, INK_SOFT,
                     TextAnchor::UpperCenter);
  body->rectTransform()->Place({0.5f, 1}, {800, 200}, {0, -210}, {0.5f, 1});
  Button* back = MakeButton(GAME07_BUTTON_OPTION_BACK, c, {0.5f, 0}, {0, 130}, {460, 150}, "BACK", BLUE, 64);
  back->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();
  Ref<Game07Scene> ref(scene);
  back->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonOptionBack();
  });
}

}  // namespace scenes
