#include "scenes/GalleryWidgets.h"

namespace scenes {

void BuildGalleryWidgets() {}

}  // namespace scenes
