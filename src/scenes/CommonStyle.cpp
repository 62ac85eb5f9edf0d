/*
 * Builds the widgets that the scene layouts share, from bare nodes up to whole dialogs. Node
 * places an object, Panel and Label add a picture or a text to one, and the buttons and dialogs
 * are put together from these. Where a sprite may be null, a rounded shape drawn in code can take
 * its place, so a layout also works when ScreenSprites hands back empty entries. Widgets belong to
 * the parent passed in; the returned pointers are for further set-up.
 */
#include "scenes/CommonStyle.h"

#include <algorithm>

#include "platform/assets/SpriteRepack.h"
#include "shell/AdjustMask.h"
#include "ui/AndroidBackBtnClicker.h"

namespace scenes::style {

using namespace platform;

RectTransform* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 pos, Vec2 pivot) {
  RectTransform* rt = CreateUiObject(name, parent);
  rt->Place(anchor, size, pos, pivot);
  return rt;
}

Image* Panel(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 pos, float radius, Color color,
             Vec2 pivot) {
  Image* img = Node(name, parent, anchor, size, pos, pivot)->gameObject().AddComponent<Image>();
  // A radius of 0 gives a plain square-cornered rectangle.
  if (radius > 0)
    img->SetRoundedRect(radius, color);
  else
    img->SetColor(color);
  return img;
}

Text* Label(const char* name, Transform* parent, const std::string& text, float size, Color color, TextAnchor align) {
  RectTransform* rt = CreateUiObject(name, parent);
  // Fills the parent, so the alignment places the text within it; callers wanting a fixed box call
  // Place afterwards, which replaces the stretch.
  rt->Stretch();
  Text* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  // Captions lie over button faces, and must leave the press to the face.
  t->SetRaycastTarget(false);
  return t;
}

