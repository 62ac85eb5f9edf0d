#pragma once

namespace scenes {

// Builds one of every UI widget on a canvas of the scene being built (the "Gallery" scene calls
// it from its builder): panels, buttons, labels, an input field, a scroll list and a raw image.
void BuildGalleryWidgets();

}  // namespace scenes
