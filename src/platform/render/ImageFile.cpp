#include "platform/render/ImageFile.h"

#include <stb_image_write.h>

#include "platform/storage/WholeFile.h"

namespace platform {

bool WritePng(const std::string& path, const ImageData& image, std::string& error) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    error = "empty or malformed image";
    return false;
  }
  // Encoded in memory and written with every write checked: stb's own file writer reports
  // success on a full disk.
  std::string png;
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot encode a PNG for '" + path + "'";
    return false;
  }
  return WriteWholeFile(path, png, error);
}

}  // namespace platform
