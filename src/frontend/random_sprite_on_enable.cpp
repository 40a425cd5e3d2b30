/*
 * Assigns a randomly indexed sprite, leaving the image unchanged when the list is empty.
 */
#include "frontend/random_sprite_on_enable.h"

// Three pictures give 0 or 1; a single picture gives 0.
int RandomSpriteOnEnable::pickIndex(int count) { return count <= 1 ? 0 : engine::Random::range(0, count - 1); }

void RandomSpriteOnEnable::RandomizeSprite() {
  if (!image || allSprites.empty()) return;
  image->sprite = allSprites[static_cast<std::size_t>(pickIndex(static_cast<int>(allSprites.size())))];
}
