#pragma once
// The UI's way onto the screen: lists of textured, coloured triangles in target pixels.
// A list submitted during a frame is drawn in the frame's screen slot, after every camera,
// alpha-blended (straight, non-premultiplied alpha), without depth, in submission order. Colours
// are written as given (the renderer does no sRGB conversion anywhere, see Renderer.h).
// Commands whose every pixel is opaque are drawn without blending and commands without a texture
// without a texture read (the same picture, cheaper), and what an opaque quad over the whole screen
// hides is not drawn at all.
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
  // nullptr draws plain vertex colour. A texture held by a shared pointer (every texture the
  // engine makes) is kept alive until the list is drawn; any other must outlive the frame.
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