Image* Picture(RectTransform* rt, SpritePtr sprite, Color color) {
  Image* img = rt->gameObject().AddComponent<Image>();
  if (sprite) img->SetSprite(std::move(sprite));
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

Button* MakeButton(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& caption,
                   Color color, float fontSize) {
  // Made before the face and beside it, not under it, so that it is drawn behind. Moving or hiding
  // the returned button therefore does not carry the shadow along. The corner radius follows the
  // height: 34 for a button 100 high.
  Image* shadow = Panel("Shadow", parent, anchor, size, pos + Vec2(0, -10), size.y * 0.34f, Color(0, 0, 0, 0.16f));
  shadow->SetRaycastTarget(false);
  Image* face = Panel(name, parent, anchor, size, pos, size.y * 0.34f, color);
  Label("Caption", &face->transform(), caption, fontSize, Color::White(), TextAnchor::MiddleCenter)
      ->SetShadow(Color(0, 0, 0, 0.22f), {0, -4});
  return face->gameObject().AddComponent<Button>();
}

Button* CandyButton(const char* name, Transform* parent, Vec2 pos, Vec2 size, const SpritePtr& sprite, Color color,
                    const std::string& caption, float fontSize) {
  RectTransform* rt = Node(name, parent, {0.5f, 0.5f}, size, pos);
  Image* face = rt->gameObject().AddComponent<Image>();
  // The colour is used only without a sprite; a sliced sprite keeps its corners unstretched at any
  // button size.
  if (sprite) {
    face->SetSprite(sprite);
    face->SetType(Image::Type::Sliced);
  } else {
    face->SetRoundedRect(size.y * 0.4f, color);
  }
  Text* label = Label("Caption", &rt->transform(), caption, fontSize, Color::White(), TextAnchor::MiddleCenter);
  label->rectTransform()->SetAnchoredPosition(Vec2(0, 4));
  label->SetShadow(Color(0, 0, 0, 0.25f), {0, -5});
  return rt->gameObject().AddComponent<Button>();
}

Button* PictureButton(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 pos, const SpritePtr& sprite) {
  RectTransform* rt = Node(name, parent, anchor, size, pos);
  Image* image = rt->gameObject().AddComponent<Image>();
  // Without a sprite, half the shorter side as radius makes a square a disc and a 120 x 80 button
  // a pill with radius 40.
  if (sprite)
    image->SetSprite(sprite);
  else
    image->SetRoundedRect(std::min(size.x, size.y) * 0.5f, Color::White());
  return rt->gameObject().AddComponent<Button>();
}

RectTransform* FocusRing(const char* name, Transform* parent, const SpritePtr& sprite, Color color) {
  RectTransform* ring = Node(name, parent, {0.5f, 0.5f}, {100, 100}, {0, 0});
  Image* image = Picture(ring, sprite, color);
  // Picture took its own copy of the pointer, so the sprite can still be tested here. The fallback
  // shape is filled, hence its fixed alpha of 0.5, whatever alpha the colour has: what it
  // surrounds should show through.
  if (sprite)
    image->SetType(Image::Type::Sliced);
  else
    image->SetRoundedRect(40, Color(color.r, color.g, color.b, 0.5f));
  return ring;
}

Dialog MakeDialog(const char* name, Transform* parent, Vec2 size, Vec2 pos, const std::string& heading,
                  Color maskColor) {
  Image* mask = FullScreenMask(name, parent, maskColor);
  // Shadow before card, both under the mask: the mask is the dialog's root, and switching it off
  // hides the whole dialog.
  Panel("Shadow", &mask->transform(), {0.5f, 0.5f}, size, pos + Vec2(0, -14), 56, Color(0, 0, 0, 0.18f))
      ->SetRaycastTarget(false);
  Image* card = Panel("Dialog", &mask->transform(), {0.5f, 0.5f}, size, pos, 56, CARD);
  Text* title = Label("Title", &card->transform(), heading, 76, INK, TextAnchor::UpperCenter);
  title->rectTransform()->Place({0.5f, 1}, {size.x - 80, 110}, {0, -70}, {0.5f, 1});
  return {mask, card, title};
}

Text* DialogMessage(const Dialog& d, const std::string& text) {
  Text* body = Label("Message", &d.card->transform(), text, 46, INK_SOFT, TextAnchor::UpperCenter);
  // The heading's box runs from 70 to 180 below the card's top, so the message starts 25 units
  // under it. The width follows the card, with 50 units free on each side.
  body->rectTransform()->Place({0.5f, 1}, {d.card->rectTransform()->sizeDelta().x - 100, 200}, {0, -205}, {0.5f, 1});
  return body;
}

Button* DialogBackButton(const Dialog& d, const char* name) {
  Button* back = MakeButton(name, &d.card->transform(), {0.5f, 0}, {0, 130}, {460, 150}, "BACK", BLUE, 64);
  back->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();
  return back;
}

std::vector<SpritePtr> ScreenSprites(const char* sheet, const std::vector<std::string>& names, bool screenAssets,
                                     const char* who, SpriteCopy copy) {
  // One null per name, not an empty list, so callers can index the result the same way in both
  // cases.
  if (!screenAssets) return std::vector<SpritePtr>(names.size());
  const float fit = Canvas::ScaleFactorFor(Input::screenWidth(), Input::screenHeight());
  // The flag is set for small screens only: a scale of 0.5 sets it, 0.6 does not, and neither does
  // a scale of 0.
  return RepackSprites(sheet, names, fit > 0.0f && fit <= 0.55f, who, TextureFilter::Linear, copy);
}

Image* FullScreenMask(const char* name, Transform* parent, Color color) {
  RectTransform* rt = CreateUiObject(name, parent);
  Image* img = rt->gameObject().AddComponent<Image>();
  img->SetColor(color);
  // No size is set here; fitting the mask is left to this component.
  rt->gameObject().AddComponent<AdjustMask::AdjustMask>();
  return img;
}

}  // namespace scenes::style
