/*
 * Counts button clicks on a label; the listener captures this, so OnDestroyed removes it by the id
 * kept from OnCreate.
 */
#include "tools/GalleryPlayCounter.h"

#include <string>

namespace GalleryGroup {

void GalleryPlayCounter::OnCreate() {
  if (platform::Button* b = _button.get()) _id = b->onClick.AddListener([this] { Show(++_count); });
  Show(0);
}

void GalleryPlayCounter::OnDestroyed() {
  if (platform::Button* b = _button.get()) b->onClick.RemoveListener(_id);
}

void GalleryPlayCounter::Show(int n) {
  if (platform::Text* t = _label.get()) t->SetText("PLAYS: " + std::to_string(n));
}

}  // namespace GalleryGroup
