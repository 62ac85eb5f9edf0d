/*
 * Turns the logo's current width into a scale and applies it to the registered texts, shapes and
 * offset, only when that scale changes.
 */
#include "shell/LogoFit.h"

#include "shell/SplashScene.h"

namespace SplashSceneGroup {

void LogoFit::AddText(platform::Text* text, float fontSize) {
  _texts.push_back({platform::Ref<platform::Text>(text), fontSize});
  // A width never gives a negative scale, so this makes the next late tick refit everything,
  // including the new entry.
  _scale = -1.0f;
}

void LogoFit::AddShape(platform::Image* shape, float cornerRadius) {
  _shapes.push_back({platform::Ref<platform::Image>(shape), cornerRadius});
  _scale = -1.0f;
}

void LogoFit::OnLateTick() {
  platform::RectTransform* logo = _logo.get();
  if (!logo) return;
  const float scale = logo->size().x / SplashScene::LOGO_WIDTH;
  if (scale == _scale) return;
  _scale = scale;
  logo->SetAnchoredPosition(_offset * scale);
  for (auto& t : _texts)
    if (platform::Text* text = t.ref.get()) text->SetFontSize(t.size * scale);
  for (auto& s : _shapes)
    if (platform::Image* image = s.ref.get()) image->SetRoundedRect(s.size * scale, image->color());
}

}  // namespace SplashSceneGroup
