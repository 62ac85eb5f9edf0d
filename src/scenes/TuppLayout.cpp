// The scene "Tupp": the terms agreement, with the two pages a tap away and the agree button.
#include "scenes/TuppLayout.h"

#include "scenes/CommonStyle.h"
#include "shell/TuppScene.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;

// Builds from the back to the front: canvas, controller, sky, title, card with its texts and page
// buttons, then the agree button. The clicks are wired once the controller and the buttons exist,
// and the canvas is handed to the controller at the end.
void BuildTuppScene() {
  BuildScope scope;
  Canvas* canvas = CreateCanvas("TuppCanvas", 0);  // before the controller, as in the splash
  GameObject* root = GameObject::Create("TuppScene");
  auto* scene = root->AddComponent<TuppSceneGroup::TuppScene>();
  Transform* c = &canvas->transform();
  FullScreenMask("Background", c, SKY);
  Text* title = Label("Title", c, "Ballspire", 120, Color::White(), TextAnchor::MiddleCenter);
  title->rectTransform()->Place({0.5f, 0.5f}, {1000, 160}, {0, 720});
  title->SetShadow(Color(0.05f, 0.25f, 0.55f, 0.45f), {0, -8});

  Image* card = Panel("Card", c, {0.5f, 0.5f}, {940, 960}, {0, 80}, 56, CARD);
  Transform* k = &card->transform();
  Text* heading = Label("Heading", k, "Before you play", 68, INK, TextAnchor::UpperCenter);
  // Anchored to the top centre of the card, so the negative offsets count down from its upper
  // edge: the heading takes 60 to 160 and the body below starts at 180. A taller heading has to
  // push the rest down by hand.
  heading->rectTransform()->Place({0.5f, 1}, {860, 100}, {0, -60}, {0.5f, 1});
  Text* body =
      Label("Body", k, "Please read our Terms of Use and our Privacy Policy. By tapping Agree you accept both.", 44,
            INK_SOFT, TextAnchor::UpperCenter);
  body->rectTransform()->Place({0.5f, 1}, {820, 220}, {0, -180}, {0.5f, 1});
  Button* terms = MakeButton("ButtonTerms", k, {0.5f, 1}, {0, -500}, {720, 130}, "Terms of Use", BLUE, 56);
  Button* privacy = MakeButton("ButtonPrivacy", k, {0.5f, 1}, {0, -670}, {720, 130}, "Privacy Policy", BLUE, 56);
  Text* note = Label("Note", k, "They open here in the game.", 36, INK_SOFT, TextAnchor::MiddleCenter);
  note->rectTransform()->Place({0.5f, 1}, {820, 60}, {0, -800}, {0.5f, 1});
  // A child of the canvas, not of the card, so moving or resizing the card leaves it where it is.
  Button* agree = MakeButton("ButtonAgree", c, {0.5f, 0.5f}, {0, -700}, {640, 170}, "Agree", GREEN, 80);

  // The listeners capture a reference instead of the bare pointer; once the controller is gone it
  // reads empty and a click does nothing.
  Ref<TuppSceneGroup::TuppScene> ref(scene);
  terms->onClick.AddListener([ref] {
    if (auto* s = ref.get()) s->OnClickButtonTerms();
  });
  privacy->onClick.AddListener([ref] {
    if (auto* s = ref.get()) s->OnClickButtonPrivacy();
  });
  agree->onClick.AddListener([ref] {
    if (auto* s = ref.get()) s->OnClickButtonAgree();
  });
  scene->SetUiCameraCanvases({canvas});
}

}  // namespace scenes
