#pragma once
// Registers the builder of every scene the game has, by build index.

namespace scenes {

void registerAllScenes();

// The scene the executable opens when no --scene is given.
inline constexpr int kFirstScene = 0;

} // namespace scenes
