/*
 * Shows the running coin total with comma-grouped digits and fits the frame to the label after
 * each change.
 */
#include "tools/GalleryCoinCounter.h"

#include <string>

namespace GalleryGroup {

void GalleryCoinCounter::Add(int coins) {
  _coins += coins;
  Show();
}

void GalleryCoinCounter::Show() {
  // Thousands apart, as a big number reads best: 12,480.
  std::string digits = std::to_string(_coins), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 12480, i = 2 leaves three digits, so the comma goes before the 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  platform::Text* label = _label.get();
  if (!label) return;
  label->SetText(text);
  if (platform::RectTransform* frame = _frame.get())
    frame->SetSizeWithCurrentAnchors(0, label->preferredWidth() + FRAME_PADDING);
}

}  // namespace GalleryGroup
