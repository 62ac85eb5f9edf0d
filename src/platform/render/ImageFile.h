#pragma once
// Writing pictures to disk (screenshots, icon sheets).
#include <string>

#include "platform/render/ImageData.h"

namespace platform {

// Writes the image as a PNG; false with the reason in `error`, also for a short or failed write
// (nothing is left half-written under `path` on a bad image; a failing disk may leave a partial
// file).
bool WritePng(const std::string& path, const ImageData& image, std::string& error);

}  // namespace platform
