#include "scenes/CommonLayout.h"

#include "platform/render/Camera.h"
#include "scenes/CommonStyle.h"
#include "services/NotificationManager.h"
#include "services/OrvoAdvManager.h"
#include "services/OrvoAdvertisementVideoEvents.h"
#include "shell/AdjustWebViewMargin.h"
#include "shell/CommonScene.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/ErrorMessageLayer.h"
#include "shell/SaveNoticeLayer.h"
#include "shell/Transition.h"
#include "shell/WebViewLayer.h"
#include "sound_vibration/SoundManager.h"
#include "sound_vibration/VibrationManager.h"
#include "ui/AndroidBackBtnClicker.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::style;
using namespace CommonSceneGroup;

// A layer's root: an overlay canvas carrying the layer's component.
template <class Layer>
Layer* LayerRoot(const char* name, int order, Canvas** canvasOut) {
  Canvas* canvas = CreateCanvas(name, order);
  canvas->gameObject().SetName(name);
  *canvasOut = canvas;
  return canvas->gameObject().AddComponent<Layer>();
}

EventSystem* BuildCommonRoot() {
  GameObject* root = GameObject::Create("CommonScene");
  GameObject* camObj = GameObject::Create("UICamera", &root->transform());
  camObj->transform().SetLocalPosition({0, 0, -100});
  Camera* cam = camObj->AddComponent<Camera>();
  // It films nothing of the world (it sits at the common base position); it only carries the
  // scenes' canvases, drawn after every 3D camera.
  cam->SetOrthographic(true);
  cam->SetClipPlanes(0.3f, 1.0f);
  cam->SetClearFlags(CameraClear::DepthOnly);
  cam->SetDepth(100);
  GameObject* esObj = GameObject::Create("EventSystem", &root->transform());
  EventSystem* es = esObj->AddComponent<EventSystem>();
  root->AddComponent<CommonScene>()->SetSceneData(cam, es);
  return es;
}

void BuildTransition() {
  Canvas* canvas = nullptr;
  Transition* t = LayerRoot<Transition>("Transition", ORDER_TRANSITION, &canvas);
  Image* mask = FullScreenMask("Mask", &canvas->transform(), Color(0, 0, 0, 1));
  Text* test = Label("TextTest", &canvas->transform(), "1.000", 36, Color::White(), TextAnchor::LowerRight);
  test->gameObject().SetActive(false);  // a read-out for tests, not for players
  t->SetSceneData(mask, test);
}

void BuildWebViewLayer() {
  Canvas* canvas = nullptr;
  WebViewLayer* layer = LayerRoot<WebViewLayer>("WebViewLayer", ORDER_WEB_VIEW_LAYER, &canvas);
  // Opaque: the page is what the player reads now, and a button of the screen below showing
  // through beside OK would look like one to press.
  Image* mask = FullScreenMask("Mask", &canvas->transform(), Color::Bytes(38, 66, 104));
  Transform* m = &mask->transform();
  // The frame around the page; AdjustWebViewMargin fits it to the screen before the first frame.
  Image* frame = Panel("Frame", m, {0.5f, 0.5f}, {984, 1424}, {0, 412}, 40, CARD);
  frame->gameObject().AddComponent<AdjustWebViewMarginGroup::AdjustWebViewMargin>()->SetSceneData(
      frame->rectTransform(), mask->rectTransform());
  // Below the frame: the status line and OK, kept to the bottom of the screen.
  Image* pill = Panel("Status", m, {0.5f, 0}, {360, 84}, {0, 330}, 42, Color(1, 1, 1, 0.9f));
  Text* status = Label("TextMsg", &pill->transform(), "0%", 48, INK, TextAnchor::MiddleCenter);
  Button* ok = MakeButton("ButtonOK", m, {0.5f, 0}, {0, 170}, {460, 140}, "OK", GREEN, 68);
  layer->SetSceneData(status, ok);
  ok->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();  // once it can be pressed
  Ref<WebViewLayer> ref(layer);
  ok->onClick.AddListener([ref] {
    if (WebViewLayer* l = ref.get()) l->OnClickButtonOK();
  });
}

// A modal message card over a dimmed screen: a badge, a title, the message and an OK button.
struct MessageCard {
  Text* title;
  Text* body;
  Button* ok;
};
MessageCard BuildMessageCard(Canvas* canvas, const char* title, const std::string& message) {
  Image* mask = FullScreenMask("Mask", &canvas->transform(), DIM);
  Image* card = Panel("Dialog", &mask->transform(), {0.5f, 0.5f}, {900, 640}, {0, 40}, 56, DIALOG_CARD);
  Transform* c = &card->transform();
  Image* badge = Panel("Badge", c, {0.5f, 1}, {150, 150}, {0, 0}, 75, ACCENT);
  Label("Mark", &badge->transform(), "!", 100, Color::White(), TextAnchor::MiddleCenter);
  Text* head = Label("Title", c, title, 72, INK, TextAnchor::UpperCenter);
  head->rectTransform()->Place({0.5f, 1}, {820, 100}, {0, -120}, {0.5f, 1});
  Text* body = Label("Message", c, message, 44, INK_SOFT, TextAnchor::UpperCenter);
  body->rectTransform()->Place({0.5f, 1}, {800, 200}, {0, -240}, {0.5f, 1});
  Button* ok = MakeButton("ButtonOK", c, {0.5f, 0}, {0, 120}, {460, 140}, "OK", BLUE, 68);
  return {head, body, ok};
}

