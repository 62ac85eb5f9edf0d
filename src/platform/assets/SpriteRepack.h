#pragma once
// The named sprites of a packaged sheet copied into one small texture of their own: a screen that
// uses a few pictures of big sheets keeps only those (every texture lives on the CPU and again in
// the GL driver), and only those are decoded. Shelf-packed in the order given, 2 px apart, as wide
// as they need and at most 1024 px.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

struct Sprite;

// When the sprites' pixels are copied out of the sheet. WhenDrawn: when the GPU first needs them
// (and again for a new context), so a screen takes no memory for its pictures until it is first
// shown; a sheet that can no longer be read by then gives clear sprites. Now: at once, for a
// screen shown as soon as it is built, whose first frames need not wait for the decoding.
enum class SpriteCopy { WhenDrawn, Now };

// One sprite per name, in order; a missing sheet or sprite leaves its entry null (with a warning
// naming `who`), and so does every entry when a sheet copied Now cannot be read. With halve, the
// copy has half the pixels (each the alpha-weighted mean of four) at the same size on the canvas:
// what a screen that shows the layout at half size or less can show.
std::vector<std::shared_ptr<Sprite>> RepackSprites(const std::string& sheetPath, const std::vector<std::string>& names,
                                                   bool halve, const std::string& who,
                                                   TextureFilter filter = TextureFilter::Linear,
                                                   SpriteCopy copy = SpriteCopy::WhenDrawn);

}  // namespace platform
