#include "scenes/GalleryGameWidgets.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "progression/Game07RankExp.h"
#include "scenes/CommonStyle.h"
#include "ui/ScaleRepeater.h"
#include "ui/SnapScrollRect.h"
#include "ui/TextColorRepeater.h"
#include "ui/UIColorFader.h"
#include "ui/UIPopupCtrl.h"

namespace scenes {
namespace {
using namespace platform;
using SnapScrollRectGroup::SnapScrollRect;
using style::Label;
using style::Node;
using style::Panel;

const Color PINK = Color::Bytes(240, 80, 150);
const Color PURPLE = Color::Bytes(150, 100, 230);

// Pages the strip with the paging keys, as the title will page its towers.
class GalleryPageKeys : public Component {
 public:
  explicit GalleryPageKeys(SnapScrollRect* list) : _list(list) {}

 protected:
  void OnTick() override {
    if (SnapScrollRect* l = _list.get())
      if (int step = SnapScrollRect::GetPageKeyStep()) l->StepPage(step);
  }

 private:
  Ref<SnapScrollRect> _list;
};

// A label that fades with its card.
void Fade(Graphic* g, Transform* base, float fadeX) {
  auto* f = g->gameObject().AddComponent<UIColorFaderGroup::UIColorFader>();
  f->SetBase(base);
  f->SetFadeX(fadeX);
  if (auto* img = dynamic_cast<Image*>(g)) f->SetImage(img);
  if (auto* txt = dynamic_cast<Text*>(g)) f->SetText(txt);
}

}  // namespace

void BuildGalleryGameWidgets(Transform* root, Button* play) {
  BuildScope scope;

  // Top bar, between the title and the coins: a skin button that breathes, as the title's does
  // while a skin is affordable.
  Image* skin = Panel(GALLERY_SKIN_BUTTON, root, {0.5f, 1}, {200, 92}, {110, -109}, 46, style::GREEN);
  Label("Caption", &skin->transform(), "SKIN", 48, Color::White(), TextAnchor::MiddleCenter)
      ->SetShadow(Color(0, 0, 0, 0.22f), {0, -4});
  skin->gameObject().AddComponent<Button>();
  auto* pulse = skin->gameObject().AddComponent<RepeaterGroup::ScaleRepeater>();
  pulse->SetType(RepeaterGroup::Repeater::Type::SinCurve);
  pulse->SetRepeatTime(1.2f);
  pulse->SetScaleMin({0.94f, 0.94f});
  pulse->SetScaleMax({1.06f, 1.06f});

  // On the ground: the towers as a paged strip, one card per page, the cards beside the middle
  // one faded by their distance. The strip itself is clear: it only catches the pointer.
  Image* view = Panel(GALLERY_SNAP_LIST, root, {0.5f, 0.5f}, {1080, 232}, {0, -152}, 0, Color::Clear());
  view->gameObject().AddComponent<RectMask>();
  auto* list = view->gameObject().AddComponent<SnapScrollRect>();
  RectTransform* content = Node(GALLERY_SNAP_CONTENT, &view->transform(), {0, 0.5f},
                                {1080 + (GALLERY_SNAP_PAGES - 1) * GALLERY_SNAP_PITCH, 232}, {0, 0}, {0, 0.5f});
  list->SetContent(content);
  const Color cards[GALLERY_SNAP_PAGES] = {style::ACCENT, style::BLUE, style::GREEN, PINK, PURPLE};
  const float fadeX = GALLERY_SNAP_PITCH * 2;  // the neighbours at about a quarter
  for (int i = 0; i < GALLERY_SNAP_PAGES; ++i) {
    Image* card = Panel("Tower", &content->transform(), {0, 0.5f}, {400, 196},
                        {540 + GALLERY_SNAP_PITCH * static_cast<float>(i), 0}, 48, cards[i]);
    card->SetRaycastTarget(false);  // the strip behind takes the drag and the wheel
    Fade(card, &view->transform(), fadeX);
    Text* name = Label("Name", &Node("NameRow", &card->transform(), {0.5f, 0.5f}, {380, 96}, {0, 28})->transform(),
                       "TOWER " + std::to_string(i + 1), 66, Color::White(), TextAnchor::MiddleCenter);
    Fade(name, &view->transform(), fadeX);
    const int rank = Game07SceneGroup::Game07RankExp::_openStageRanks[static_cast<size_t>(i)];
    Text* need = Label("Rank", &Node("RankRow", &card->transform(), {0.5f, 0.5f}, {380, 56}, {0, -50})->transform(),
                       "RANK " + std::to_string(rank), 38, Color(1, 1, 1, 0.85f), TextAnchor::MiddleCenter);
    Fade(need, &view->transform(), fadeX);
  }
  view->gameObject().AddComponent<GalleryPageKeys>(list);

  // Over the middle of the view: the notice the play button pops up, its text glowing.
  RectTransform* popup = Node(GALLERY_POPUP, root, {0.5f, 0.5f}, {660, 150}, {0, 330});
  Panel("Shadow", &popup->transform(), {0.5f, 0.5f}, {660, 150}, {0, -10}, 56, Color(0, 0, 0, 0.18f))
      ->SetRaycastTarget(false);
  Image* face = Panel("Face", &popup->transform(), {0.5f, 0.5f}, {660, 150}, {0, 0}, 56, style::ACCENT);
  face->SetRaycastTarget(false);
  Text* notice = Label("Text", &face->transform(), "TOWER UNLOCKED!", 60, Color::White(), TextAnchor::MiddleCenter);
  notice->SetShadow(Color(0, 0, 0, 0.25f), {0, -4});
  auto* glow = notice->gameObject().AddComponent<RepeaterGroup::TextColorRepeater>();
  glow->SetType(RepeaterGroup::Repeater::Type::Triangle);
  glow->SetRepeatTime(0.6f);
  glow->SetColorMin(Color::White());
  glow->SetColorMax(Color::Bytes(255, 236, 120));
  Ref<UIPopupCtrlGroup::UIPopupCtrl> ctrl = popup->gameObject().AddComponent<UIPopupCtrlGroup::UIPopupCtrl>();
  popup->gameObject().SetActive(false);
  if (play)
    play->onClick.AddListener([ctrl] {
      if (auto* c = ctrl.get()) c->StartMove(GALLERY_POPUP_TIME);
    });
}

}  // namespace scenes
