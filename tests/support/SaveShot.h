#pragma once
// Screen tests write what they looked at as `name`.png when BALLSPIRE_SHOT_DIR is set (opaque, as
// a screenshot is), for a person to look at; nothing otherwise.
#include <cstdlib>
#include <string>

#include "platform/render/ImageData.h"
#include "platform/render/ImageFile.h"

inline void SaveShot(const platform::ImageData& img, const std::string& name) {
  const char* dir = std::getenv("BALLSPIRE_SHOT_DIR");
  if (!dir || !*dir) return;
  platform::ImageData copy = img;
  for (size_t i = 3; i < copy.rgba.size(); i += 4) copy.rgba[i] = 255;
  std::string error;
  platform::WritePng(std::string(dir) + "/" + name + ".png", copy, error);
}
