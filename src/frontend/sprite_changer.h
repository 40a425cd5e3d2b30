#pragma once
// Steps the image on its own object through a list of pictures, one per NextImage.

#include <string>
#include <vector>

#include "platform/engine.h"

class SpriteChanger : public engine::Behaviour {
public:
  std::vector<std::string> imagesList;

  void NextImage();
  int index() const { return index_; }

protected:
  void start() override;

private:
  void showCurrent();
  int index_ = 0;
};
