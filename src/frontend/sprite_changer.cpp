/*
 * Shows one list entry at a time: start picks entry 0 and NextImage wraps from the last entry back
 * to it, while an empty list leaves the image alone.
 */
#include "frontend/sprite_changer.h"

#include "platform/ui.h"

void SpriteChanger::start() {
  index_ = 0;
  showCurrent();
}

void SpriteChanger::NextImage() {
  if (imagesList.empty()) return;
  index_ = (index_ + 1) % static_cast<int>(imagesList.size());
  showCurrent();
}

void SpriteChanger::showCurrent() {
  if (imagesList.empty()) return;
  if (auto* img = getComponent<platform::Image>()) img->sprite = imagesList[static_cast<std::size_t>(index_)];
}
