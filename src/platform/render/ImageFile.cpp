#include "platform/render/ImageFile.h"

#include <stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, const ImageData& image, std::string& error) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    error = "empty or malformed image";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace platform
