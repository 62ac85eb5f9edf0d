// The options over the title. For now the layer is its frame: a heading and the way back; the
// sound and vibration switches and the privacy page come with the options' own work, into this card.
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

void BuildGame07OptionLayer(Game07Scene* scene, Transform* menuRoot) {
  const Dialog d = MakeDialog(GAME07_OPTION_LAYER, menuRoot, {900, 900}, {0, 60}, "OPTIONS", SKY);
  scene->_gobjOptionLayer = &d.mask->gameObject();
  DialogMessage(d, "Sound, vibration and the privacy policy are set here.");
  Button* back = DialogBackButton(d, GAME07_BUTTON_OPTION_BACK);
  Ref<Game07Scene> ref(scene);
  back->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonOptionBack();
  });
}

}  // namespace scenes
