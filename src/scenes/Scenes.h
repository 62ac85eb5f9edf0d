#pragma once

namespace scenes {

// Registers every scene of the game with the engine (by name). Safe to call more than once.
void RegisterScenes();

}  // namespace scenes
