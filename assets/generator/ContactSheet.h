#pragma once
#include <string>

namespace gen {
// Renders every model, sheet and icon of a packaged asset folder into one PNG (as the game loads
// them) and prints the sounds' lengths and peaks. Returns the exit status.
int DrawContactSheet(const std::string& assetDir, const std::string& png);
}  // namespace gen
