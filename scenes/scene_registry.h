#pragma once
// Registers the builder of every scene the game has, by build index.

namespace scenes {

void registerAllScenes();

} // namespace scenes
