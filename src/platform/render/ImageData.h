#pragma once
// An RGBA8 image on the CPU side (row 0 is the top row, as PNG files store it).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
};

// A named rectangle in a sprite sheet, in pixels of the sheet (x, y from the top-left), with the
// 9-slice borders (left, bottom, right, top) when the sprite stretches.
struct SpriteRect {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

}  // namespace platform
