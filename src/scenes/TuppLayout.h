#pragma once

namespace scenes {

// The scene "Tupp": terms of use, privacy policy and the agree button.
void BuildTuppScene();

}  // namespace scenes