void BuildConnectionErrorLayer() {
  Canvas* canvas = nullptr;
  ConnectionErrorLayer* layer =
      LayerRoot<ConnectionErrorLayer>("ConnectionErrorLayer", ORDER_CONNECTION_ERROR_LAYER, &canvas);
  MessageCard card = BuildMessageCard(canvas, "No connection",
                                      "Ballspire could not reach the internet.\nCheck your connection and try again.");
  Ref<ConnectionErrorLayer> ref(layer);
  card.ok->onClick.AddListener([ref] {
    if (ConnectionErrorLayer* l = ref.get()) l->OnClickButtonOK();
  });
}

void BuildSaveNoticeLayer() {
  Canvas* canvas = nullptr;
  SaveNoticeLayer* layer = LayerRoot<SaveNoticeLayer>("SaveNoticeLayer", ORDER_SAVE_NOTICE_LAYER, &canvas);
  MessageCard card = BuildMessageCard(canvas, "Progress cannot be saved", "");
  card.title->SetFontSize(60);  // one line
  card.body->SetFontSize(38);   // room for a long folder name
  layer->SetSceneData(card.body);
  Ref<SaveNoticeLayer> ref(layer);
  card.ok->onClick.AddListener([ref] {
    if (SaveNoticeLayer* l = ref.get()) l->OnClickButtonOK();
  });
}

void BuildErrorMessageLayer(EventSystem* es) {
  Canvas* canvas = nullptr;
  ErrorMessageLayer* layer = LayerRoot<ErrorMessageLayer>("ErrorMessageLayer", ORDER_ERROR_MESSAGE_LAYER, &canvas);
  Image* mask = FullScreenMask("Mask", &canvas->transform(), Color(0.10f, 0.06f, 0.10f, 0.86f));
  Image* card = Panel("Dialog", &mask->transform(), {0.5f, 0.5f}, {940, 1100}, {0, 0}, 56, DIALOG_CARD);
  Transform* c = &card->transform();
  const Color red = Color::Bytes(236, 84, 84);
  Panel("BandFoot", c, {0.5f, 1}, {940, 85}, {0, -85}, 0, red, {0.5f, 1});  // squares the band's lower corners
  Image* band = Panel("Band", c, {0.5f, 1}, {940, 170}, {0, 0}, 56, red, {0.5f, 1});
  Label("Title", &band->transform(), "Something went wrong", 60, Color::White(), TextAnchor::MiddleCenter);
  Text* msg = Label("Text", c, "", 40, INK, TextAnchor::UpperLeft);
  msg->rectTransform()->Place({0.5f, 1}, {840, 760}, {0, -220}, {0.5f, 1});
  Text* hint = Label("Hint", c, "Please close the game and start it again.", 36, INK_SOFT, TextAnchor::LowerCenter);
  hint->rectTransform()->Place({0.5f, 0}, {840, 80}, {0, 40}, {0.5f, 0});
  layer->SetSceneData(&es->gameObject(), msg);
}

// The persistent services: one live instance each, kept across scene changes.
// The persistent services, one live instance each, kept across scene changes. Bare headless runs
// leave out the reminders, which would talk to the desktop.
void BuildServices(bool reminders) {
  using SoundManagerGroup::SoundManager;
  using VibrationManagerGroup::VibrationManager;
  if (!SoundManager::IsExist() && !FindFirstObjectOfType<SoundManager>()) {
    GameObject* sound = GameObject::Create("SoundManager");
    sound->AddComponent<SoundManager>();
    DontDestroyOnLoad(sound);
  }
  if (!FindFirstObjectOfType<VibrationManager>()) {
    GameObject* vibration = GameObject::Create("VibrationManager");
    vibration->AddComponent<VibrationManager>();
    DontDestroyOnLoad(vibration);
  }
  // The advert manager carries the video service's event dispatcher.
  if (!OrvoAdvManagerGroup::OrvoAdvManager::IsExist() &&
      !FindFirstObjectOfType<OrvoAdvManagerGroup::OrvoAdvManager>()) {
    GameObject* adverts = GameObject::Create("OrvoAdvManager");
    adverts->AddComponent<OrvoAdvManagerGroup::OrvoAdvManager>();
    adverts->AddComponent<ORVO::Advertisement::OrvoAdvertisementVideoEvents>();
    DontDestroyOnLoad(adverts);
  }
  using NotificationManagerGroup::NotificationManager;
  if (reminders && !NotificationManager::IsExist() && !FindFirstObjectOfType<NotificationManager>()) {
    GameObject* notifications = GameObject::Create("NotificationManager");
    notifications->AddComponent<NotificationManager>();
    DontDestroyOnLoad(notifications);
  }
}

}  // namespace

void BuildBareCommonServices() {
  BuildScope scope;
  // (A hidden layer is not found by a search: the cached instance counts too.)
  if (!Transition::IsExist() && !FindFirstObjectOfType<Transition>())
    GameObject::Create("Transition")->AddComponent<Transition>();
  if (!ConnectionErrorLayer::IsExist() && !FindFirstObjectOfType<ConnectionErrorLayer>())
    GameObject::Create("ConnectionErrorLayer")->AddComponent<ConnectionErrorLayer>();
  BuildServices(false);
}

void BuildCommonScene() {
  BuildScope scope;
  EventSystem* es = BuildCommonRoot();
  BuildTransition();
  BuildWebViewLayer();
  BuildConnectionErrorLayer();
  BuildSaveNoticeLayer();
  BuildErrorMessageLayer(es);
  BuildServices(true);
}

}  // namespace scenes
