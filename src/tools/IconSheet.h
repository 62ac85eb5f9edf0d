#pragma once
// Saving the icon render scene's texture as the skin icon sheet: a PNG and its JSON list of
// rectangles (one sprite per skin, in skin index order, named after the skin model).
#include <string>
#include <vector>

#include "platform/render/ImageData.h"
#include "tools/MakeModelIconTexScene.h"

namespace MakeModelIconTexSceneGroup {

struct IconRect {
  std::string name;
  int x, y, w, h;  // texels, from the picture's top-left
};

// Renders the scene's camera `samples` x `samples` times, each shifted by a fraction of a texel,
// and averages the read-backs: smooth edges from a texture that has no multisampling. Needs a
// GL context (empty image without one). Straight (not premultiplied) alpha; row 0 at the top.
platform::ImageData RenderIconSheet(const MakeModelIconTexScene& scene, int samples = 4);

// The cell of each skin, in skin index order; cells that fall outside the texture are left out
// with a warning (a texture too small for every skin).
std::vector<IconRect> IconRects(const MakeModelIconTexScene& scene);

// Writes <assetDir>/Texture/Game07/Game07ModelIcon.png and .json; false with the reason.
bool WriteIconSheet(const std::string& assetDir, const platform::ImageData& image, const std::vector<IconRect>& rects,
                    std::string& error);

}  // namespace MakeModelIconTexSceneGroup
