#pragma once
// The UI's way onto the screen: lists of textured, coloured triangles in target pixels.
// A list is drawn when it is submitted, over what the screen holds, alpha-blended (straight,
// non-premultiplied alpha), without depth: the frame's canvas slot submits after the cameras'. Colours are written
// as given (the renderer does no sRGB conversion anywhere, see Renderer.h).
// With no GL context (headless runs, tests, bots) submissions are accepted and dropped.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct UiVertex {
  Vec2 position;  // target pixels, (0, 0) bottom-left
  Vec2 uv;        // see Texture.h: (0, 0) is the bottom-left of the picture
  Color color;    // multiplied with the texture
};

// A rectangle in target pixels, (x, y) its bottom-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct UiDrawCommand {
  // nullptr draws plain vertex colour.
  const Texture* texture = nullptr;
  uint32_t firstIndex = 0;  // into UiDrawList::indices
  uint32_t indexCount = 0;  // a multiple of 3
  bool scissor = false;     // clip to scissorRect
  PixelRect scissorRect;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, any winding
  std::vector<UiDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// Draws the list now. A list with indices out of range is skipped with a warning.
void SubmitUiDrawList(const UiDrawList& list);

}  // namespace platform
